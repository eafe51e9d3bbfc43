#pragma once

class QLineEdit;

// Opens "Path selector" for target, the path box of the calling window: the tree starts at the
// box's text and Ok writes the chosen folder back into the box. When the box does not name a folder
// the tree can show, the user is told and the chooser does not open; false then.
bool openPathChooser(QLineEdit* target);
