#pragma once

class QLineEdit;

// Sets a line edit up as every line edit of the program is: the clear
// button it shows (QLineEdit::clearButtonEnabled, set before this call) is
// named "Очистить", for screen readers and as its tooltip, as the main
// window's clear button is.
void setUpLineEdit(QLineEdit* edit);
