#pragma once

#include <QStyledItemDelegate>

// Paints a found street in two lines: the name line, then the excerpt (the
// model's LinesRole, asked once per row), each with its bold runs, each cut
// at the row's width. Every row is two lines of the view's font high.
class TFoundStreetDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The height of every row in a view whose font has these metrics.
  static int rowHeight(const QFontMetrics& metrics);
};
