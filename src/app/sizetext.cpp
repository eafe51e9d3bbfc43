/*
 * Parses, formats and converts the numbers of the size fields, and filters the characters typed
 * into them. All of this uses a copy of the caller's locale that neither writes nor accepts group
 * separators.
 */
#include "app/sizetext.h"

#include "core/units.h"

#include <cmath>

namespace {

QLocale plainNumbers(const QLocale& locale) {
    QLocale plain = locale;
    // Rejecting group separators makes "1,234" in an English locale no number rather than 1234.
    plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return plain;
}

}  // namespace

std::optional<double> parseSizeText(const QString& text, const QLocale& locale) {
    bool ok = false;
    const double value = plainNumbers(locale).toDouble(text, &ok);
    // Infinity and NaN are refused as well.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString formatSizeText(double value, const QLocale& locale) {
    return plainNumbers(locale).toString(value, 'g', 15);
}

std::optional<QString> convertSizeText(const QString& text, int fromUnits, int toUnits,
                                       const QLocale& locale) {
    const std::optional<double> value = parseSizeText(text, locale);
    if (!value)
        return std::nullopt;
    // The value passes through an int pixel count, so every conversion lands on whole pixels.
    const int pixels = unitsToPixels(fromUnits, *value);
    return formatSizeText(pixelsToUnits(toUnits, pixels), locale);
}

bool acceptsSizeCharacter(QChar typed, int unitsIndex, const QString& currentText, QChar decimalSeparator) {
    if (typed == QChar(u'\b') || (typed >= u'0' && typed <= u'9'))
        return true;
    return unitsIndex != 0 && typed == decimalSeparator && !currentText.contains(decimalSeparator);
}
