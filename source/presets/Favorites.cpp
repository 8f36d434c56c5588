#include "presets/DataFolderLock.h"
#include "presets/PresetLibrary.h"
#include "presets/TextFiles.h"
#include "presets/UserPresetFormat.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace presets
{

// Favourites are stored by id, not by index, so they survive changes of the
// index space: "factory:<index>", "user:<preset name>", or "userfile:" and the
// preset's whole file name with '%', control characters and white space as
// %XX, byte by byte of its UTF-8 form. The last is for a name that would not
// come back the same from a line of the file (a control character such as a
// line break, white space at its end), and for files that share a name
// (extensions differing in case) but for the one the name's id goes to;
// readers that know only the first two forms skip such lines.

namespace
{
const juce::String kFactoryPrefix ("factory:");
const juce::String kUserPrefix ("user:");
const juce::String kUserFilePrefix ("userfile:");

bool contains (const std::vector<juce::String>& list, const juce::String& id)
{
    return std::find (list.begin(), list.end(), id) != list.end();
}

bool isFactoryIndex (int i)
{
    return i >= 0 && i < kNumFactoryPresets;
}

// White space as any locale may count it when a line is trimmed (the
// framework asks the C library, whose answer depends on the locale a host has
// set): a fixed set, so that a name's id is the same in every session.
bool isSpaceInAnyLocale (juce::juce_wchar c)
{
    return c <= 32 || c == 127 || c == 0x85 || c == 0xa0 || c == 0x1680 || c == 0x180e ||
           (c >= 0x2000 && c <= 0x200b) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000 || c == 0xfeff;
}

bool isEscaped (juce::juce_wchar c)
{
    return c == '%' || isSpaceInAnyLocale (c);
}

bool survivesALine (const juce::String& name)
{
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 32 || *p == 127)
            return false;

    return name.isEmpty() || !isSpaceInAnyLocale (name.getLastCharacter());
}

juce::String escapedName (const juce::String& name)
{
    juce::String text;

    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (!isEscaped (*p))
        {
            text += *p;
            continue;
        }

        char bytes[8] = {};
        juce::CharPointer_UTF8 out (bytes);
        out.write (*p);

        for (const char* b = bytes; *b != 0; ++b)
            text << "%" << juce::String::toHexString ((int) (unsigned char) *b).paddedLeft ('0', 2);
    }

    return text;
}

// The position of the first user preset of each favourite id, so that ids are
// looked up in logarithmic time instead of by going through the whole list.
std::map<juce::String, int> positionsById (const std::vector<UserPreset>& list)
{
    std::map<juce::String, int> positions;

    for (size_t i = 0; i < list.size(); ++i)
        positions.emplace (list[i].favoriteId, (int) i);

    return positions;
}
} // namespace

void PresetLibrary::assignUserFavoriteIds()
{
    const auto savedAs = [] (const UserPreset& preset)
    { return preset.file.getFileName() == preset.name + kUserPresetExtension; };

    std::set<juce::String> namesSavedAs;

    for (const auto& preset : userPresets)
        if (savedAs (preset))
            namesSavedAs.insert (preset.name);

    std::set<juce::String> namesGiven;

    for (auto& preset : userPresets)
    {
        const bool ownsTheName = savedAs (preset) || (namesSavedAs.count (preset.name) == 0 &&
                                                      namesGiven.count (preset.name) == 0);

        if (ownsTheName && survivesALine (preset.name))
        {
            preset.favoriteId = kUserPrefix + preset.name;
            namesGiven.insert (preset.name);
        }
        else
        {
            preset.favoriteId = kUserFilePrefix + escapedName (preset.file.getFileName());
        }
    }
}

TextFileStatus PresetLibrary::readFavoritesFile (std::vector<juce::String>& ids,
                                                 juce::String& problem) const
{
    ids.clear();
    juce::StringArray lines;
    const auto status = readTextFile (getFavoritesFile(), lines, problem);

    if (status != TextFileStatus::read)
        return status;

    // Duplicates are found through a hashed set: a long file must not cost a
    // comparison of every pair of lines.
    std::unordered_set<juce::String> seen;
    seen.reserve ((size_t) lines.size());
    ids.reserve ((size_t) lines.size());

    for (auto line : lines)
    {
        line = line.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        if (!line.startsWith (kFactoryPrefix) && !line.startsWith (kUserPrefix) &&
            !line.startsWith (kUserFilePrefix))
            continue;

        if (seen.insert (line).second)
            ids.push_back (line);
    }

    return status;
}

void PresetLibrary::logFavoritesProblem (const juce::String& what) const
{
    juce::Logger::writeToLog ("Velmora Synth: " + what);
}

void PresetLibrary::loadFavorites()
{
    favoritesFileProblem.clear();
    const auto file = getFavoritesFile();
    // Looked at before reading: a change while reading shows at the next refresh.
    readFavorites = stampNow (file);

    juce::String problem;

    if (readFavoritesFile (favoriteIds, problem) == TextFileStatus::unreadable)
    {
        // Whatever the file holds is the user's; rewriting it from an empty
        // list would lose it. It is kept, and no star is given or taken
        // while it cannot be read.
        favoritesFileProblem = problem;
        logFavoritesProblem ("the favourites file " + file.getFullPathName() +
                             " was not read because " + problem +
                             "; it is kept as it is, and no star can be given or taken "
                             "until it can be read");
    }
}

