#include "app/progresspercent.h"

#include <algorithm>

int progressPercent(qint64 done, qint64 total) {
    if (total <= 0 || done <= 0)
        return 0;
    // Whole numbers throughout, so that no size a file can have loses precision.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(done) * 100;
    const auto whole = static_cast<unsigned __int128>(total);
    unsigned __int128 quotient = scaled / whole;
    const unsigned __int128 twiceRemainder = (scaled % whole) * 2;
    if (twiceRemainder > whole || (twiceRemainder == whole && quotient % 2 == 1))
        ++quotient;
    return int(std::min<unsigned __int128>(quotient, 100));
}
