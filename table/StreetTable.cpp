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
  noteLooseNames();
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

void StreetTable::noteLooseNames() {
  for (std::size_t place = 0; place < order_.size(); ++place) {
    const std::size_t offset = firstLooseByte(text(packet_.records[order_[place]].descript));
    if (offset == std::string_view::npos)
      continue;
    if (offset >= looseAt_.size())
      looseAt_.resize(offset + 1);
    looseAt_[offset].push_back(static_cast<std::uint32_t>(place));
  }
}

void StreetTable::resetView() {
  run_ = order_;
  leftOut_.clear();
  if (filtered_)
    filterView();
  toFirstRow();
  notify(Change::ViewReset);
}

void StreetTable::toFirstRow() {
  row_ = count() == 0 ? -1 : 0;
  atBeginning_ = true;
  atEnd_ = count() == 0;
}

// The order weighs a letter as its small letter and a hyphen as nothing, so
// a name that begins with the lowercased prefix starts with the prefix's
// weights: the matches lie in the run of the order whose names start so.
// Within the run the literal rule decides (there ё is not е and a hyphen
// counts). For a prefix without such bytes it rejects just the names with
// one among as many first bytes as the prefix has, which looseAt_ knows;
// mostly there are none, and the run is the view.
void StreetTable::filterView() {
  if (condition_.matchesNothing()) {
    run_ = {};
    return;
  }
  const std::string& start = condition_.lowered();
  const auto name = [this](std::uint32_t index) { return text(packet_.records[index].descript); };
  const auto first = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t index) {
    return compareNameStart(name(index), start) < 0;
  });
  const auto last = std::partition_point(first, order_.end(), [&](std::uint32_t index) {
    return compareNameStart(name(index), start) == 0;
  });
  run_ = {first, last};
  if (firstLooseByte(start) == std::string_view::npos) {
    leaveOutLooseNames(static_cast<std::size_t>(first - order_.begin()), start.size());
    return;
  }
  const auto matches = [&](std::uint32_t index) { return condition_.matches(name(index)); };
  const auto mismatch = std::find_if_not(first, last, matches);
  if (mismatch == last)
    return;
  matching_.assign(first, mismatch);
  std::copy_if(mismatch, last, std::back_inserter(matching_), matches);
  run_ = matching_;
}

void StreetTable::leaveOutLooseNames(std::size_t runStart, std::size_t prefixBytes) {
  const std::size_t runEnd = runStart + run_.size();
  for (std::size_t offset = 0; offset < std::min(prefixBytes, looseAt_.size()); ++offset) {
    const auto& places = looseAt_[offset];
    const auto from = std::lower_bound(places.begin(), places.end(), runStart);
    const auto to = std::lower_bound(from, places.end(), runEnd);
    const auto merged = static_cast<std::ptrdiff_t>(leftOut_.size());
    for (auto place = from; place != to; ++place)
      leftOut_.push_back(static_cast<std::uint32_t>(*place - runStart));
    std::inplace_merge(leftOut_.begin(), leftOut_.begin() + merged, leftOut_.end());
  }
  for (std::size_t k = 0; k < leftOut_.size(); ++k)
    leftOut_[k] -= static_cast<std::uint32_t>(k);
}

void StreetTable::first() {
  toFirstRow();
  notify(Change::Moved);
}

void StreetTable::last() {
  row_ = count() - 1;
  atEnd_ = true;
  atBeginning_ = count() == 0;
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
  const auto r = static_cast<std::uint32_t>(row);
  const auto skipped = std::upper_bound(leftOut_.begin(), leftOut_.end(), r) - leftOut_.begin();
  return packet_.records[run_[r + static_cast<std::size_t>(skipped)]];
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
