#include "app/FoundStreetDelegate.h"

#include "app/FoundStreetsModel.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kMargin = 3;
const QChar kEllipsis = u'\u2026';

// Lays `line` out in `layout` (made over its text) as one line at most
// `width` wide, broken after a word where it can be, its runs in bold.
// Returns how many characters of the text the line holds.
int layOutLine(QTextLayout& layout, const TFoundLine& line, qreal width) {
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
  return first.isValid() ? first.textLength() : 0;
}

// Returns true iff `c` may not end a line cut short: a space, or a sign that
// joins to what follows.
bool joinsOn(QChar c) {
  return c.isSpace() || c == u',' || c == u';' || c == u':' || c == u'\u2014' || c == u'\u2013';
}

// Draws `line` at `origin` in one line no wider than `width` (fitted()).
void drawLine(QPainter* painter, const TFoundLine& line, const QFont& font, QPointF origin,
              qreal width) {
  const TFoundLine fit = TFoundStreetDelegate::fitted(line, font, width, painter->device());
  QTextLayout layout(fit.text, font, painter->device());
  layOutLine(layout, fit, width);
  layout.draw(painter, origin);
}

}  // namespace

TFoundLine TFoundStreetDelegate::fitted(const TFoundLine& line, const QFont& font, qreal width,
                                        QPaintDevice* device) {
  QTextLayout whole(line.text, font, device);
  if (layOutLine(whole, line, width) >= line.text.size())
    return line;
  QTextLayout shortened(line.text, font, device);
  int cut =
      layOutLine(shortened, line, width - QFontMetricsF(font, device).horizontalAdvance(kEllipsis));
  while (cut > 0 && joinsOn(line.text[cut - 1]))
    --cut;
  TFoundLine fit{line.text.left(cut) + kEllipsis, {}};
  for (const TFoundLine::Run& run : line.bold) {
    if (run.at < cut)
      fit.bold.append({run.at, std::min(run.length, cut - run.at)});
  }
  return fit;
}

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
