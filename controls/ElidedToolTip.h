#pragma once

#include <QStyledItemDelegate>

// An item delegate that draws items as QStyledItemDelegate does and, when
// an item's text is cut short to fit its row (elided), shows the whole text
// as the item's tooltip; an item that shows whole has none (unless its model
// gives one). Set it on a view whose rows hold one line of text each. Not
// copyable.
class TElidedToolTipDelegate final : public QStyledItemDelegate {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TElidedToolTipDelegate)

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Returns true iff the item's text, as the view draws it in `option`'s
  // rectangle, is cut short.
  bool isElided(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};
