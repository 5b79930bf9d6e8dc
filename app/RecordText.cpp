/*
 * Builds a street's plain text by walking its texts and their captions with one shared index; the
 * clipboard gets that same string.
 */
#include "app/RecordText.h"

#include "table/StreetTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

QString recordAsText(const StreetRecord& record, const TRecordCaptions& captions) {
  QStringList paragraphs;
  for (std::size_t t = 0; t < kStreetTextFields.size(); ++t) {
    // A line break inside a text would split its paragraph.
    const QString text =
        QString::fromStdString(StreetTable::fieldText(record, kStreetTextFields[t]))
            .replace(u'\n', u' ');
    // An empty text is skipped together with its caption, so no bare caption line appears.
    if (!text.isEmpty())
      paragraphs.append(captions[t].isEmpty() ? text : captions[t] + u' ' + text);
  }
  return paragraphs.join(u'\n');
}

void copyRecord(const StreetRecord& record, const TRecordCaptions& captions) {
  QGuiApplication::clipboard()->setText(recordAsText(record, captions));
}
