#pragma once

#include <QtGlobal>

// The position of a 0 to 100 progress bar for done of total bytes: rounded to the nearest whole
// number, halves to even, held within 0 and 100; 0 when total is 0.
int progressPercent(qint64 done, qint64 total);
