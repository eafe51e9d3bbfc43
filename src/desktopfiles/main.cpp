// vantorix-desktopfiles: made at build time, the files that present the program to a desktop: its
// icon, drawn by the program's own artwork, and its desktop entry with the MIME types it reads.
#include "core/imageextensions.h"
#include "desktopfiles/desktopentry.h"
#include "desktopfiles/iconfiles.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Shown for any argument list that matches neither form.
const char kUsage[] =
    "usage: vantorix-desktopfiles icons FOLDER\n"
    "       vantorix-desktopfiles desktop TEMPLATE IMG_EXT_LST OUTPUT\n";

// Returns 1 so that callers can end with return fail(...); it is kept apart from 2, which means
// the usage was wrong.
int fail(const QString& reason) {
    std::fprintf(stderr, "vantorix-desktopfiles: %s\n", reason.toLocal8Bit().constData());
    return 1;
}

int writeDesktopEntry(const QString& templatePath, const QString& listPath, const QString& outputPath) {
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(templatePath + QStringLiteral(": ") + in.errorString());
    QString error;
    const ImageExtensions extensions = ImageExtensions::load(listPath, &error);
    // An empty set with no error message means the list loaded but held no extensions, which is
    // reported as "empty".
    if (extensions.isEmpty())
        return fail(listPath + QStringLiteral(": ") + (error.isEmpty() ? QStringLiteral("empty") : error));
    // The template is read whole as UTF-8, and the entry is written back as UTF-8.
    const QString entry = desktopEntry(QString::fromUtf8(in.readAll()), imageMimeTypes(extensions.entries()));
    QFile out(outputPath);
    // A failed open, a write of -1 or a failed flush all report the output file's own error text.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(entry.toUtf8()) < 0 ||
        !out.flush())
        return fail(outputPath + QStringLiteral(": ") + out.errorString());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used only when the caller has set none, so the tool runs on a
    // build machine with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GUI application object is made before any QImage or QPainter work begins.
    QGuiApplication app(argc, argv);
    // mid(1) drops the program name, so the counts below are of real arguments only.
    const QStringList args = QGuiApplication::arguments().mid(1);
    // Each command needs its exact argument count; for example, "icons" with two folders falls
    // through to the usage text and exit code 2.
    if (args.size() == 2 && args[0] == QLatin1String("icons")) {
        QString error;
        return writeIconFiles(args[1], &error) ? 0 : fail(error);
    }
    if (args.size() == 4 && args[0] == QLatin1String("desktop"))
        return writeDesktopEntry(args[1], args[2], args[3]);
    std::fputs(kUsage, stderr);
    return 2;
}
