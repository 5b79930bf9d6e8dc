#include "app/FoundStreetDelegate.h"

#include "app/FoundStreetsModel.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QtMath>

#include <memory>

namespace {

constexpr int kMargin = 3;
const QChar kEllipsis = u'\u2026';

// Returns true iff `c` may not end a line cut short: a space, or a sign that
// joins to what follows.
bool joinsOn(QChar c) {
  return c.isSpace() || c == u',' || c == u';' || c == u':' || c == u'\u2014' || c == u'\u2013';
}

qreal ellipsisWidth(const QFont& font, QPaintDevice* device) {
  return QFontMetricsF(font, device).horizontalAdvance(kEllipsis);
}

// How much of a line's text one line holds: all of it, or `length`
// characters and then "…".
struct LaidOutLine {
  int length;
  bool cut;
};

// Lays `line` out in `layout` (made over its text) as one line, its runs in
// bold: the whole text when it fits in `width`; else the text up to the
// last word that leaves room for `ellipsis` pixels, no space or joining
// sign at its end.
LaidOutLine layOutLine(QTextLayout& layout, const TFoundLine& line, qreal width, qreal ellipsis) {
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
  LaidOutLine laid{0, false};
  if (first.isValid()) {
    first.setLineWidth(width);
    laid = {first.textLength(), first.textLength() < line.text.size()};
    if (laid.cut) {
      first.setLineWidth(std::max<qreal>(0, width - ellipsis));
      laid.length = first.textLength();
      while (laid.length > 0 && joinsOn(line.text[laid.length - 1]))
        --laid.length;
      first.setNumColumns(laid.length);
    }
  }
  layout.endLayout();
  return laid;
}

// Draws `line` at `origin` in one line no wider than `width` (fitted()).
void layOutAndDraw(QPainter* painter, const TFoundLine& line, const QFont& font, QPointF origin,
                   qreal width) {
  QTextLayout layout(line.text, font, painter->device());
  const LaidOutLine laid = layOutLine(layout, line, width, ellipsisWidth(font, painter->device()));
  layout.draw(painter, origin);
  if (laid.cut && layout.lineCount() > 0) {
    const QTextLine first = layout.lineAt(0);
    painter->setFont(font);
    painter->drawText(origin + QPointF(first.naturalTextWidth(), first.ascent()),
                      QString(kEllipsis));
  }
}

// What tells a line's picture from another's.
QString pictureKey(const TFoundLine& line, const QFont& font, QSize size, const QColor& colour,
                   qreal ratio) {
  QString key = QStringLiteral("found:%1:%2x%3:%4:%5:")
                    .arg(font.key())
                    .arg(size.width())
                    .arg(size.height())
                    .arg(colour.rgba())
                    .arg(ratio);
  for (const TFoundLine::Run& run : line.bold)
    key += QString::number(run.at) + u',' + QString::number(run.length) + u';';
  return key + u':' + line.text;
}

}  // namespace

TFoundLine TFoundStreetDelegate::fitted(const TFoundLine& line, const QFont& font, qreal width,
                                        QPaintDevice* device) {
  QTextLayout layout(line.text, font, device);
  const LaidOutLine laid = layOutLine(layout, line, width, ellipsisWidth(font, device));
  if (!laid.cut)
    return line;
  TFoundLine fit{line.text.left(laid.length) + kEllipsis, {}};
  for (const TFoundLine::Run& run : line.bold) {
    if (run.at < laid.length)
      fit.bold.append({run.at, std::min(run.length, laid.length - run.at)});
  }
  return fit;
}

void TFoundStreetDelegate::drawLine(QPainter* painter, const TFoundLine& line, const QFont& font,
                                    QPointF origin, qreal width, qreal height) const {
  if (line.text.isEmpty() || width <= 0)
    return;
  const qreal ratio = painter->device()->devicePixelRatioF();
  const QSize size(qCeil(width), qCeil(height));
  const QString key = pictureKey(line, font, size, painter->pen().color(), ratio);
  if (const QPixmap* kept = pictures_.object(key)) {
    painter->drawPixmap(origin, *kept);
    return;
  }
  auto picture = std::make_unique<QPixmap>(size * ratio);
  picture->setDevicePixelRatio(ratio);
  picture->fill(Qt::transparent);
  QPainter onPicture(picture.get());
  onPicture.setPen(painter->pen());
  layOutAndDraw(&onPicture, line, font, QPointF(0, 0), width);
  onPicture.end();
  painter->drawPixmap(origin, *picture);
  const qint64 bytes = qint64(picture->width()) * picture->height() * picture->depth() / 8;
  pictures_.insert(key, picture.release(),
                   static_cast<qsizetype>(std::max<qint64>(1, bytes / 1024)));
}

void TFoundStreetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const bool heading = index.data(TFoundStreetsModel::HeadingRole).toBool();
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
  if (heading) {
    // Over the rows it heads: on the row's lower line, a rule above it.
    const QPointF at = text.topLeft() + QPointF(0, lineHeight);
    painter->setPen(option.palette.color(group, QPalette::Mid));
    painter->drawLine(QPointF(text.left(), at.y() - kMargin),
                      QPointF(text.right(), at.y() - kMargin));
    painter->setPen(option.palette.color(group, QPalette::Text));
    drawLine(painter, lines.name, option.font, at, text.width(), lineHeight);
  } else {
    drawLine(painter, lines.name, option.font, text.topLeft(), text.width(), lineHeight);
    drawLine(painter, lines.excerpt, option.font, text.topLeft() + QPointF(0, lineHeight),
             text.width(), lineHeight);
  }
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
