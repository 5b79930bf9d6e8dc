#include "table/StreetTable.h"

#include "table/Cp1251.h"
#include "table/NameOrder.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace {

std::string_view text(const std::optional<std::string_view>& field) {
  return field.value_or("");
}

}  // namespace

// The listeners in the order they were added. One that is removed while they
// are being told is only emptied, so that the loop's indices hold; the empty
// entries go once the outermost notification is over.
struct StreetTable::Subscription::Listeners {
  struct Entry {
    std::uint64_t id;
    Listener listener;  // empty once removed
  };
  std::vector<Entry> entries;
  std::uint64_t nextId = 1;
  int notifying = 0;  // notifications in progress (a listener may cause another)

  void remove(std::uint64_t id) {
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (entry == entries.end())
      return;
    if (notifying > 0) {
      entry->listener = nullptr;
    } else {
      entries.erase(entry);
    }
  }

  void notify(Change change) {
    ++notifying;
    try {
      tellEach(change);
    } catch (...) {
      endNotification();
      throw;
    }
    endNotification();
  }

 private:
  void tellEach(Change change) {
    // Those added meanwhile stand beyond `count`. Each call runs a copy: adding
    // a listener may move the entries.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries[i].listener) {
        const Listener listener = entries[i].listener;
        listener(change);
      }
    }
  }

  void endNotification() {
    if (--notifying == 0)
      std::erase_if(entries, [](const Entry& e) { return !e.listener; });
  }
};

StreetTable::Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(std::exchange(other.id_, 0)) {}

StreetTable::Subscription& StreetTable::Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    listeners_ = std::move(other.listeners_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void StreetTable::Subscription::reset() {
  if (const auto listeners = listeners_.lock())
    listeners->remove(id_);
  listeners_.reset();
  id_ = 0;
}

StreetTable::StreetTable() : listeners_(std::make_shared<Subscription::Listeners>()) {}

std::string StreetTable::fieldText(const StreetRecord& record, StreetField field) {
  const StreetColumn& column = streetColumn(field);
  if (column.number) {
    const auto& number = record.*column.number;
    return number ? std::to_string(*number) : std::string();
  }
  return cp1251::toUtf8(streetText(record, field));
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
  resetView();
}

StreetTable::Subscription StreetTable::addListener(Listener listener) {
  const std::uint64_t id = listeners_->nextId++;
  listeners_->entries.push_back({id, std::move(listener)});
  return Subscription(listeners_, id);
}

void StreetTable::notify(Change change) {
  listeners_->notify(change);
}

void StreetTable::resetView() {
  view_ = filtered_ ? filteredView() : std::span<const std::uint32_t>(order_);
  toFirstRow();
  notify(Change::ViewReset);
}

void StreetTable::toFirstRow() {
  row_ = view_.empty() ? -1 : 0;
  atBeginning_ = true;
  atEnd_ = view_.empty();
}

// The order weighs a letter as its small letter and a hyphen as nothing, so
// a name that begins with the lowercased prefix starts with the prefix's
// weights: the matches lie in the run of the order whose names start so.
// Within the run the literal rule decides (there ё is not е and a hyphen
// counts); mostly every name of the run matches and the run is the view.
std::span<const std::uint32_t> StreetTable::filteredView() {
  if (condition_.matchesNothing())
    return {};
  const std::string& start = condition_.lowered();
  const auto name = [this](std::uint32_t index) { return text(packet_.records[index].descript); };
  const auto first = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t index) {
    return compareNameStart(name(index), start) < 0;
  });
  const auto last = std::partition_point(first, order_.end(), [&](std::uint32_t index) {
    return compareNameStart(name(index), start) == 0;
  });
  const auto matches = [&](std::uint32_t index) { return condition_.matches(name(index)); };
  const auto mismatch = std::find_if_not(first, last, matches);
  if (mismatch == last)
    return {first, last};
  matching_.assign(first, mismatch);
  std::copy_if(mismatch, last, std::back_inserter(matching_), matches);
  return matching_;
}

void StreetTable::first() {
  toFirstRow();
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
  return row_ < 0 ? nullptr : &recordAt(row_);
}

const StreetRecord& StreetTable::recordAt(int row) const {
  assert(row >= 0 && row < count());
  return packet_.records[view_[static_cast<std::size_t>(row)]];
}

std::string StreetTable::fieldText(StreetField field) const {
  const StreetRecord* record = current();
  return record ? fieldText(*record, field) : std::string();
}

const StreetRecord& StreetTable::recordInNameOrder(int i) const {
  assert(i >= 0 && i < recordCount());
  return packet_.records[order_[static_cast<std::size_t>(i)]];
}

std::string StreetTable::fieldText(std::string_view columnName) const {
  const auto field = streetFieldByName(columnName);
  if (!field)
    throw std::invalid_argument("street table: no column \"" + std::string(columnName) + "\"");
  return fieldText(*field);
}

void StreetTable::filterOff() {
  filtered_ = false;
  resetView();
}

void StreetTable::filterOn() {
  filtered_ = true;
  resetView();
}

void StreetTable::setFilterCondition(NamePrefix condition) {
  condition_ = std::move(condition);
  if (!filtered_)
    return;
  resetView();
}
