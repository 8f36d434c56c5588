#include "presets/PresetFileCache.h"

#include "presets/TextFiles.h"

#include <algorithm>
#include <ctime>

#if !JUCE_WINDOWS
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#endif

namespace presets
{
namespace
{
#if !JUCE_WINDOWS
PresetFileCache::Stamp stampFromInfo (const struct stat& info)
{
    PresetFileCache::Stamp stamp;
    stamp.device = (std::uint64_t) info.st_dev;
    stamp.inode = (std::uint64_t) info.st_ino;
    stamp.size = (std::int64_t) info.st_size;
    stamp.modifiedSeconds = (std::int64_t) info.st_mtim.tv_sec;
    stamp.modifiedNanos = (std::int64_t) info.st_mtim.tv_nsec;
    stamp.changedSeconds = (std::int64_t) info.st_ctim.tv_sec;
    stamp.changedNanos = (std::int64_t) info.st_ctim.tv_nsec;
    return stamp;
}
#endif
} // namespace

bool PresetFileCache::Stamp::operator== (const Stamp& other) const noexcept
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanos == other.modifiedNanos &&
           changedSeconds == other.changedSeconds && changedNanos == other.changedNanos;
}

bool PresetFileCache::stampOf (const juce::File& file, Stamp& stamp)
{
#if JUCE_WINDOWS
    if (!file.exists())
        return false;

    stamp = Stamp {};
    stamp.size = file.getSize();
    const auto modified = file.getLastModificationTime().toMilliseconds();
    stamp.modifiedSeconds = modified / 1000;
    stamp.modifiedNanos = (modified % 1000) * 1000000;
    return true;
#else
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    stamp = stampFromInfo (info);
    return true;
#endif
}

bool PresetFileCache::isSettled (const Stamp& stamp, std::int64_t now) noexcept
{
    return std::max (stamp.modifiedSeconds, stamp.changedSeconds) + kSettleSeconds < now;
}

std::vector<PresetFileCache::ListedFile> PresetFileCache::readFolder (const juce::File& folder)
{
    std::vector<ListedFile> listed;
    const auto pattern = juce::String ("*") + kUserPresetExtension;

    if (folder.getFullPathName() != folderPath)
    {
        entries.clear();
        folderPath = folder.getFullPathName();
    }

    // The clock is read before any file is looked at: a write after this
    // moment gets a later time than any stamp taken now that counts as
    // settled.
    const auto now = (std::int64_t) std::time (nullptr);

#if JUCE_WINDOWS
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, pattern,
                                                   juce::File::FollowSymlinks::yes))
    {
        ListedFile entry;
        entry.file = file;
        entry.accepted =
            read (file.getFileName().toStdString(), file, false, Stamp {}, now, entry.values);
        listed.push_back (std::move (entry));
    }
#else
    // What JUCE's directory iterator does on this system: every name the
    // wildcard matches regardless of case, names of dots alone aside, and
    // every entry that is not a folder once links are followed (a broken link
    // too, which the reader then finds missing).
    if (DIR* const dir = ::opendir (folderPath.toRawUTF8()))
    {
        const auto prefix = juce::File::addTrailingSeparator (folderPath);
        const auto wildcard = pattern.toStdString();

        while (const auto* entry = ::readdir (dir))
        {
            const std::string name (entry->d_name);

            if (::fnmatch (wildcard.c_str(), name.c_str(), FNM_CASEFOLD) != 0 ||
                name.find_first_not_of ('.') == std::string::npos)
                continue;

            struct stat info;
            const bool statOk = ::fstatat (::dirfd (dir), name.c_str(), &info, 0) == 0;

            if (statOk && S_ISDIR (info.st_mode))
                continue;

            ListedFile file;
            file.file = juce::File::createFileWithoutCheckingPath (
                prefix + juce::String (juce::CharPointer_UTF8 (name.c_str())));
            const bool stamped = statOk && S_ISREG (info.st_mode);
            file.accepted = read (name, file.file, stamped,
                                  stamped ? stampFromInfo (info) : Stamp {}, now, file.values);
            listed.push_back (std::move (file));
        }

        ::closedir (dir);
    }
#endif

    // Files no longer listed are forgotten.
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (it->second.pass != pass)
            it = entries.erase (it);
        else
            ++it;
    }

    ++pass;
    return listed;
}

bool PresetFileCache::read (const std::string& name, const juce::File& file, bool stamped,
                            const Stamp& stamp, std::int64_t now, ParameterValues& values)
{
    if (stamped)
    {
        const auto found = entries.find (name);

        if (found != entries.end() && found->second.stamp == stamp)
        {
            found->second.pass = pass;
            values = found->second.values;
            return found->second.accepted;
        }
    }

    // The stamp was taken before reading: a change while the file is read
    // leaves a newer stamp on the disk than the one remembered, so the next
    // listing reads it again.
    ++parsed;
    juce::StringArray lines;
    values.clear();
    const bool accepted = readTextFileLines (file, lines) && parseUserPresetLines (lines, values);

    if (stamped && isSettled (stamp, now))
        entries[name] = Entry { stamp, accepted, values, pass };
    else
        entries.erase (name);

    return accepted;
}
} // namespace presets
