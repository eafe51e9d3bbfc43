#include "app/programarguments.h"

ProgramArguments parseProgramArguments(const QStringList& args) {
    ProgramArguments result;
    bool optionsEnded = false;
    for (const QString& arg : args) {
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-"))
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
