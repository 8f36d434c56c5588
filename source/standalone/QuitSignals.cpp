#include "standalone/QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace
{
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The handler's only state: where to write. Set before the handlers are
// installed and cleared after they are removed.
volatile std::sig_atomic_t gWriteEnd = -1;

struct sigaction gPrevious[std::size (kSignals)];
} // namespace

void QuitSignals::handleSignal (int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = (unsigned char) signalNumber;

    if (gWriteEnd >= 0)
    {
        // A full pipe already holds a request; nothing else can be done here.
        const auto written = ::write (gWriteEnd, &byte, 1);
        (void) written;
    }

    errno = savedErrno;
}

QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
    int ends[2];

    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];
    gWriteEnd = writeEnd;

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });

    struct sigaction action
    {
    };
    action.sa_handler = &QuitSignals::handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (size_t i = 0; i < std::size (kSignals); ++i)
        ::sigaction (kSignals[i], &action, &gPrevious[i]);
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;

    for (size_t i = 0; i < std::size (kSignals); ++i)
        ::sigaction (kSignals[i], &gPrevious[i], nullptr);

    gWriteEnd = -1;
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

void QuitSignals::drain()
{
    unsigned char bytes[64];
    bool any = false;

    while (::read (readEnd, bytes, sizeof (bytes)) > 0)
        any = true;

    if (any && onQuitRequest)
        onQuitRequest();
}

#else

// Elsewhere the platform's own session messages reach systemRequestedQuit.
void QuitSignals::handleSignal (int) {}
QuitSignals::QuitSignals (std::function<void()> callback)
    : onQuitRequest (std::move (callback))
{
}
QuitSignals::~QuitSignals() = default;
void QuitSignals::drain() {}

#endif
