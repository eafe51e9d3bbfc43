#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The picture of a file as the reference decoder (ImageMagick) reads it: 8 bits a channel, red,
// green, blue, alpha, top row first. reading goes before the output, to say how to read the source.
// Empty, with error set, when the decoder fails.
QByteArray referenceRgba(const QString& path, const QStringList& reading = {}, QString* error = nullptr);

// Where got and want (both as referenceRgba gives them) first differ by more than tolerance in a
// channel, in words; empty when they do not. With alpha, alpha counts and the colour of a pixel clear
// in both does not; without, only colour counts.
QString firstDifference(const QByteArray& got, const QByteArray& want, int tolerance, bool alpha = true);
