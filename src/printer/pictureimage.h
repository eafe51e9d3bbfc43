#pragma once

#include "jobs/printpicture.h"

#include <QImage>

// A picture as Qt draws it, sharing the picture's bytes: valid while the picture lives.
inline QImage imageOf(const PrintPicture& picture) {
    return QImage(reinterpret_cast<const uchar*>(picture.rows.constData()), picture.size.width(),
                  picture.size.height(), qsizetype(picture.size.width()) * 4, QImage::Format_RGB32);
}
