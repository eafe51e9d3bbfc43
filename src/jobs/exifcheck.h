#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The image library follows the directory counts and value offsets of a JPEG file's EXIF block
// without looking where the block ends: a block whose entries or values lie past its end makes it
// read the memory beyond, and crash or take whatever lies there. Such a block is left out before the
// library sees the file.

// The bytes of a JPEG file without its EXIF blocks that do not hold together; empty when every EXIF
// block holds together (or the file has none), so that the file itself can be read.
QByteArray withoutBrokenExif(const QByteArray& jpeg);

// Where the directory entries tagged tag lie in the TIFF structure of an EXIF block (the bytes after
// "Exif\0\0"), in every directory; nothing when the structure does not hold together.
std::optional<QList<qint64>> exifEntriesTagged(const QByteArray& tiffStructure, quint16 tag);
