/*
 * Checks a PCX header's manufacturer, bits-per-pixel and plane-count bytes for one bit a pixel in
 * two to four planes.
 */
#include "jobs/pcxplanes.h"

bool pcxHasBitPlanes(const QByteArray& head) {
    constexpr char kManufacturer = 0x0A;
    constexpr int kBitsAt = 3;
    constexpr int kPlanesAt = 65;
    if (head.size() < kPcxHeaderSize || head[0] != kManufacturer || head[kBitsAt] != 1)
        return false;
    return head[kPlanesAt] >= 2 && head[kPlanesAt] <= 4;
}
