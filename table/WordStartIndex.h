#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

  // The rows whose field `field` holds word `id`, ascending.
  // REQUIRES: id < wordCount(), field < fieldCount().
  std::span<const std::uint32_t> rowsOf(std::uint32_t id, std::size_t field) const;
  // How many (word, row) pairs the run holds in the fields whose bits are
  // set in `fields` (bit f for field f): at least as many as its rows. Cheap.
  std::size_t pairCount(WordRun run, std::uint32_t fields) const;
  // The rows whose chosen fields hold a word of the run, ascending, each once.
  std::vector<std::uint32_t> rowsOf(WordRun run, std::uint32_t fields) const;

  // The heap the index takes.
  std::size_t heapBytes() const;

 private:
  std::size_t rows_ = 0;
  std::size_t fields_ = 0;
  std::string words_;                      // the vocabulary, sorted, one after another
  std::vector<std::uint32_t> wordStarts_;  // where word i begins in words_, then words_.size()
  std::vector<std::uint32_t> pairStarts_;  // per field, per word: where its rows begin in rows_
  std::vector<std::uint32_t> postedRows_;  // field-major, then word order, then row order
};
