#pragma once

#include "ftp/ftperror.h"

#include <QDeadlineTimer>

#include <functional>

using TFTPCancelCheck = std::function<bool()>;

// One bounded wait: blocking socket calls run in short slices so that the cancel check is
// polled between them and the limit is kept.
class TFTPWait {
public:
    TFTPWait(int limitMs, const TFTPCancelCheck& cancel);

    int nextSliceMs() const;
    bool expired() const { return m_deadline.hasExpired(); }
    bool cancelled() const { return m_cancel && m_cancel(); }
    // Starts the limit again, for waits that are idle limits rather than totals.
    void restart() { m_deadline.setRemainingTime(m_limitMs); }
    // The failure of this wait running out, with its limit.
    TFTPError timedOut(const QString& text) const { return {TFTPError::Kind::Timeout, text, m_limitMs}; }

private:
    static constexpr int kSliceMs = 50;

    int m_limitMs;
    QDeadlineTimer m_deadline;
    const TFTPCancelCheck& m_cancel;
};
