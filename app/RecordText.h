#pragma once

#include "table/StreetRecord.h"

#include <QString>

#include <array>

// The captions of a street's texts, indexed as kStreetTextFields: the main
// window's caption texts ("Месторасположение:", "Проезд:", "Описание:");
// the name's is empty.
using TRecordCaptions = std::array<QString, kStreetTextFields.size()>;

// A street as plain text ("Копировать запись"): its name, location,
// directions and note, one per line, each after its caption and a space
// (the name as it is), the empty ones left out; a line break inside a text
// becomes a space.
QString recordAsText(const StreetRecord& record, const TRecordCaptions& captions);

// Puts recordAsText(record, captions) on the clipboard.
void copyRecord(const StreetRecord& record, const TRecordCaptions& captions);
