#pragma once

#include <functional>

// Turns SIGTERM, SIGINT and SIGHUP into a call on the message thread, so that
// the application can save and quit cleanly instead of dying with unsaved
// settings. The signal handler only writes a byte into a pipe; the message
// loop watches the pipe's other end and calls onQuitRequest.
//
// One instance at a time; it restores the previous handlers when it goes.
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuitRequest);
    ~QuitSignals();

    bool isActive() const { return readEnd >= 0; }

private:
    static void handleSignal (int);
    void drain();

    std::function<void()> onQuitRequest;
    int readEnd = -1;
    int writeEnd = -1;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;
};
