#pragma once

#include <cstdint>
#include <functional>

// A pass over the rows of a picture with less work than this (in byte operations: a resize's
// multiply-adds, a PNG filter's bytes tried) is not worth a thread. Below it lie the resizes and PNGs of
// photos of a few megapixels, which a batch converts side by side in its helpers anyway and where a
// thread of their own only adds its start and the competition for a core.
inline constexpr std::int64_t kSplitWork = std::int64_t(1) << 25;

// How many threads a pass over one picture may use: the machine's hardware threads, 1 to 4.
int rowThreads();

// Runs work(begin, end) over the rows [0, count): in one piece on the calling thread when the pass's
// `amount` of work is below kSplitWork, else in up to `threads` consecutive pieces side by side, the first
// on the calling thread. Returns when every piece is done. The work must give each row the same bytes
// whichever piece holds it.
void shareRows(int count, std::int64_t amount, int threads, const std::function<void(int, int)>& work);
