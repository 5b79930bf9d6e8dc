#include "app/RecordText.h"

#include "table/StreetTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

QString recordAsText(const StreetRecord& record) {
  QStringList paragraphs;
  for (const StreetField field : kStreetTextFields) {
    // A line break inside a text would split its paragraph.
    const QString text =
        QString::fromStdString(StreetTable::fieldText(record, field)).replace(u'\n', u' ');
    if (!text.isEmpty())
      paragraphs.append(text);
  }
  return paragraphs.join(u'\n');
}

void copyRecord(const StreetRecord& record) {
  QGuiApplication::clipboard()->setText(recordAsText(record));
}
