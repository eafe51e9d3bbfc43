#pragma once

#include <cstddef>
#include <cstdint>

// PNG row filter types.
enum class PngFilter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Writes the row filtered into out: the filter type byte, then size bytes. previous is the row above
// as stored (all zeros above the first row); pixelBytes is the distance to the byte on the left.
// With adaptive, the filter whose output has the smallest sum of magnitudes (each byte taken as signed)
// is used, the lowest type on a tie; without, filter None.
void filterPngRow(const uint8_t* row, const uint8_t* previous, size_t size, size_t pixelBytes, bool adaptive,
                  uint8_t* out);
