#pragma once

#include <juce_core/juce_core.h>

// Reading and writing the data folder's small text files (user presets and
// favourites), and reading the numbers in them, safely against whatever a
// user, another program or a failing disk leaves there.
namespace presets
{
// The largest preset or favourites file that is read. The program writes
// preset files of about 1.5 KB and favourites files of a few KB; a larger
// file is not one of them, and reading it whole could cost seconds and its
// size in memory.
inline constexpr juce::int64 kMaxTextFileBytes = 1 << 20;

enum class TextFileStatus
{
    read,      // the file's lines were appended
    missing,   // there is nothing under that name
    unreadable // something is there but was not read (the problem says why)
};

// Appends the lines of a regular file of at most kMaxTextFileBytes, decoded as
// juce::File::readLines decodes them. Tells a missing file from one that is
// there and was not read: a folder, a FIFO or a device (which could block or
// never end), a file that cannot be opened, or a larger file. A file that was
// not read must not be replaced by what the program knows of it.
TextFileStatus readTextFile (const juce::File& file, juce::StringArray& lines,
                             juce::String& problem);

// Appends the lines of a regular file of at most kMaxTextFileBytes, decoded as
// juce::File::readLines decodes them, and returns true. Returns false and
// appends nothing for anything else: a missing file, a folder, a FIFO or a
// device (which could block or never end), a file that cannot be opened, or a
// larger file.
bool readTextFileLines (const juce::File& file, juce::StringArray& lines);

// Replaces the whole file with the text (UTF-8 without byte-order mark, every
// lone "\n" written as CR LF), through a temporary file moved over the target,
// as juce::File::replaceWithText does. Unlike it, this checks that every byte
// reached the temporary file before the move, so a full disk or a file-size
// limit leaves the old file as it was; and a target that is a folder, or a
// temporary file that cannot be created, is a plain failure rather than a
// JUCE assertion.
bool replaceTextFile (const juce::File& file, const juce::String& text);

// Reads a leading decimal integer exactly as juce::String::getIntValue does
// (leading white space, an optional '-', then digits; 0 when there are none;
// more digits than fit wrap around modulo 2^32), but defined for every text:
// the framework's version overflows a signed int when it negates the value of
// "-2147483648" or of any text that wraps to it.
int readLeadingInt (const juce::String& text) noexcept;
} // namespace presets
