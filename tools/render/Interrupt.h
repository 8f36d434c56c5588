#pragma once

// Stopping a render cleanly on SIGINT or SIGTERM: the first signal asks the
// running render to stop after its current block, so the program can remove
// its temporary files and folders and then end by that signal; a second one
// ends the program at once.
namespace render
{
void installInterruptHandlers();

// True once a signal asked the program to stop.
bool interruptRequested() noexcept;

// Ends the program by the signal that interrupted it (after the clean-up),
// as a shell expects of an interrupted program. Returns when there was none.
void endByInterruptSignal();
} // namespace render
