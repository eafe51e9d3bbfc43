/*
 * Splits the windowed program's arguments into paths and the program's own options, passing over
 * the options that QApplication takes itself. Each argument is first checked against the window
 * system option lists. Only an argument that is not such an option is treated as a path or as one
 * of the program's options. After "--", no argument is checked as an option, so "-style" would
 * then count as a path.
 */
#include "app/programarguments.h"

namespace {

// The window system's own options, which QApplication takes out of the arguments with one dash or
// two: those that take a value (the next argument, or after "="), and those that stand alone.
const QStringList kQtValueOptions{QStringLiteral("platform"),
                                  QStringLiteral("platformpluginpath"),
                                  QStringLiteral("platformtheme"),
                                  QStringLiteral("plugin"),
                                  QStringLiteral("qwindowgeometry"),
                                  QStringLiteral("qwindowtitle"),
                                  QStringLiteral("qwindowicon"),
                                  QStringLiteral("display"),
                                  QStringLiteral("geometry"),
                                  QStringLiteral("title"),
                                  QStringLiteral("icon"),
                                  QStringLiteral("name"),
                                  QStringLiteral("style"),
                                  QStringLiteral("stylesheet"),
                                  QStringLiteral("session"),
                                  QStringLiteral("qmljsdebugger")};
const QStringList kQtFlagOptions{QStringLiteral("reverse"), QStringLiteral("nograb"),
                                 QStringLiteral("dograb"), QStringLiteral("sync"),
                                 QStringLiteral("widgetcount")};

// How many arguments from arg on belong to a window system option: 0 when arg is none.
int qtOptionLength(const QString& arg) {
    // A lone "--" is the end-of-options mark, never a window system option.
    if (!arg.startsWith(u'-') || arg == QLatin1String("--"))
        return 0;
    const QString option = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = option.indexOf(u'=');
    // With no "=", equals is -1 and left(-1) gives the whole name. For example, "-style" counts 2
    // because its value is the next argument, while "--style=fusion" counts 1.
    if (kQtValueOptions.contains(option.left(equals)))
        return equals < 0 ? 2 : 1;
    // Flag options match only without "=", so "-reverse=1" is not taken as a window system option.
    return kQtFlagOptions.contains(option) ? 1 : 0;
}

}  // namespace

ProgramArguments parseProgramArguments(const QStringList& args) {
    ProgramArguments result;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const int qtLength = optionsEnded ? 0 : qtOptionLength(arg);
        // Skips the option's value as well; a value option that is the last argument simply ends
        // the loop.
        if (qtLength > 0)
            i += qtLength - 1;
        else if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-"))
            result.paths << arg;
        else if (arg == QLatin1String("--"))
            optionsEnded = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            result.help = true;
        else if (arg == QLatin1String("--version"))
            result.version = true;
        else if (result.unknownOption.isEmpty())
            result.unknownOption = arg;
    }
    return result;
}

QString programUsage() {
    return QStringLiteral(
        "usage: vantorix [FILE|FOLDER]...\n"
        "\n"
        "Opens the main window on the folder tree (files source \"Drive\").\n"
        "  FOLDER      lists that folder\n"
        "  FILE...     lists the folder of the first file with exactly the files named\n"
        "              there marked; files in other folders are named as not shown\n"
        "Without arguments the folder of the last run is listed.\n"
        "\n"
        "Options:\n"
        "  -h, --help  print this help and exit\n"
        "  --version   print the version and exit\n");
}
