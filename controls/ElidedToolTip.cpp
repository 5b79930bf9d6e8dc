/*
 * Measures a row's text against the room the style gives it when a tooltip is asked for, and shows
 * or hides the tip accordingly. Other help events, invalid indexes and items with their own
 * tooltip go to the base class.
 */
#include "controls/ElidedToolTip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

bool TElidedToolTipDelegate::isElided(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  if (item.text.isEmpty())
    return false;
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // Where the style puts the text within the row, and how wide it would be whole.
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  // Qt's common style keeps this margin free at both ends of the text: with a margin of 3, a room
  // of 100 pixels holds text up to 94 wide.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  return item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin;
}

bool TElidedToolTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(Qt::ToolTipRole).isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  if (isElided(option, index))
    QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                       option.rect);
  else
    QToolTip::hideText();
  return true;
}
