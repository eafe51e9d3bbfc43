#pragma once

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QWidget;
class TPicButton;

// Pieces every small dialog of the program is made of.

// An 80 x 20 picture button carrying caption as its word, dressed in the program's pictures.
TPicButton* makeDialogButton(const QString& objectName, const QString& caption, QWidget* parent);
// Ok and Cancel at the right end of a row: Ok runs onOk, Cancel rejects dialog.
QHBoxLayout* makeOkCancelRow(QDialog* dialog, const std::function<void()>& onOk, int spacing);
// The yellow folder image beside a path box that opens a folder chooser, faded while disabled.
TPicButton* makeFolderImage(const QString& objectName, QWidget* parent);
// The sky-blue background of the program's windows.
void setSkyBlueBackground(QWidget* window);
bool isEnterKey(const QKeyEvent* event);
