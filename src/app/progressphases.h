#pragma once

// The life of a progress window's job, driven by the window's timer: the worker is started on the
// first tick, and the window closes on the first tick after the worker has ended.
//
// A cancel before the first tick means the job is never started: the next tick goes straight to
// the end, so the window closes one tick later, and nothing is written or touched.
class ProgressPhases {
public:
    enum class Phase { NotStarted, Running, Ended };
    enum class Tick { Wait, StartWorker, Close };

    Tick tick();
    void workerEnded();
    // The user's cancel; true when a running worker has to be asked to stop. Cancelling again, or
    // after the worker has ended, changes nothing.
    bool cancel();

    Phase phase() const { return m_phase; }
    bool workerStarted() const { return m_workerStarted; }

private:
    Phase m_phase = Phase::NotStarted;
    bool m_cancelled = false;
    bool m_workerStarted = false;
};
