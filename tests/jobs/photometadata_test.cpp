// What a converted photo keeps of what its camera recorded: the camera, the date and the place where
// the format stores them, the orientation only as upright; with "Remove location and camera data" none
// of it, the colour profile kept either way.
#include "jobs/freeimagelibrary.h"
#include "jobs/imageprep.h"
#include "jobs/outputformats.h"
#include "jobs/photometadata.h"
#include "support/convjobfixture.h"
#include "support/samplefiles.h"
#include "support/toolprocess.h"

#include <QDir>
#include <QtEndian>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// exiftool's reading of every file of folder, tags named "group:name" by the place they were found.
QList<QJsonObject> tagsOfFiles(const QString& folder) {
    QByteArray json;
    QString error;
    EXPECT_TRUE(runTool("/usr/bin/exiftool", {"-j", "-G1", "-a", "-n", folder}, &json, &error))
        << error.toStdString();
    QList<QJsonObject> files;
    for (const QJsonValue& file : QJsonDocument::fromJson(json).array())
        files << file.toObject();
    return files;
}

QStringList photoTagsIn(const QJsonObject& tags) {
    QStringList found;
    for (const QString& key : tags.keys()) {
        if (key.startsWith(QLatin1String("ExifIFD:")) || key.startsWith(QLatin1String("GPS:")) ||
            key.startsWith(QLatin1String("XMP")) || key.startsWith(QLatin1String("IPTC:")) ||
            key == QLatin1String("IFD0:Make") || key == QLatin1String("IFD0:Model"))
            found << key;
    }
    return found;
}

bool hasProfile(const QJsonObject& tags) {
    for (const QString& key : tags.keys()) {
        if (key.startsWith(QLatin1String("ICC")))
            return true;
    }
    return false;
}

// The mean colour of the upper and the lower half of the picture, as ImageMagick reads the file.
QByteArray halvesOf(const QString& file) {
    QByteArray rgb;
    QString error;
    EXPECT_TRUE(runTool("/usr/bin/convert", {file, "-scale", "1x2!", "-depth", "8", "rgb:-"}, &rgb, &error))
        << error.toStdString();
    return rgb;
}

void expectUpright(const QJsonObject& tags, QSize size) {
    EXPECT_EQ(tags.value(QStringLiteral("Composite:ImageSize")).toString(),
              QStringLiteral("%1 %2").arg(size.width()).arg(size.height()));
    const QJsonValue orientation = tags.value(QStringLiteral("IFD0:Orientation"));
    EXPECT_TRUE(orientation.isUndefined() || orientation.toInt() == 1) << orientation.toInt();
    const QByteArray halves = halvesOf(tags.value(QStringLiteral("SourceFile")).toString());
    ASSERT_EQ(halves.size(), 6);
    EXPECT_GT(quint8(halves[0]), 180);  // red on top
    EXPECT_LT(quint8(halves[2]), 80);
    EXPECT_GT(quint8(halves[5]), 180);  // blue below
}

class PhotoMetadata : public ConvJobTest {
protected:
    void writePhotos() {
        QString error;
        for (const char* order : {"MM", "II"}) {
            const QString name = order == QByteArray("MM") ? "big_endian.jpg" : "little_endian.jpg";
            ASSERT_TRUE(writeCameraPhoto(images, path(name), order, &error)) << error.toStdString();
        }
    }
};

TEST_F(PhotoMetadata, KeptUprightOrRemovedInEveryRowAndPath) {
    writePhotos();
    listRoot();
    host.options.programFolder = VANTORIX_PROGRAM_DIR "/";  // the AVIF writer lives in the reader module
    host.options.widthText = QStringLiteral("32");
    host.options.heightText = QStringLiteral("32");
    const struct {
        int formatIndex;
        const char* name;
        bool storesIptc;
    } rows[] = {
        {3, "JPEG", true}, {12, "TIFF", false}, {8, "PNG", false}, {14, "WebP", false}, {15, "AVIF", false}};
    for (const auto& row : rows) {
        for (const bool keepSize : {true, false}) {
            for (const int jobs : {1, 2}) {
                for (const bool strip : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1, %2, %3 job(s), %4")
                                     .arg(QLatin1String(row.name), keepSize ? "sizes kept" : "in a box")
                                     .arg(jobs)
                                     .arg(strip ? "removed" : "kept")
                                     .toStdString());
                    host.options.formatIndex = row.formatIndex;
                    host.options.keepSize = keepSize;
                    host.options.stripMetadata = strip;
                    ASSERT_EQ(runWithJobs(jobs).filesFailed, 0);
                    const QList<QJsonObject> files = tagsOfFiles(path(QStringLiteral("Converted")));
                    ASSERT_EQ(files.size(), 2);
                    for (const QJsonObject& tags : files) {
                        SCOPED_TRACE(tags.value(QStringLiteral("SourceFile")).toString().toStdString());
                        expectUpright(tags, keepSize ? QSize(64, 40) : QSize(32, 20));
                        EXPECT_TRUE(hasProfile(tags));
                        if (strip) {
                            EXPECT_EQ(photoTagsIn(tags), QStringList());
                            continue;
                        }
                        EXPECT_EQ(tags.value(QStringLiteral("XMP-dc:Creator")).toString(),
                                  QStringLiteral("Jo Doe"));
                        EXPECT_EQ(tags.contains(QStringLiteral("IPTC:Keywords")), row.storesIptc);
                        EXPECT_EQ(tags.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Acme"));
                        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                                  QStringLiteral("2024:05:06 07:08:09"));
                        EXPECT_NEAR(tags.value(QStringLiteral("GPS:GPSLatitude")).toDouble(), 48.123456, 1e-6);
                    }
                    QDir(path(QStringLiteral("Converted"))).removeRecursively();
                }
            }
        }
    }
}

