#pragma once

#include <QSpinBox>

// "Quality :" of the lossy output rows: "Default" (0, each writer's own), 1 to 100, and "Lossless"
// (101) one step above 100 where the row's writer has a lossless mode.
class QualityBox : public QSpinBox {
public:
    explicit QualityBox(QWidget* parent = nullptr);

    // Without "Lossless" the box ends at 100, and a lossless value becomes 100.
    void offerLossless(bool offered);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};
