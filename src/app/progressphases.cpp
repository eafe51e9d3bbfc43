/*
 * Moves a progress job through its three phases as the window's timer ticks, the user cancels, and
 * the worker reports that it has ended.
 */
#include "app/progressphases.h"

ProgressPhases::Tick ProgressPhases::tick() {
    switch (m_phase) {
        case Phase::Ended:
            return Tick::Close;
        case Phase::NotStarted:
            // A cancel before the start ends the job without any worker, and Close comes on the
            // following tick.
            if (m_cancelled) {
                m_phase = Phase::Ended;
                return Tick::Wait;
            }
            m_phase = Phase::Running;
            m_workerStarted = true;
            return Tick::StartWorker;
        case Phase::Running:
            break;
    }
    return Tick::Wait;
}

void ProgressPhases::workerEnded() {
    m_phase = Phase::Ended;
}

bool ProgressPhases::cancel() {
    const bool first = !m_cancelled;
    m_cancelled = true;
    // Only the first cancel made while the job is Running asks the worker to stop; before the
    // start, the flag alone keeps the worker from starting.
    return first && m_phase == Phase::Running;
}
