#pragma once

#include <juce_core/juce_core.h>

// The file operations behind the standalone's settings file, so that a good
// file is never lost:
// - write() puts the new text in a temporary file beside the target, flushes
//   it to the disk, checks its size and that it reads back and parses, keeps
//   the current target (when it parses) as the backup and only then renames
//   the new file over the target; a current target that does not parse is
//   moved aside rather than replaced. On any failure the target is left as it
//   was.
// - moveAside() renames a target that does not parse to a dated name beside
//   it, keeping the newest three such files.
// A target path that exists but is not a regular file (a pipe, a folder, a
// device) is never read or written.
class SettingsFileWriter
{
public:
    explicit SettingsFileWriter (const juce::File& target);

    const juce::File& getTarget() const { return target; }
    // "<name>.backup" beside the target: the previous good file.
    juce::File getBackup() const;

    // Writes text as the new target. Returns "" when it is in place, else why
    // nothing changed.
    juce::String write (const juce::String& text) const;

    // Renames the target to "<name>.broken-<yyyymmdd-hhmmss>" (with "-002",
    // "-003", ... when taken) and removes all but the newest three of those.
    // Returns the new file, or a file that does not exist when the rename failed.
    juce::File moveAside() const;
    // The moved-aside files beside the target, oldest first.
    juce::Array<juce::File> findMovedAside() const;

    static constexpr int kMovedAsideKept = 3;

    // Whether text is a settings document (a JUCE properties file in XML).
    static bool parses (const juce::String& text);

    enum class Kind
    {
        missing,
        regular,
        other // exists, but not as a regular file (or cannot be looked at)
    };
    // What is at the path, links followed.
    static Kind kindOf (const juce::File& file);

    // Reads a regular file of at most kMaxBytes as UTF-8. Returns "" and sets
    // text, else why it was not read.
    static juce::String read (const juce::File& file, juce::String& text);
    static constexpr juce::int64 kMaxBytes = 64 * 1024 * 1024;

private:
    juce::File target;
};
