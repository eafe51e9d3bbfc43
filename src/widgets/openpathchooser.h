#pragma once

class QLineEdit;

// Opens "Path selector" for target, the path box of the calling window: the tree starts at the
// box's text and Ok writes the chosen folder back into the box. When the box does not name a folder
// the tree can show (a folder deleted since, say), the user is told, and the tree starts at the
// nearest folder above it that it can show; when there is none the chooser does not open and the
// result is false.
bool openPathChooser(QLineEdit* target);
