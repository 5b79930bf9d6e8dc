#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

struct TFoundLine;

// Paints a found street in two lines: the name line, then the excerpt (the
// model's LinesRole, asked once per row), each with its bold runs, each cut
// at the row's width (fitted()); a heading row (HeadingRole) as one line at
// its foot, under a rule. Every row is two lines of the view's font high.
//
// Laying text out is the costly part of painting: the delegate keeps the
// pictures of the lines it drew last (about kPictureKilobytes of them), so
// that a repaint, or a new answer that shows a line again, lays out nothing.
class TFoundStreetDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The height of every row in a view whose font has these metrics.
  static int rowHeight(const QFontMetrics& metrics);

  // `line` as one line of `font` (on `device`, or the screen) shows it in
  // `width` pixels: whole when it fits; else up to the last word that fits
  // with "…", no space or joining sign (",", ":", a dash) before it, its bold
  // runs cut to match. A first word wider than `width` is cut where it must be.
  static TFoundLine fitted(const TFoundLine& line, const QFont& font, qreal width,
                           QPaintDevice* device = nullptr);

  static constexpr int kPictureKilobytes = 2048;

 private:
  // Draws `line` in `width` × `height` pixels at `origin`, in the painter's pen colour.
  void drawLine(QPainter* painter, const TFoundLine& line, const QFont& font, QPointF origin,
                qreal width, qreal height) const;

  mutable QCache<QString, QPixmap> pictures_{kPictureKilobytes};  // costs in kilobytes
};
