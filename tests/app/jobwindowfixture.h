#pragma once

#include "app/itemlistmodel.h"
#include "mainwindowfixture.h"

#include <QDialog>
#include <QDirIterator>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTimer>

// A main window over a home folder of small images, with the conversion helper beside the program
// so that jobs run as installed: helpers converting, logs in the program folder.
class JobWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QFile::link(QStringLiteral(VANTORIX_PROGRAM_DIR "/vantorix-imagework"),
                    program.filePath(QStringLiteral("vantorix-imagework")));
    }

    // Writes name (a PNG whatever its extension says, so every file opens) below home.
    void writeImage(const QString& relative) {
        QDir().mkpath(QFileInfo(home.filePath(relative)).path());
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(qHash(relative) % 360), 140, 200));
        ASSERT_TRUE(image.save(home.filePath(relative), "PNG")) << relative.toStdString();
    }
    void writeImages(int count) {
        for (int i = 1; i <= count; ++i)
            writeImage(QStringLiteral("photo-%1.png").arg(i, 3, 10, QLatin1Char('0')));
    }

    // The names of the rows, or of the marked ones.
    static QStringList names(const QList<ItemData>& rows, bool markedOnly = false) {
        QStringList result;
        for (const ItemData& row : rows)
            if (row.Marked || !markedOnly)
                result << row.Name;
        return result;
    }
    // The user's marks: row name switched off.
    void unmark(TfrmMain& w, const QString& name) {
        auto* view = find<QListView>(w, "lvItems");
        view->clearSelection();
        const qsizetype at = names(w.items()->rows()).indexOf(name);
        ASSERT_GE(at, 0) << name.toStdString();
        view->selectionModel()->select(w.items()->index(int(at)), QItemSelectionModel::Select);
        trigger(w, "acSwitchSelected");
        ASSERT_FALSE(w.items()->rows().at(at).Marked);
    }

    // Lets the dialog run until it closes, within a time limit; false when it did not close.
    static bool runUntilClosed(QDialog& dialog) {
        if (!dialog.isVisible())
            dialog.show();
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return !dialog.isVisible();
    }

    static QString labelText(QDialog& dialog, const char* name) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
    }

    // The log's lines, without the CR LF ends.
    QStringList logLines(const char* name) const {
        QFile file(program.filePath(QLatin1String(name)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    bool logExists(const char* name) const { return QFile::exists(program.filePath(QLatin1String(name))); }

    // Files below folder, relative to it, sorted.
    static QStringList filesBelow(const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    QString converted() const { return home.filePath(QStringLiteral("Converted")); }
};