// The single TIFF gathers the photos' pages without anything the camera recorded.
TEST_F(PhotoMetadata, TheSingleTiffCarriesNoneWhenRemoved) {
    writePhotos();
    listRoot();
    host.options.formatIndex = kTiffFormatIndex;
    host.options.singleTiff = true;
    host.options.stripMetadata = true;
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        ASSERT_EQ(runWithJobs(jobs).filesFailed, 0);
        const QList<QJsonObject> files = tagsOfFiles(path(QStringLiteral("Converted")));
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(photoTagsIn(files.first()), QStringList());
        EXPECT_TRUE(hasProfile(files.first()));
        QDir(path(QStringLiteral("Converted"))).removeRecursively();
    }
}

// The data of a WebP file's EXIF chunk, read straight from its RIFF chunks; empty when it has none.
QByteArray webpExifChunk(const QString& path) {
    QFile file(path);
    const QByteArray webp = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (qsizetype at = 12; at + 8 <= webp.size();) {
        const qsizetype size = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        if (webp.mid(at, 4) == "EXIF")
            return webp.mid(at + 8, size);
        at += 8 + size + size % 2;
    }
    return {};
}

QByteArray exifBlockOf(const QString& path) {
    QByteArray block;
    QString error;
    EXPECT_TRUE(runTool("/usr/bin/exiftool", {"-b", "-EXIF", path}, &block, &error)) << error.toStdString();
    return block;
}

// The EXIF chunk of a WebP holds the TIFF structure, header first, byte for byte what a JPEG written
// from the same photo carries, and validates.
// The chunk is written as the container wants it, and read back whole for the next conversion.
TEST_F(PhotoMetadata, WebPStoresTheTiffStructureOfItsExif) {
    const std::unique_ptr<FreeImageLibrary> library = FreeImageLibrary::bind(FreeImageLibrary::defaultCandidates({}));
    ASSERT_TRUE(library);
    writePhotos();
    listRoot();
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        host.options.formatIndex = 3;
        ASSERT_EQ(runWithJobs(jobs).filesFailed, 0);
        host.options.formatIndex = 14;
        ASSERT_EQ(runWithJobs(jobs).filesFailed, 0);
        for (const QString name : {"big_endian", "little_endian"}) {
            const QString out = path("Converted/" + name + ".%1");
            const QByteArray chunk = webpExifChunk(out.arg("WEBP"));
            EXPECT_TRUE(chunk.startsWith(name == "big_endian" ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4)))
                << name.toStdString() << ": " << chunk.left(8).toHex().toStdString();
            EXPECT_EQ(chunk, exifBlockOf(out.arg("JPG"))) << name.toStdString();
            QByteArray warnings;
            QString error;
            runTool("/usr/bin/exiftool", {"-validate", "-warning", "-a", out.arg("WEBP")}, &warnings, &error);
            EXPECT_FALSE(warnings.contains("EXIF header")) << warnings.toStdString();
            EXPECT_TRUE(warnings.contains("Validate                        : OK")) << warnings.toStdString();
            const FiBitmap read = loadFile(library->api(), FIF_WEBP, QFile::encodeName(out.arg("WEBP")), 0);
            ASSERT_TRUE(read);
            EXPECT_EQ(exifOf(library->api(), read.get()), chunk) << name.toStdString();
        }
        QDir(path("Converted")).removeRecursively();
    }
}

}  // namespace
