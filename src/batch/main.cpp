#include "batch/convertcommand.h"
#include "batch/lscommand.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList& args);
    const char* summary;
};

const Command kCommands[] = {
    {"convert", runConvertCommand, "convert the images of a folder tree into another format"},
    {"ls", runLsCommand, "list a folder of an FTP server"},
};

void printUsage(std::FILE* stream) {
    std::fputs("usage: vantorix-batch COMMAND [OPTIONS] ...\n\nCommands:\n", stream);
    for (const Command& command : kCommands)
        std::fprintf(stream, "  %-10s %s\n", command.name, command.summary);
    std::fputs("\n'vantorix-batch COMMAND --help' describes a command.\n", stream);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    for (const Command& command : kCommands) {
        if (name == QLatin1String(command.name))
            return command.run(args);
    }
    std::fprintf(stderr, "vantorix-batch: unknown command '%s'\n", name.toLocal8Bit().constData());
    printUsage(stderr);
    return 2;
}
