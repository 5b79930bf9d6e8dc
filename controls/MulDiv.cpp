#include "controls/MulDiv.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) {
    return -1;
  }
  // |product| <= 2^62, so neither the magnitudes nor the rounding sum overflow.
  const std::int64_t product = std::int64_t{number} * numerator;
  const std::int64_t magnitude = std::abs(product);
  const std::int64_t divisor = std::abs(std::int64_t{denominator});
  // Rounding the magnitude up at a half is rounding away from zero.
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t result = negative ? -rounded : rounded;
  if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max()) {
    return -1;
  }
  return static_cast<int>(result);
}