std::vector<juce::String> PresetLibrary::keptFavorites (const std::vector<juce::String>& ids) const
{
    std::vector<juce::String> kept;
    std::set<juce::String> seen;
    std::set<juce::String> userIds;

    for (const auto& preset : userPresets)
        userIds.insert (preset.favoriteId);

    for (const auto& id : ids)
    {
        bool keep = false;

        if (id.startsWith (kFactoryPrefix))
            keep = isFactoryIndex (readLeadingInt (id.substring (kFactoryPrefix.length())));
        else
            // Only the form this program writes for a listed preset: another
            // spelling of it would never show as the preset's star.
            keep = userIds.count (id) > 0;

        if (keep && seen.insert (id).second)
            kept.push_back (id);
    }

    return kept;
}

bool PresetLibrary::writeFavoritesFile (const std::vector<juce::String>& ids) const
{
    // Joined in one pass: appending to one string id by id copies it each time.
    juce::StringArray lines;
    lines.ensureStorageAllocated ((int) ids.size());

    for (const auto& id : ids)
        lines.add (id);

    const auto file = getFavoritesFile();
    const auto text = ids.empty() ? juce::String() : lines.joinIntoString ("\n") + "\n";
    return file.getParentDirectory().createDirectory().wasOk() && replaceTextFile (file, text);
}

void PresetLibrary::saveFavorites()
{
    // What the file holds now, under the folder's lock, without the ids that
    // name no preset: stars another instance gave meanwhile are kept.
    changeFavoritesFile ([] (std::vector<juce::String>&) {});
}

bool PresetLibrary::changeFavoritesFile (
    const std::function<void (std::vector<juce::String>&)>& change, bool justListed)
{
    const auto file = getFavoritesFile();
    const auto folder = file.getParentDirectory();

    if (!folder.createDirectory().wasOk())
    {
        logFavoritesProblem ("favourites not changed: the folder " + folder.getFullPathName() +
                             " cannot be made");
        return false;
    }

    const DataFolderLock lock (folder);

    if (!lock.isLocked())
    {
        logFavoritesProblem ("favourites not changed in " + file.getFullPathName() + ": " +
                             lock.getProblem());
        return false;
    }

    // Presets another instance saved since this one listed them keep their
    // stars through the pruning below. An unchanged folder is not listed again.
    if (!justListed && changedSince (listedFolder, stampNow (getUserPresetsFolder())))
        relistKeepingCurrent();

    // A file that cannot be read changes nothing: the stars stay as shown,
    // and the file stays as it is.
    std::vector<juce::String> held;
    juce::String problem;
    const auto seen = stampNow (file);

    if (readFavoritesFile (held, problem) == TextFileStatus::unreadable)
    {
        favoritesFileProblem = problem;
        logFavoritesProblem ("favourites not changed: " + file.getFullPathName() +
                             " is kept as it is because " + problem);
        return false;
    }

    favoritesFileProblem.clear();
    favoriteIds = std::move (held);
    readFavorites = seen;

    const bool present = file.existsAsFile();
    auto changed = favoriteIds;
    change (changed);
    changed = keptFavorites (changed);

    if (present && changed == favoriteIds)
        return true;

    if (!writeFavoritesFile (changed))
    {
        logFavoritesProblem ("favourites not changed: " + file.getFullPathName() +
                             " could not be written");
        return false;
    }

    favoriteIds = std::move (changed);
    readFavorites = stampNow (file);
    return true;
}

juce::String PresetLibrary::getFavoriteIdForIndex (int index) const
{
    if (index < 0 || index >= getNumPresets())
        return {};

    if (index >= kNumFactoryPresets)
        return userPresets[(size_t) (index - kNumFactoryPresets)].favoriteId;

    return kFactoryPrefix + juce::String (index);
}

bool PresetLibrary::isFavorite (int index) const
{
    const auto id = getFavoriteIdForIndex (index);
    return id.isNotEmpty() && contains (favoriteIds, id);
}

void PresetLibrary::toggleFavorite (int index)
{
    const auto id = getFavoriteIdForIndex (index);

    if (id.isEmpty())
        return;

    // The change the player asked for, as this instance showed the star; it
    // is applied to what the file holds now. A star that cannot be written is
    // not given: the list then shows what the file holds.
    const bool give = !contains (favoriteIds, id);

    changeFavoritesFile (
        [&] (std::vector<juce::String>& ids)
        {
            const auto it = std::find (ids.begin(), ids.end(), id);

            if (give && it == ids.end())
                ids.push_back (id);
            else if (!give && it != ids.end())
                ids.erase (it);
        });
}

std::vector<int> PresetLibrary::getFavoriteIndices() const
{
    std::vector<int> result;
    std::vector<bool> added ((size_t) getNumPresets(), false);
    const auto userPositions = positionsById (userPresets);

    for (const auto& id : favoriteIds)
    {
        int index = -1;

        if (id.startsWith (kFactoryPrefix))
        {
            const int i = readLeadingInt (id.substring (kFactoryPrefix.length()));

            if (isFactoryIndex (i))
                index = i;
        }
        else if (const auto found = userPositions.find (id); found != userPositions.end())
        {
            index = kNumFactoryPresets + found->second;
        }

        if (index >= 0 && !added[(size_t) index])
        {
            added[(size_t) index] = true;
            result.push_back (index);
        }
    }

    return result;
}
} // namespace presets
