/*
 * Sets up a main window over throwaway folders: QSettings writes into config, the program folder
 * is moved to a copy holding the extension list and two images, and HOME points at home. ShellOpen
 * only records in test mode, and leftover recorded opens and shown message texts are drained, so
 * each test's takeOpened and takeShownTexts see only its own. TearDown undoes the program folder
 * and HOME changes. Tests write the settings file before calling open(), and the helpers find
 * named children, answer the exit question and write files.
 */
#pragma once

#include "app/shellopen.h"
#include "app/tfrmmain.h"
#include "core/programfolder.h"
#include "widgets/messagebox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window over its own settings folder, program folder (with copies of the data files) and
// home folder, so that no test touches the user's files.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        const QDir data(QStringLiteral(VANTORIX_PROGRAM_DIR));
        QDir(program.path()).mkpath(QStringLiteral("images"));
        for (const char* f : {"img_ext.lst", "images/items_top.bmp", "images/items_bottom.bmp"})
            QFile::copy(data.filePath(QLatin1String(f)), program.filePath(QLatin1String(f)));
        overrideProgramFolder(program.path());
        // Kept so TearDown can put back the HOME of the process.
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        ShellOpen::setTestMode(true);
        ShellOpen::takeOpened();
        MessageBox::takeShownTexts();
    }
    void TearDown() override {
        overrideProgramFolder({});
        qputenv("HOME", m_oldHome);
    }

    std::unique_ptr<TfrmMain> open() {
        auto window = std::make_unique<TfrmMain>();
        // The window is shown so that visibility checks such as isVisible give the window's real
        // state.
        window->show();
        return window;
    }
    // Lets the window's FTP browsing request run to its answer; false when none came.
    static bool waitForRemote(TfrmMain& window) {
        return QTest::qWaitFor([&window] { return !window.remoteBusy(); }, 30000);
    }
    // Asks the window to close and answers the exit question.
    void closeWith(TfrmMain& window, QMessageBox::StandardButton answer) {
        // The answer is queued before close, because closing asks the exit question.
        MessageBox::setNextAnswer(answer);
        window.close();
    }
    void trigger(TfrmMain& window, const char* action) {
        window.findChild<QAction*>(QLatin1String(action))->trigger();
    }
    template <typename T>
    T* find(TfrmMain& window, const char* name) {
        // A missing child is reported as a test failure and nullptr is returned.
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString settingsFile() const { return config.filePath(QStringLiteral("Zelvano/Zelvano.conf")); }
    void writeSettings(const QByteArray& lines) {
        QDir().mkpath(config.filePath(QStringLiteral("Zelvano")));
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Overwrites the file each time; the lines go under a [Settings] group.
        file.write("[Settings]\n" + lines);
    }
    QByteArray settingsText() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void makeFile(const QString& relative, int size = 5) {
        QFile file(home.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds size bytes of 'x', so sizes set here can order the list.
        file.write(QByteArray(size, 'x'));
    }

    QTemporaryDir config;
    QTemporaryDir program;
    QTemporaryDir home;

private:
    QByteArray m_oldHome;
};
