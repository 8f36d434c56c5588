#pragma once

#include <juce_core/juce_core.h>

// Reading the files the renderer is pointed at (MIDI files, preset files, the
// user's preset folder) safely: only regular files, only up to a size limit,
// and never blocking on a FIFO or reading a device that never ends.
namespace render
{
// The largest MIDI file read: far above any real song (a dense hour is a few MB).
inline constexpr juce::int64 kMaxMidiFileBytes = 16 << 20;

// Reads the whole of a regular file of at most maxBytes into data. Returns an
// empty string on success, otherwise a one-line reason that starts with
// "cannot read <what> '<path>'".
juce::String readRegularFile (const juce::File& file, juce::int64 maxBytes,
                              const juce::String& what, juce::MemoryBlock& data);

// What is at path without following a final link: nothing, a regular file, or
// something else (a folder, a device, a FIFO, a socket, or a link to any).
enum class PathKind
{
    missing,
    regularFile,
    other
};
PathKind pathKind (const juce::File& file, bool followLinks);
} // namespace render
