#pragma once

#include "table/StreetRecord.h"

#include <QString>

// A street as plain text: its name, location, directions and note, one per
// line (a line break inside a text becomes a space), the empty ones left out
// ("Копировать запись").
QString recordAsText(const StreetRecord& record);

// Puts recordAsText(record) on the clipboard.
void copyRecord(const StreetRecord& record);
