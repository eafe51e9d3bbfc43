#pragma once

#include <QString>

class QKeyEvent;
class QWidget;
class TPicButton;

// Pieces every small dialog of the program is made of.

// An 80 x 20 picture button carrying caption as its word, dressed in the program's pictures.
TPicButton* makeDialogButton(const QString& objectName, const QString& caption, QWidget* parent);
// The sky-blue background of the program's windows.
void setSkyBlueBackground(QWidget* window);
bool isEnterKey(const QKeyEvent* event);
