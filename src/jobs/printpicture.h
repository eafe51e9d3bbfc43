#pragma once

#include <QByteArray>
#include <QSize>

// What a printer gets of an image: its pixels as 32-bit rows, top row first, each pixel the bytes
// blue, green, red and one unused (Qt's RGB32 in memory). Plain bytes, so that the processes that make
// pictures need no graphics library of Qt.
struct PrintPicture {
    QSize size;
    QByteArray rows;  // size.width() * 4 bytes a row

    bool isNull() const { return size.isEmpty(); }
    friend bool operator==(const PrintPicture&, const PrintPicture&) = default;
};
