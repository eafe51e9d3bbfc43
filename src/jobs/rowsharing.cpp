/*
 * Splits a pass over a picture's rows into consecutive pieces run side by side on jthreads, with
 * the calling thread taking the first piece.
 */
#include "jobs/rowsharing.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

int rowThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void shareRows(int count, std::int64_t amount, int threads, const std::function<void(int, int)>& work) {
    // The piece count is capped by the row count: 10 rows with 4 threads give 4 pieces, and bound
    // gives 0, 2, 5, 7, 10.
    const int parts = amount >= kSplitWork ? std::clamp(threads, 1, std::max(count, 1)) : 1;
    const auto bound = [&](int p) { return int(std::int64_t(count) * p / parts); };
    std::vector<std::jthread> helpers;
    for (int p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(work, bound(p), bound(p + 1));
        } catch (const std::system_error&) {
            work(bound(p), bound(p + 1));  // no thread to be had: this one does that piece too
        }
    }
    // The helpers vector's destruction joins every jthread, so the function returns only when all
    // pieces are done.
    work(0, bound(1));
}
