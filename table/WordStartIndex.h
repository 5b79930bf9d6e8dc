#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The words of a set of texts, each once, in byte order, with the rows whose
// texts hold it: an inverted index of word starts. A word is a run of
// letters and digits of folded text (find_text::isWordChar) that begins at a
// word start, so "какой-то текст" holds "какой", "то" and "текст".
//
// The texts are rows × fields (a street's name, location, directions and
// note, say). A term that must begin a word of a text is looked up by its
// leading word: the words that begin with it are one run of the sorted
// vocabulary, found by binary search, and their rows come field by field.
// The number of rows of a run is known without reading them, so that a
// query can start from its rarest word and check the others only in the
// rows that word gives.
//
// A word's rows in a field are kept as a list of row numbers, or, when so
// many rows hold it that a bitmap of all rows is smaller (more than one row
// in 32: "маршр", "ост" in directions), as that bitmap. The heap is then
// at most four bytes per (word, row) pair and one bit per row per common
// word.
//
// The index keeps its own copy of the vocabulary; the texts it was built
// from need not outlive it. Read-only after construction: const methods may
// be called from several threads at once. Not copyable (it is large);
// movable.
class WordStartIndex {
 public:
  // The text of field `field` of row `row`, folded (find_text::fold).
  using TextOf = std::function<std::string_view(std::size_t row, std::size_t field)>;

  // A run of the sorted vocabulary: word ids begin … end - 1.
  struct WordRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool empty() const { return begin == end; }
  };

  WordStartIndex() = default;
  // REQUIRES: rows < 2^32, and the texts hold fewer than 2^32 words.
  WordStartIndex(std::size_t rows, std::size_t fields, const TextOf& textOf);
  WordStartIndex(const WordStartIndex&) = delete;
  WordStartIndex& operator=(const WordStartIndex&) = delete;
  WordStartIndex(WordStartIndex&&) noexcept = default;
  WordStartIndex& operator=(WordStartIndex&&) noexcept = default;

  std::size_t rowCount() const { return rows_; }
  std::size_t fieldCount() const { return fields_; }
  std::size_t wordCount() const { return wordStarts_.empty() ? 0 : wordStarts_.size() - 1; }
  // REQUIRES: id < wordCount().
  std::string_view word(std::uint32_t id) const;

  // The words that begin with `prefix`; every word for an empty prefix.
  WordRun wordsBeginning(std::string_view prefix) const;
  // The word equal to `word`; an empty run when there is none.
  WordRun wordEqualTo(std::string_view word) const;

  // The rows of one word in one field: a view into the index, valid while
  // it lives. Intentionally copyable.
  class Rows {
   public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Returns true iff `row` is one of them.
    bool contains(std::uint32_t row) const;
    // Calls visit(row) for each row, ascending.
    template <typename Visit>
    void forEach(Visit&& visit) const;

   private:
    friend class WordStartIndex;
    std::span<const std::uint32_t> list_;  // the rows, or
    std::span<const std::uint64_t> bits_;  // a bitmap of them (bit r % 64 of word r / 64)
    std::size_t count_ = 0;
  };

  // The rows whose field `field` holds word `id`.
  // REQUIRES: id < wordCount(), field < fieldCount().
  Rows rowsOf(std::uint32_t id, std::size_t field) const;
  // How many (word, row) pairs the run holds in the fields whose bits are
  // set in `fields` (bit f for field f): at least as many as its rows. Cheap.
  std::size_t pairCount(WordRun run, std::uint32_t fields) const;
  // The rows whose chosen fields hold a word of the run, ascending, each once.
  std::vector<std::uint32_t> rowsOf(WordRun run, std::uint32_t fields) const;

  // The words of a bitmap of all rows (bit r % 64 of word r / 64).
  std::size_t bitmapWords() const { return (rows_ + 63) / 64; }
  // Sets the bits of the rows whose chosen fields hold a word of the run.
  // REQUIRES: marked.size() == bitmapWords().
  void mark(WordRun run, std::uint32_t fields, std::vector<std::uint64_t>& marked) const;
  // About the work mark() does: the rows it reads and the bitmap words it joins. Cheap.
  std::size_t markCost(WordRun run, std::uint32_t fields) const;

  // The heap the index takes.
  std::size_t heapBytes() const;

 private:
  // The list of a (field, word) key (field * wordCount() + word), or its
  // bitmap: a common word's list is empty and its key one of denseKeys_.
  std::uint32_t keyOf(std::size_t field, std::uint32_t id) const {
    return static_cast<std::uint32_t>(field * wordCount() + id);
  }
  std::span<const std::uint64_t> bitmap(std::size_t dense) const;
  // The indexes into denseKeys_ of the run's words in `field`.
  std::pair<std::size_t, std::size_t> denseRange(WordRun run, std::size_t field) const;
  // Turns the lists of common words into bitmaps.
  void keepCommonWordsAsBitmaps();

  std::size_t rows_ = 0;
  std::size_t fields_ = 0;
  std::string words_;                       // the vocabulary, sorted, one after another
  std::vector<std::uint32_t> wordStarts_;   // where word i begins in words_, then words_.size()
  std::vector<std::uint32_t> pairStarts_;   // per field, per word: where its rows begin in rows_
  std::vector<std::uint32_t> postedRows_;   // field-major, then word order, then row order
  std::vector<std::uint32_t> denseKeys_;    // the keys kept as bitmaps, ascending
  std::vector<std::uint32_t> denseCounts_;  // per key of denseKeys_, its rows
  std::vector<std::uint64_t> denseBits_;    // per key of denseKeys_, its bitmap
};

template <typename Visit>
void WordStartIndex::Rows::forEach(Visit&& visit) const {
  for (const std::uint32_t row : list_)
    visit(row);
  for (std::size_t w = 0; w < bits_.size(); ++w) {
    for (std::uint64_t bits = bits_[w]; bits != 0; bits &= bits - 1)
      visit(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
  }
}
