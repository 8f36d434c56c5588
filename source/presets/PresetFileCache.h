#pragma once

#include "presets/UserPresetFormat.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace presets
{
// Remembers what the user preset reader made of each file of the preset
// folder, so that listing a folder of thousands of presets again reads only
// the files that changed since. A file counts as unchanged while the file
// system reports the same device, inode, size, modification time and status
// change time as before it was read. The change time cannot be set by any
// program, so copying over a file and restoring its modification time still
// shows. A file whose times lay less than kSettleSeconds before it was read
// is not remembered: file system clocks tick coarsely (milliseconds on Linux,
// seconds or two on some file systems), and a file written again within the
// same tick would look the same.
class PresetFileCache
{
public:
    static constexpr std::int64_t kSettleSeconds = 2;

    struct ListedFile
    {
        juce::File file;
        // What readTextFileLines and parseUserPresetLines give for the file:
        // false when either refuses it, otherwise true with its assignments.
        bool accepted = false;
        ParameterValues values;
    };

    // The folder's entries that juce::File::findChildFiles (findFiles, not
    // recursive, "*" + kUserPresetExtension, following links) lists, in the
    // order it lists them, each with what the reader gives for it. One look at
    // each entry, through the folder's own handle, serves the listing and the
    // check whether the file changed. What is remembered of files that are no
    // longer there, or of another folder, is forgotten.
    std::vector<ListedFile> readFolder (const juce::File& folder);

    // How many files readFolder has opened and parsed since construction (the
    // others were answered from what it remembered).
    int filesParsed() const noexcept { return parsed; }

    // What the file system reports of a file that changes whenever its
    // content may have.
    struct Stamp
    {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0, modifiedNanos = 0;
        std::int64_t changedSeconds = 0, changedNanos = 0;

        bool operator== (const Stamp& other) const noexcept;
    };

    // The stamp of whatever the path names (a file or a folder, links
    // followed), or false when nothing can be looked at there.
    static bool stampOf (const juce::File& file, Stamp& stamp);

    // Whether a stamp taken at `now` (seconds since 1970) can be trusted to
    // change with the next change: its times lie more than kSettleSeconds
    // before now.
    static bool isSettled (const Stamp& stamp, std::int64_t now) noexcept;

private:
    struct Entry
    {
        Stamp stamp;
        bool accepted = false;
        ParameterValues values;
        std::uint32_t pass = 0;
    };

    // Reads the file named `name` (as the folder lists it) unless it is
    // remembered with the same stamp. stamped is false for anything that is
    // not a regular file, which is then never remembered.
    bool read (const std::string& name, const juce::File& file, bool stamped, const Stamp& stamp,
               std::int64_t now, ParameterValues& values);

    juce::String folderPath;
    std::unordered_map<std::string, Entry> entries;
    std::uint32_t pass = 1;
    int parsed = 0;
};
} // namespace presets
