/*
 * Hands out wait slices capped at kSliceMs and clipped to the time left, so a slice is zero once
 * the wait has expired.
 */
#include "ftp/ftpwait.h"

#include <algorithm>

TFTPWait::TFTPWait(int limitMs, const TFTPCancelCheck& cancel)
    : m_limitMs(limitMs), m_deadline(limitMs), m_cancel(cancel) {}

int TFTPWait::nextSliceMs() const {
    return int(std::clamp<qint64>(m_deadline.remainingTime(), 0, kSliceMs));
}
