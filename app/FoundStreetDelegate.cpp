#include "app/FoundStreetDelegate.h"

#include "app/FoundStreetsModel.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kMargin = 3;

// Draws one line of `line` at `origin`, no wider than `width`, its runs in bold.
void drawLine(QPainter* painter, const TFoundLine& line, const QFont& font, QPointF origin,
              qreal width) {
  QTextLayout layout(line.text, font, painter->device());
  QList<QTextLayout::FormatRange> formats;
  for (const TFoundLine::Run& run : line.bold) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    formats.append({run.at, run.length, bold});
  }
  layout.setFormats(formats);
  QTextOption wrapping;
  wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrapping);
  layout.beginLayout();
  QTextLine first = layout.createLine();
  if (first.isValid())
    first.setLineWidth(width);
  layout.endLayout();
  layout.draw(painter, origin);
}

}  // namespace

void TFoundStreetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The style draws only the row's panel (background, selection, focus): the
  // model's data, its plain text above all, which costs a match, is not asked for.
  QStyleOptionViewItem panel = option;
  panel.index = index;
  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, view);

  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  painter->setPen(
      option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setClipRect(option.rect);
  const QRectF text = QRectF(option.rect).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  const qreal lineHeight = option.fontMetrics.height();
  const auto lines = index.data(TFoundStreetsModel::LinesRole).value<TFoundLines>();
  drawLine(painter, lines.name, option.font, text.topLeft(), text.width());
  drawLine(painter, lines.excerpt, option.font, text.topLeft() + QPointF(0, lineHeight),
           text.width());
  painter->restore();
}

QSize TFoundStreetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // No width of its own: a list view stretches its rows to the viewport, and
  // the view's whole width (which the option carries) would let them scroll
  // sideways by the frame and the scroll bar.
  return {0, rowHeight(option.fontMetrics)};
}

int TFoundStreetDelegate::rowHeight(const QFontMetrics& metrics) {
  return 2 * metrics.height() + 2 * kMargin;
}
