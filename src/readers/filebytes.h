#pragma once

#include <QByteArray>
#include <QImage>

// Reading a file's bytes without ever reaching past them: a value that lies (in part) beyond the end
// of data reads as 0, so a short file gives blank pixels where it stops.

quint8 byteAt(const QByteArray& data, qint64 offset);
quint16 littleEndian16At(const QByteArray& data, qint64 offset);
quint32 littleEndian32At(const QByteArray& data, qint64 offset);
quint16 bigEndian16At(const QByteArray& data, qint64 offset);
quint32 bigEndian32At(const QByteArray& data, qint64 offset);

// A picture of width by height with every pixel 0, ARGB32 with alpha, else RGB32, for a decoder to
// fill. Null when a side is not positive or the picture would take more memory than Qt's image reader
// allows a file.
QImage blankCanvas(int width, int height, bool alpha);
