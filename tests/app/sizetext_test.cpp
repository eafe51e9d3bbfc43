/*
 * Tests converting a size text from one unit to another through a whole number of pixels, the
 * locale's decimal separator, the texts refused as numbers, the clamping of huge values, and the
 * key filter that decides which typed characters a size field accepts. Units are passed as plain
 * numbers: 0 is pixels, and 1 and 2 are other units.
 */
#include "app/sizetext.h"
#include "support/qtprinters.h"

#include <gmock/gmock.h>

namespace {

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

QString convert(const QString& text, int from, int to, const QLocale& locale = english) {
    return convertSizeText(text, from, to, locale).value_or(QStringLiteral("<none>"));
}

TEST(SizeText, ConvertsBetweenUnitsByWayOfWholePixels) {
    // These numbers fit 72 pixels to unit 1: 640 / 72 = 8.888..., shown with two decimals as 8.89.
    EXPECT_EQ(convert("640", 0, 1), "8.89");
    EXPECT_EQ(convert("8.89", 1, 2), "22.86");  // 640 pixels again, then 28 a centimetre
    EXPECT_EQ(convert("480", 0, 1), "6.67");
    // 641 / 72 = 8.9027... rounds to 8.90, and the trailing zero is dropped.
    EXPECT_EQ(convert("641", 0, 1), "8.9");
    EXPECT_EQ(convert("8.9", 1, 0), "641");  // 640.8 rounds to 641
    EXPECT_EQ(convert("640", 0, 0), "640");
    EXPECT_EQ(convert("2.5", 0, 0), "2");  // halves go to the even neighbour
    EXPECT_EQ(convert("3.5", 0, 0), "4");
    EXPECT_EQ(convert("640", 0, 7), "640");  // an unknown unit counts as pixels
}

TEST(SizeText, UsesTheLocaleDecimalSeparator) {
    EXPECT_EQ(convert("640", 0, 1, german), "8,89");
    EXPECT_EQ(convert("8,89", 1, 0, german), "640");
    // Under the German locale a dot is not a decimal separator, so the text is refused.
    EXPECT_FALSE(convertSizeText("8.89", 1, 0, german));
}

TEST(SizeText, RefusesTextsThatAreNoNumbers) {
    // Under English "1,5" is refused: a group separator does not make a number.
    for (const char* text : {"", "abc", "1,5", "nan", "inf", "12px"})
        EXPECT_FALSE(convertSizeText(QLatin1String(text), 0, 1, english)) << text;
}

TEST(SizeText, KeepsHugeSizesInsideTheRangeOfPixels) {
    // Twenty digits are far beyond int, so the result is held at the largest int.
    EXPECT_EQ(convert("99999999999999999999", 0, 0), "2147483647");
    EXPECT_EQ(formatSizeText(1234567.5, english), "1234567.5");  // no group separators
}

// Feeds the characters one by one as the key filter would, keeping those it accepts.
QString typeInto(const QString& keys, int units, QChar separator = u'.') {
    // Each character is judged against the text built so far, as a key filter sees the field
    // before the key lands.
    QString text;
    for (QChar c : keys) {
        if (!acceptsSizeCharacter(c, units, text, separator))
            continue;
        // An accepted backspace removes the last kept character rather than being stored.
        if (c == u'\b')
            text.chop(1);
        else
            text += c;
    }
    return text;
}

TEST(SizeKeyFilter, AcceptsDigitsAndOneSeparatorOutsidePixels) {
    // After the first separator a second one is refused, so "8.5.2" keeps only one dot.
    EXPECT_EQ(typeInto("8.5.2", 1), "8.52");
    EXPECT_EQ(typeInto("8.5.2", 2), "8.52");
    // In pixels the separator is refused altogether.
    EXPECT_EQ(typeInto("8.5.2", 0), "852");
    EXPECT_EQ(typeInto("1a2-3 e4", 1), "1234");
    // The backspace is accepted and drops the "2", then "3" is added: "1", then "13".
    EXPECT_EQ(typeInto("12\b3", 0), "13");
    // The separator to accept is passed in, so a comma stands where the dot would.
    EXPECT_EQ(typeInto("8,5.2", 1, u','), "8,52");
}

}  // namespace
