#include "table/NameOrder.h"

#include "table/Cp1251.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uint8_t kSmallYe = 0xE5;  // е
constexpr std::uint8_t kSmallYo = 0xB8;  // ё

// Collation weight of every byte; 0 for a byte that counts for nothing. The
// letters are the code page's case pairs, and a capital weighs as its small
// letter.
constexpr std::array<std::uint8_t, 256> kWeight = [] {
  const auto& lower = cp1251::kLowercase;
  std::array<bool, 256> isLetter{};
  for (std::size_t b = 0; b < 256; ++b) {
    if (lower[b] != b)
      isLetter[b] = isLetter[lower[b]] = true;
  }
  std::array<std::uint8_t, 256> weight{};
  std::uint8_t next = 1;
  // Spaces and other punctuation, in byte order; the hyphen counts for nothing.
  for (std::size_t b = 0; b < 256; ++b) {
    if (b != '-' && !(b >= '0' && b <= '9') && !isLetter[b])
      weight[b] = next++;
  }
  for (std::size_t b = '0'; b <= '9'; ++b)
    weight[b] = next++;
  for (std::size_t b = 'a'; b <= 'z'; ++b)
    weight[b] = next++;
  for (std::size_t b = 0xE0; b <= 0xFF; ++b)
    weight[b] = next++;
  weight[kSmallYo] = weight[kSmallYe];
  // The other Cyrillic letters, in the byte order of their capitals.
  for (std::size_t b = 0x80; b < 0xC0; ++b) {
    if (lower[b] != b && lower[b] != kSmallYo)
      weight[lower[b]] = next++;
  }
  for (std::size_t b = 0; b < 256; ++b)
    weight[b] = weight[lower[b]];
  return weight;
}();

// The weights of a name's bytes that count, front to back.
class Weights {
 public:
  explicit Weights(std::string_view text) : text_(text) {}

  // The next weight that counts; 0 once the text is used up.
  int next() {
    while (pos_ < text_.size()) {
      if (const int weight = kWeight[static_cast<std::uint8_t>(text_[pos_++])])
        return weight;
    }
    return 0;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

int compareNames(std::string_view a, std::string_view b) {
  Weights first(a);
  Weights second(b);
  for (;;) {
    const int wa = first.next();
    const int wb = second.next();
    if (wa != wb || wa == 0)
      return wa - wb;  // a name that ends first weighs 0 there and sorts first
  }
}

int compareNameStart(std::string_view name, std::string_view start) {
  Weights ofName(name);
  Weights ofStart(start);
  for (;;) {
    const int ws = ofStart.next();
    if (ws == 0)
      return 0;
    const int wn = ofName.next();
    if (wn != ws)
      return wn - ws;
  }
}
