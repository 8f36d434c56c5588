#include "PresetSetup.h"

#include "InputFiles.h"
#include "presets/FactoryPresets.h"
#include "presets/TextFiles.h"
#include "presets/UserPresetFormat.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace render
{
namespace
{
constexpr const char* kTempFolderPrefix = "velmora-render-";

// Folders "velmora-render-<pid>-XXXXXX" left by renders that were killed
// (nothing runs at SIGKILL to remove them): the process that made one no longer
// exists. Folders of running renders are left alone.
void removeFoldersOfEndedRenders (const juce::File& base)
{
    for (const auto& folder : base.findChildFiles (juce::File::findDirectories, false,
                                                   juce::String (kTempFolderPrefix) + "*",
                                                   juce::File::FollowSymlinks::no))
    {
        const auto rest =
            folder.getFileName().fromFirstOccurrenceOf (kTempFolderPrefix, false, false);
        const auto pidText = rest.upToFirstOccurrenceOf ("-", false, false);

        if (pidText.isEmpty() || pidText.length() > 9 || !pidText.containsOnly ("0123456789") ||
            !rest.containsChar ('-'))
            continue;

        const auto pid = (pid_t) pidText.getIntValue();

        if (pid > 0 && pid != getpid() && ::kill (pid, 0) != 0 && errno == ESRCH)
            folder.deleteRecursively();
    }
}

// A new folder in the temporary folder, made with mkdtemp: its name is chosen
// and the folder created in one step, so programs started at the same moment
// never share one. The name carries the process id, so a later render can tell
// whether its maker still runs.
juce::File makeUniqueTempFolder()
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    removeFoldersOfEndedRenders (base);
    auto pattern = base.getChildFile (kTempFolderPrefix + juce::String ((int) getpid()) + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();

    if (mkdtemp (pattern.data()) != nullptr)
        return juce::File (pattern);

    // No temporary folder could be made: point at one that does not exist, so
    // the processor finds no presets there, and never at the user's own.
    return base.getChildFile ("velmora-render-unavailable");
}
} // namespace

ScopedDataFolder::ScopedDataFolder()
    : folder (makeUniqueTempFolder())
{
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (folder);
}

ScopedDataFolder::~ScopedDataFolder()
{
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    folder.deleteRecursively();
}

void ScopedDataFolder::copyUserPresetsFrom (const juce::File& userPresetsFolder)
{
    if (!userPresetsFolder.isDirectory())
        return;

    getUserPresetsFolder().createDirectory();

    // Only regular files under the preset size limit are copied: a link to a
    // device or a FIFO in the folder would otherwise be read for ever or hang.
    for (const auto& f : userPresetsFolder.findChildFiles (
             juce::File::findFiles, false, juce::String ("*") + presets::kUserPresetExtension,
             juce::File::FollowSymlinks::yes))
    {
        juce::MemoryBlock bytes;
        const auto error = readRegularFile (f, presets::kMaxTextFileBytes, "user preset", bytes);

        if (error.isNotEmpty())
        {
            std::fprintf (stderr, "velmora-render: note: %s; skipped\n", error.toRawUTF8());
            continue;
        }

        getUserPresetsFolder()
            .getChildFile (f.getFileName())
            .replaceWithData (bytes.getData(), bytes.getSize());
    }
}

bool ScopedDataFolder::addUserPresetFile (const juce::MemoryBlock& contents,
                                          const juce::String& name, juce::File& copy)
{
    copy = getUserPresetsFolder().getChildFile (name + presets::kUserPresetExtension);
    return getUserPresetsFolder().createDirectory() &&
           copy.replaceWithData (contents.getData(), contents.getSize());
}

std::vector<PresetListing> listPresets (const FmSynthAudioProcessor& processor)
{
    std::vector<PresetListing> list;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        list.push_back ({ i, presets::kFactoryPresets[(size_t) i].category,
                          presets::kFactoryPresets[(size_t) i].name });

    for (size_t i = 0; i < processor.getUserPresets().size(); ++i)
        list.push_back ({ FmSynthAudioProcessor::kNumFactoryPresets + (int) i, "User",
                          processor.getUserPresets()[i].name });

    return list;
}

int findPreset (const FmSynthAudioProcessor& processor, const juce::String& indexOrName)
{
    const auto list = listPresets (processor);

    if (indexOrName.isNotEmpty() && indexOrName.containsOnly ("0123456789"))
    {
        const int index = indexOrName.length() <= 9 ? indexOrName.getIntValue() : -1;
        return index >= 0 && index < (int) list.size() ? index : -1;
    }

    for (const auto& p : list)
        if (p.name == indexOrName)
            return p.index;

    return -1;
}

bool parseNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim().toStdString();

    if (trimmed.empty())
        return false;

    // Decimal numbers only: strtod also reads hexadecimal ("0x10" as 16),
    // which nobody means here.
    if (trimmed.find_first_not_of ("0123456789+-.eE") != std::string::npos)
        return false;

    char* end = nullptr;
    errno = 0;
    value = std::strtod (trimmed.c_str(), &end);
    return errno == 0 && end == trimmed.c_str() + trimmed.size() && std::isfinite (value);
}

juce::String setParameterFromText (FmSynthAudioProcessor& processor, const juce::String& id,
                                   const juce::String& valueText)
{
    auto* parameter = processor.getApvts().getParameter (id);

    if (parameter == nullptr)
        return "unknown parameter '" + id + "'";

    double value = 0.0;

    if (!parseNumber (valueText, value))
        return "the value '" + valueText + "' of parameter '" + id + "' is not a number";

    // Compared in float, the parameters' own type, so a range end such as 0.95
    // is accepted as written.
    const auto& range = parameter->getNormalisableRange();
    const auto plain = (float) value;

    if (plain < range.start || plain > range.end)
        return "the value " + valueText.trim() + " of parameter '" + id +
               "' is outside its range " + juce::String (range.start) + " to " +
               juce::String (range.end);

    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr &&
        plain != std::round (plain))
        return "the value " + valueText.trim() + " of parameter '" + id +
               "' is not a whole number (it is a choice from 0 to " + juce::String (range.end) +
               ")";

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    return {};
}
} // namespace render
