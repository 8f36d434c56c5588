#include "PresetFileInput.h"

#include "InputFiles.h"
#include "presets/TextFiles.h"

namespace render
{
juce::StringArray presetFileLines (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    size_t size = bytes.getSize();

    while (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        size -= 3;
    }

    juce::StringArray lines;

    if (size == 0)
        return lines;

    // Invalid UTF-8 is not guessed at: those bytes cannot make a preset line.
    const juce::String decoded = juce::CharPointer_UTF8::isValidString (text, (int) size)
                                     ? juce::String::fromUTF8 (text, (int) size)
                                     : juce::String();
    lines.addLines (decoded);
    return lines;
}

juce::String preparePresetData (const juce::MemoryBlock& bytes, const juce::String& name,
                                const juce::String& quotedPath, ScopedDataFolder& folder,
                                PresetFileSetup& setup)
{
    setup = {};

    if (!presets::parseUserPresetLines (presetFileLines (bytes), setup.values))
        return quotedPath + " is not a Velmora preset file (it does not start with \"" +
               presets::kUserPresetHeader + "\")";

    if (setup.values.empty())
        return "the preset file " + quotedPath + " sets no parameters";

    if (!folder.addUserPresetFile (bytes, name, setup.copy))
        return "cannot copy the preset file " + quotedPath + " into the temporary folder";

    return {};
}

juce::String preparePresetFile (const juce::File& file, ScopedDataFolder& folder,
                                PresetFileSetup& setup)
{
    juce::MemoryBlock bytes;
    const auto error = readRegularFile (file, presets::kMaxTextFileBytes, "preset file", bytes);

    if (error.isNotEmpty())
        return error;

    return preparePresetData (bytes, file.getFileNameWithoutExtension(),
                              "'" + file.getFullPathName() + "'", folder, setup);
}

juce::String selectPresetFile (FmSynthAudioProcessor& processor, const PresetFileSetup& setup,
                               const juce::String& quotedPath)
{
    for (size_t i = 0; i < processor.userPresets.size(); ++i)
    {
        if (processor.userPresets[i].file == setup.copy)
        {
            processor.loadPreset (FmSynthAudioProcessor::kNumFactoryPresets + (int) i);
            return {};
        }
    }

    return "the preset file " + quotedPath + " could not be loaded as a preset";
}
} // namespace render
