#pragma once

#include "table/NamePrefix.h"
#include "table/StreetRecord.h"
#include "table/TablePacket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The read-only, in-memory street table. Opened once from a packet block,
// it presents a view: the records that pass the filter, in name order
// (compareNames; names that compare equal keep packet order), with one
// current record (the cursor), as an iterator does.
//
// Cursor flags. at-beginning and at-end follow these rules:
//  - open, first and every filter operation set at-beginning and clear
//    at-end (an empty view has both set);
//  - last sets at-end and clears at-beginning;
//  - a step that is made, and going to another record, clear both;
//  - a step that cannot be made (prior on the first record, next on the
//    last) while its own flag is clear sets its flag, clears the other and
//    leaves the cursor where it is;
//  - a step whose own flag is already set does nothing at all.
//
// Listeners hear of every change in the order they were added, after the
// table has changed: once on open, once per cursor operation (a refused
// step too) and once per filter operation. A step that does nothing and
// going to the current record tell nobody. A listener hears until its
// subscription ends; one added while the listeners are being told hears
// from the next change on.
//
// The table views the block's bytes: the block must outlive the table.
// Not thread-safe; used from one thread. Not copyable.
class StreetTable {
 public:
  // What a listener is told.
  enum class Change {
    ViewReset,  // the table opened, or the view was rebuilt by a filter operation
    Moved,      // the cursor or its flags changed within the same view
  };
  using Listener = std::function<void(Change)>;

  // A listener's place among the table's listeners: the listener hears until
  // the subscription is reset or destroyed, which may happen while the
  // listeners are being told, and before or after the table is destroyed.
  // Move-only.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { reset(); }

    // Removes the listener now; the table tells it nothing more.
    void reset();

   private:
    friend class StreetTable;
    struct Listeners;
    Subscription(std::weak_ptr<Listeners> listeners, std::uint64_t id)
        : listeners_(std::move(listeners)), id_(id) {}

    std::weak_ptr<Listeners> listeners_;
    std::uint64_t id_ = 0;
  };

  StreetTable();
  StreetTable(const StreetTable&) = delete;
  StreetTable& operator=(const StreetTable&) = delete;

  // Reads the block, orders the records and puts the cursor on the first.
  // Throws PacketError; the table then stays closed.
  // REQUIRES: the table is not open yet.
  void open(std::span<const std::uint8_t> block);

  // Returns true iff the table has been opened; it then stays open.
  bool isOpen() const { return open_; }

  // The owner of the listener keeps the subscription for as long as it listens.
  [[nodiscard]] Subscription addListener(Listener listener);

  // Cursor.
  void first();
  void prior();
  void next();
  void last();
  // Moves by up to `rows` rows (negative: towards the first). A move cut
  // short by the end of the view counts as a refused step at that end.
  void moveBy(int rows);
  // Makes row `row` of the view (0-based) current; the current row again does nothing.
  // REQUIRES: 0 <= row < count().
  void goTo(int row);

  bool atBeginning() const { return atBeginning_; }
  bool atEnd() const { return atEnd_; }
  // 1-based position of the current record in the view; 0 when the view is empty.
  int position() const { return row_ + 1; }
  int count() const { return static_cast<int>(run_.size() - leftOut_.size()); }
  // The current record, or nullptr when the view is empty.
  const StreetRecord* current() const;
  // REQUIRES: 0 <= row < count().
  const StreetRecord& recordAt(int row) const;

  // Every record in name order, whatever the filter: record i is row i of
  // the view while the filter is off.
  int recordCount() const { return static_cast<int>(order_.size()); }
  // REQUIRES: 0 <= i < recordCount().
  const StreetRecord& recordInNameOrder(int i) const;

  // A field of the current record as UTF-8 text: empty when the field is
  // null or the view is empty.
  std::string fieldText(StreetField field) const;
  // The same by column name. Throws std::invalid_argument for a name that is
  // no column.
  std::string fieldText(std::string_view columnName) const;

  // Filter. Switching it off keeps the condition; switching it on applies
  // the condition held. Each call rebuilds the view from the whole table,
  // puts the cursor on its first record and tells the listeners, also when
  // nothing changed. A rebuild costs a binary search of the order for the
  // run of names whose start weighs as the prefix does, and a look at those
  // of them the prefix's own rule may reject (a hyphen, ё or Ё among their
  // first bytes); only a prefix that itself holds a hyphen, ё or Ё costs a
  // pass over the run.
  void filterOff();
  void filterOn();
  void setFilterCondition(NamePrefix condition);
  bool isFiltered() const { return filtered_; }
  const NamePrefix& filterCondition() const { return condition_; }

  // Text of one field of a record as UTF-8; empty when null.
  static std::string fieldText(const StreetRecord& record, StreetField field);

 private:
  // Rebuilds the view, puts the cursor on its first row and tells the listeners.
  void resetView();
  void toFirstRow();
  void filterView();
  void leaveOutLooseNames(std::size_t runStart, std::size_t prefixBytes);
  void noteLooseNames();
  void notify(Change change);

  bool open_ = false;
  TablePacket packet_;
  std::vector<std::uint32_t> order_;  // record indices in name order
  // For each byte offset d, the places in order_ of the names whose
  // firstLooseByte() is d, ascending.
  std::vector<std::vector<std::uint32_t>> looseAt_;
  std::vector<std::uint32_t> matching_;  // the view, when only a pass over the run finds it
  std::span<const std::uint32_t> run_;   // order_, a run of it, or matching_
  // The names of run_ the filter rejects, each as the number of the view's
  // rows before it (ascending): row r of the view is run_[r + k], k being
  // the number of entries not above r.
  std::vector<std::uint32_t> leftOut_;
  int row_ = -1;  // row of the view, -1 when it is empty
  bool atBeginning_ = true;
  bool atEnd_ = true;
  bool filtered_ = false;
  NamePrefix condition_;
  std::shared_ptr<Subscription::Listeners> listeners_;
};
