#pragma once

#include <QString>
#include <QStringList>

// The command line of the windowed program: vantorix [--help|--version] [FILE|FOLDER]...
// After "--" every argument is a path.
struct ProgramArguments {
    bool help = false;
    bool version = false;
    QString unknownOption;  // the first argument that looks like an option and is none
    QStringList paths;
};

// args without the program's own name. The window system's own options (-platform NAME, -style=NAME,
// -reverse ...) and their values are passed over, left for QApplication to take.
ProgramArguments parseProgramArguments(const QStringList& args);
QString programUsage();
