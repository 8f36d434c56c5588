/*
 * Records SIGINT or SIGTERM in a flag for running code to poll, then lets the process end by that
 * same signal.
 */
#include "Interrupt.h"

#include <csignal>

namespace render
{
namespace
{
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void onInterrupt (int signalNumber)
{
    interruptSignal = signalNumber;
    // The next one ends the program at once.
    std::signal (signalNumber, SIG_DFL);
}
} // namespace

void installInterruptHandlers()
{
    std::signal (SIGINT, onInterrupt);
    std::signal (SIGTERM, onInterrupt);
}

bool interruptRequested() noexcept
{
    return interruptSignal != 0;
}

void endByInterruptSignal()
{
    const int signalNumber = interruptSignal;

    if (signalNumber == 0)
        return;

    // With the default action in place, raise ends the process instead of calling onInterrupt.
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}
} // namespace render
