#pragma once

#include <cstdint>
#include <functional>

// A pass over the rows of a picture with fewer results (pixels) than this is not worth a thread.
inline constexpr std::int64_t kSplitPixels = std::int64_t(1) << 20;

// How many threads a pass over one picture may use: the machine's hardware threads, 1 to 4.
int rowThreads();

// Runs work(begin, end) over the rows [0, count): in one piece on the calling thread when the pass has
// fewer than kSplitPixels results, else in up to `threads` consecutive pieces side by side, the first
// on the calling thread. Returns when every piece is done. The work must give each row the same bytes
// whichever piece holds it.
void shareRows(int count, std::int64_t results, int threads, const std::function<void(int, int)>& work);
