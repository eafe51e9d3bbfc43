/*
 * A spin box for quality whose lowest value reads as the word Default and whose highest, when
 * offered, reads as Lossless. textFromValue and valueFromText turn values into text and back, and
 * validate lets through only a number from 1 to 100, a word the box offers, or the start of such a
 * word.
 */
#include "widgets/qualitybox.h"

#include "jobs/outputformats.h"

namespace {

const QString kDefaultText = QStringLiteral("Default");
const QString kLosslessText = QStringLiteral("Lossless");
constexpr int kBestQuality = 100;

}  // namespace

QualityBox::QualityBox(QWidget* parent) : QSpinBox(parent) {
    setRange(kDefaultQuality, kLosslessQuality);
    // QSpinBox shows this word in place of the minimum, so textFromValue needs no case for
    // Default.
    setSpecialValueText(kDefaultText);
}

void QualityBox::offerLossless(bool offered) {
    setMaximum(offered ? kLosslessQuality : kBestQuality);
}

QString QualityBox::textFromValue(int value) const {
    return value == kLosslessQuality ? kLosslessText : QString::number(value);
}

int QualityBox::valueFromText(const QString& text) const {
    if (maximum() == kLosslessQuality && text.compare(kLosslessText, Qt::CaseInsensitive) == 0)
        return kLosslessQuality;
    return text.toInt();
}

// Numbers from 1 to 100 and the words the box offers, or the start of one while it is typed.
QValidator::State QualityBox::validate(QString& text, int& position) const {
    // Words are tried before numbers. With Lossless offered, "lo" fully matches no word but starts
    // Lossless, so it is Intermediate.
    QStringList words{kDefaultText};
    if (maximum() == kLosslessQuality)
        words << kLosslessText;
    for (const QString& word : words) {
        if (word.compare(text, Qt::CaseInsensitive) == 0)
            return QValidator::Acceptable;
        if (word.startsWith(text, Qt::CaseInsensitive))
            return QValidator::Intermediate;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return text.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    (void)position;
    // A typed 0 or 101 is Invalid although both are in range. Those values can only be reached
    // through their words or by stepping.
    return value >= 1 && value <= 100 ? QValidator::Acceptable : QValidator::Invalid;
}
