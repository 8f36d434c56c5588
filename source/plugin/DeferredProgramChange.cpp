/*
 * One atomic slot holds the waiting program: request fills it and restarts the timer, and
 * whichever of timerCallback or a direct applyNow empties it first runs the callback.
 */
#include "plugin/DeferredProgramChange.h"

#include <utility>

DeferredProgramChange::DeferredProgramChange (std::function<void (int)> applyProgram)
    : apply (std::move (applyProgram))
{
}

DeferredProgramChange::~DeferredProgramChange()
{
    stopTimer();
}

void DeferredProgramChange::request (int program)
{
    waiting.store (program);
    startTimer (kDelayMs);
}

void DeferredProgramChange::cancel()
{
    // The timer keeps running; when it fires, applyNow finds -1 and does nothing.
    waiting.store (-1);
}

void DeferredProgramChange::applyNow()
{
    // Exactly one caller takes a waiting program, whichever thread comes first.
    const int program = waiting.exchange (-1);

    if (program >= 0)
        apply (program);
}

void DeferredProgramChange::timerCallback()
{
    stopTimer();
    applyNow();
}
