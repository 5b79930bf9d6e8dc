#pragma once

class QLineEdit;

// Sets a line edit up as every line edit of the program is:
//  - its undo history is bounded (TEditHistoryLimit) to about 10,000
//    characters' worth of edits: a long session of pastes would otherwise
//    grow it by megabytes, kept until the edit is destroyed;
//  - the clear button it shows (QLineEdit::clearButtonEnabled, set before
//    this call) is named "Очистить", for screen readers and as its tooltip,
//    as the main window's clear button is.
void setUpLineEdit(QLineEdit* edit);
