#include "table/StreetTable.h"

#include "table/Cp1251.h"
#include "table/NameOrder.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <stdexcept>

namespace {

std::string_view text(const std::optional<std::string_view>& field) {
  return field.value_or("");
}

}  // namespace

std::string StreetTable::fieldText(const StreetRecord& record, StreetField field) {
  auto number = [](const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string();
  };
  switch (field) {
    case StreetField::Street:
      return number(record.street);
    case StreetField::Uplink:
      return number(record.uplink);
    case StreetField::Descript:
      return cp1251::toUtf8(text(record.descript));
    case StreetField::Geocont:
      return cp1251::toUtf8(text(record.geocont));
    case StreetField::Geoplace:
      return cp1251::toUtf8(text(record.geoplace));
    case StreetField::Namedesc:
      return cp1251::toUtf8(text(record.namedesc));
  }
  return {};
}

void StreetTable::open(std::span<const std::uint8_t> block) {
  assert(!open_);
  packet_ = readTablePacket(block);
  const auto& records = packet_.records;
  order_.resize(records.size());
  std::iota(order_.begin(), order_.end(), 0U);
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    return compareNames(text(records[a].descript), text(records[b].descript)) < 0;
  };
  // The carried packet already stands in name order: checking costs one pass.
  if (!std::is_sorted(order_.begin(), order_.end(), before)) {
    std::stable_sort(order_.begin(), order_.end(), before);
  }
  open_ = true;
  filtered_ = false;
  rebuildView();
  notify(Change::ViewReset);
}

void StreetTable::addListener(Listener listener) {
  listeners_.push_back(std::move(listener));
}

void StreetTable::notify(Change change) {
  for (const auto& listener : listeners_)
    listener(change);
}

void StreetTable::rebuildView() {
  if (filtered_) {
    view_.clear();
    for (const std::uint32_t index : order_) {
      if (condition_.matches(text(packet_.records[index].descript)))
        view_.push_back(index);
    }
  } else {
    view_ = order_;
  }
  row_ = view_.empty() ? -1 : 0;
  atBeginning_ = true;
  atEnd_ = view_.empty();
}

void StreetTable::first() {
  row_ = view_.empty() ? -1 : 0;
  atBeginning_ = true;
  atEnd_ = view_.empty();
  notify(Change::Moved);
}

void StreetTable::last() {
  row_ = count() - 1;
  atEnd_ = true;
  atBeginning_ = view_.empty();
  notify(Change::Moved);
}

void StreetTable::prior() {
  moveBy(-1);
}

void StreetTable::next() {
  moveBy(1);
}

void StreetTable::moveBy(int rows) {
  if (rows == 0)
    return;
  const bool forward = rows > 0;
  bool& ownFlag = forward ? atEnd_ : atBeginning_;
  bool& otherFlag = forward ? atBeginning_ : atEnd_;
  if (ownFlag)
    return;
  // Wide enough that a move of any int from any row cannot overflow.
  const long long wanted = static_cast<long long>(row_) + rows;
  const int target = static_cast<int>(std::clamp<long long>(wanted, 0, count() - 1));
  const bool cutShort = target != wanted;
  row_ = target;
  ownFlag = cutShort;
  otherFlag = false;
  notify(Change::Moved);
}

void StreetTable::goTo(int row) {
  assert(row >= 0 && row < count());
  if (row == row_)
    return;
  row_ = row;
  atBeginning_ = atEnd_ = false;
  notify(Change::Moved);
}

const StreetRecord* StreetTable::current() const {
  return row_ < 0 ? nullptr : &packet_.records[view_[row_]];
}

const StreetRecord& StreetTable::recordAt(int row) const {
  assert(row >= 0 && row < count());
  return packet_.records[view_[row]];
}

std::string StreetTable::fieldText(StreetField field) const {
  const StreetRecord* record = current();
  return record ? fieldText(*record, field) : std::string();
}

std::string StreetTable::fieldText(std::string_view columnName) const {
  const auto field = streetFieldByName(columnName);
  if (!field)
    throw std::invalid_argument("street table: no column \"" + std::string(columnName) + "\"");
  return fieldText(*field);
}

void StreetTable::filterOff() {
  filtered_ = false;
  rebuildView();
  notify(Change::ViewReset);
}

void StreetTable::filterOn() {
  filtered_ = true;
  rebuildView();
  notify(Change::ViewReset);
}

void StreetTable::setFilterCondition(NamePrefix condition) {
  condition_ = std::move(condition);
  if (!filtered_)
    return;
  rebuildView();
  notify(Change::ViewReset);
}
