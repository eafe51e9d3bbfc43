#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <optional>

// The texts of the width and height fields: numbers in the units of the units selector (0 pixels,
// 1 inches, 2 centimetres), written with the locale's decimal separator.

// The text read as a number with the locale's decimal separator; empty when it is not one.
std::optional<double> parseSizeText(const QString& text, const QLocale& locale);
// The shortest text of at most 15 significant digits: no trailing zeros, no group separators.
QString formatSizeText(double value, const QLocale& locale);
// The text re-expressed in other units, by way of whole pixels; empty when the text is no number.
std::optional<QString> convertSizeText(const QString& text, int fromUnits, int toUnits,
                                       const QLocale& locale);

// Whether a character typed into a size field is kept: backspace and the digits always, the decimal
// separator only outside pixels and only while the field holds none yet.
bool acceptsSizeCharacter(QChar typed, int unitsIndex, const QString& currentText, QChar decimalSeparator);
