// Interoperability: the same round trip against vsftpd, whose replies and listings differ from
// pyftpdlib's (it answers USER with 230 for anonymous users, lists "Dec 07", refuses "CWD ").
#include "ftp/ftpsession.h"
#include "ftpserverprocess.h"
#include "qtprinters.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FtpSessionVsftpd, ListsAndTransfersFiles) {
    // Fails rather than skips when the vsftpd binary is missing, with a hint about where it comes
    // from.
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/vsftpd"))) << "scripts/setup installs vsftpd";
    QTemporaryDir root;
    QTemporaryDir config;
    QTemporaryDir local;
    FtpServerProcess server;
    ASSERT_TRUE(server.startVsftpd(root.path(), config.path())) << server.log().toStdString();

    QByteArray photo(70000, 'v');
    for (int i = 0; i < photo.size(); ++i)
        photo[i] = char(i * 7);
    const QString upload = local.filePath(QStringLiteral("up.jpg"));
    ASSERT_TRUE(writeFile(upload, photo));

    TFTPSession session;
    session.setHost(server.address());
    session.setPort(server.port());
    session.setUser(QStringLiteral("anonymous"));
    // Only the reply and data-connect limits are set; the others keep the defaults of
    // TFTPTimeLimits.
    TFTPTimeLimits limits;
    limits.ReplyMs = 10000;
    limits.DataConnectMs = 5000;
    session.setTimeLimits(limits);
    ASSERT_TRUE(session.Connect()) << session.errorText().toStdString();
    // No password is set, yet the login still ends in 230.
    EXPECT_EQ(session.loginReply().Code, 230);
    EXPECT_EQ(session.systemDescription(), QStringLiteral("UNIX Type: L8"));

    EXPECT_FALSE(session.EnterFolder(QString()));
    EXPECT_EQ(session.lastReply().Code, 550);
    // The refused change of folder leaves the session usable for this one.
    ASSERT_TRUE(session.EnterFolder(QStringLiteral("pub")));
    ASSERT_TRUE(session.StoreFile(upload, QStringLiteral("first.jpg"))) << session.errorText().toStdString();
    ASSERT_TRUE(session.StoreFile(upload, QStringLiteral("second one.jpg")))
        << session.errorText().toStdString();
    ASSERT_TRUE(session.CreateFolder(QStringLiteral("album"))) << session.errorText().toStdString();

    ASSERT_TRUE(session.ListFolder().has_value()) << session.errorText().toStdString();
    // Names are sorted because the listing's order is up to the server. Every entry, the folder
    // included, must carry a parsed time.
    QStringList names;
    for (const TFTPListEntry& entry : session.ListingEntries()) {
        names << entry.Name;
        EXPECT_FALSE(entry.Modified.isNull()) << entry.RawLine.toStdString();
        if (entry.Kind == TFTPEntryKind::File) {
            EXPECT_EQ(entry.Size, photo.size()) << entry.RawLine.toStdString();
        }
    }
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("album"), QStringLiteral("first.jpg"),
                                  QStringLiteral("second one.jpg")}));

    // The local copy keeps the name with the space.
    const QString fetched = local.filePath(QStringLiteral("second one.jpg"));
    ASSERT_TRUE(session.FetchFile(QStringLiteral("second one.jpg"), fetched, false))
        << session.errorText().toStdString();
    EXPECT_EQ(readFile(fetched), photo);
    ASSERT_TRUE(session.RemoveFile(QStringLiteral("first.jpg"))) << session.errorText().toStdString();
    ASSERT_TRUE(session.ListFolder().has_value());
    // After the removal only second one.jpg and album remain.
    EXPECT_EQ(session.ListingEntries().size(), 2);
    ASSERT_TRUE(session.LeaveFolder());
    EXPECT_EQ(session.CurrentFolder(), QStringLiteral("/"));
}

}  // namespace
