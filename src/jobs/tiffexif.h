#pragma once

#include <QByteArray>

// A TIFF file as the library's writer gives it, with what a camera recorded added from an EXIF block
// (the TIFF structure after "Exif\0\0"): its camera, date and description tags join the file's first
// directory, and its EXIF and GPS directories are copied in after the file's data, in the file's byte
// order. The writer stores none of these itself. The file as it was when the block does not hold
// together or has nothing to add; the orientation and every tag of the picture's layout stay the file's.
QByteArray withTiffExif(const QByteArray& tiff, const QByteArray& exif);
