#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The small symbols that sit above or beside the word on a button's pictures.
enum class ButtonSymbol {
    None,
    CheckAll,
    UncheckAll,
    SwitchSelected,
    Convert,
    Print,
    About,
    Exit,
    Help,
    OpenFolder,
    DownloadSettings,
    UploadSettings,
    ResetSettings,
    Connect,
    Disconnect,
    Ok,
    Cancel,
    CreateFolder,
    Image,
    Sound,
};

// Draws symbol as line art in ink, scaled into box (drawn on a 24 x 24 grid).
void paintButtonSymbol(QPainter& painter, ButtonSymbol symbol, const QRectF& box, const QColor& ink);
