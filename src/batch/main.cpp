/*
 * Dispatches vantorix-batch's commands from a fixed table of names, entry functions and summaries.
 * An application object must exist before a command runs, and its kind depends on the command. A
 * command flagged as painting gets the application that the printing module builds, once the
 * module has loaded; every other command gets a plain QCoreApplication. main then handles
 * --version and --help itself, looks up the first argument and hands the remaining arguments to
 * that command.
 */
#include "batch/convertcommand.h"
#include "batch/downloadcommand.h"
#include "batch/lscommand.h"
#include "batch/printcommand.h"
#include "batch/printerloader.h"
#include "batch/uploadcommand.h"
#include "core/programversion.h"
#include "core/writableplaces.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList& args);
    const char* summary;
    bool paints = false;  // needs Qt's painting, which comes with the printing module
};

const Command kCommands[] = {
    {"convert", runConvertCommand, "convert the images of a folder tree into another format"},
    {"print", runPrintCommand, "print the images of a folder tree", true},
    {"ls", runLsCommand, "list a folder of an FTP server"},
    {"download", runDownloadCommand, "download the images of a folder of an FTP server"},
    {"upload", runUploadCommand, "upload the images of a folder tree to an FTP server"},
};

const Command* commandNamed(const char* name) {
    for (const Command& command : kCommands) {
        if (std::strcmp(name, command.name) == 0)
            return &command;
    }
    return nullptr;
}

// Null, after saying why, when the printing module is missing.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    // The command is looked up in raw argv because QCoreApplication::arguments needs an
    // application object, and none exists yet.
    const Command* command = argc > 1 ? commandNamed(argv[1]) : nullptr;
    if (!command || !command->paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    QString error;
    if (printerModule::load(&error))
        return printerModule::makeApplication(argc, argv);
    // A failed load ends the program before any application exists, so the message goes out
    // through plain stdio.
    std::fprintf(stderr, "vantorix-batch %s: %s; nothing was done\n", command->name,
                 error.toLocal8Bit().constData());
    return nullptr;
}

void printUsage(std::FILE* stream) {
    std::fputs("usage: vantorix-batch COMMAND [OPTIONS] ...\n\nCommands:\n", stream);
    for (const Command& command : kCommands)
        std::fprintf(stream, "  %-10s %s\n", command.name, command.summary);
    std::fputs("\n'vantorix-batch COMMAND --help' describes a command.\n", stream);
    std::fprintf(
        stream,
        "\nWork logs (progress.log, prn_progress.log, download.log, upload.log) are written to\n  %s\n"
        "which is the program's folder while it can be written, else $XDG_STATE_HOME/Zelvano\n"
        "(~/.local/state/Zelvano when XDG_STATE_HOME is not set).\n",
        QFile::encodeName(writablePlaces().logFolder).constData());
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = makeApplication(argc, argv);
    if (!app)
        return 1;
    QStringList args = QCoreApplication::arguments().mid(1);
    // --version is recognised only when it is the sole argument.
    if (args.size() == 1 && args.first() == QLatin1String("--version")) {
        std::printf("vantorix-batch %s\n", programVersion());
        return 0;
    }
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        // With no argument at all, the usage goes to standard error and the status is 2. An
        // explicit --help or -h prints it to standard output with status 0.
        printUsage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    // The name is encoded back to local 8-bit text to compare it with the table's char names. An
    // unknown name falls through to usage status 2.
    if (const Command* command = commandNamed(QFile::encodeName(name).constData()))
        return command->run(args);
    std::fprintf(stderr, "vantorix-batch: unknown command '%s'\n", name.toLocal8Bit().constData());
    printUsage(stderr);
    return 2;
}
