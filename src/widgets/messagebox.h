#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The program's message boxes. In test mode no box opens: each answers with the next queued answer
// (or its default button) and its text is recorded for the test to read.
class MessageBox {
public:
    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
    // An error with an Ok button, titled with the program's name.
    static void error(QWidget* parent, const QString& text);

    static void setTestMode(bool on);
    static void setNextAnswer(QMessageBox::StandardButton answer);
    // Texts of the boxes shown in test mode since the last call; the record is emptied.
    static QStringList takeShownTexts();
};
