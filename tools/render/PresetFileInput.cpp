/*
 * Takes a preset from raw bytes to the sound loaded in the processor. The bytes are split into
 * lines, their numbers checked, the values parsed, and the unchanged bytes copied into the
 * render's data folder. The processor has to read that folder after the copy is made; only then
 * can selectPresetFile find the preset, using the path kept in PresetFileSetup. Failures come back
 * as text, and an empty string means success.
 */
#include "PresetFileInput.h"

#include "InputFiles.h"
#include "presets/TextFiles.h"

namespace render
{
juce::StringArray presetFileLines (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    size_t size = bytes.getSize();

    // The size test comes first so that the mark check does not read past the end of a very short
    // file.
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

// Counts digits without converting them, so length is no risk here. "-1.5e-3" has two digits and
// one exponent digit and passes, as do ".5" and "5."; "." and "1e" fail for lack of digits, and
// "0x10" because the scan stops at the x.
bool isPlainNumber (const juce::String& text)
{
    const auto t = text.trim();
    auto p = t.getCharPointer();
    int digits = 0, exponentDigits = 0;

    if (*p == '+' || *p == '-')
        ++p;

    for (; *p >= '0' && *p <= '9'; ++p)
        ++digits;

    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            ++digits;

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        for (; *p >= '0' && *p <= '9'; ++p)
            ++exponentDigits;

        if (exponentDigits == 0)
            return false;
    }

    return *p == 0 && digits <= kMaxNumberDigits && exponentDigits <= 3;
}

juce::String preparePresetData (const juce::MemoryBlock& bytes, const juce::String& name,
                                const juce::String& quotedPath, ScopedDataFolder& folder,
                                PresetFileSetup& setup)
{
    // Clears values left from an earlier use. After an error, setup may be partly filled and must
    // not be used.
    setup = {};
    const auto lines = presetFileLines (bytes);

    // Every value is a plain decimal number of sensible length before anything
    // converts it (the framework's conversion overflows on very long digit runs
    // and exponents).
    for (int i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        const int equals = line.indexOfChar ('=');

        // An equals below 1 means no '=' (-1) or nothing before it (0). Such lines, and empty
        // values below, are not judged here but left to parseUserPresetLines.
        if (line.isEmpty() || line.startsWithChar ('#') || equals < 1)
            continue;

        const auto value = line.substring (equals + 1).trim();

        // The loop index is zero-based, hence i + 1 in the message. The parameter name is cut to
        // 40 characters and stripped of line breaks to keep the error short and on one line.
        if (value.isNotEmpty() && !isPlainNumber (value))
            return quotedPath + " line " + juce::String (i + 1) + ": the value of '" +
                   line.substring (0, equals).trim().substring (0, 40).removeCharacters ("\r\n") +
                   "' is not a plain decimal number";
    }

    if (!presets::parseUserPresetLines (lines, setup.values))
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
    for (size_t i = 0; i < processor.getUserPresets().size(); ++i)
    {
        // Matches by file, not by preset name, so another preset with the same name is not picked.
        // User presets follow the factory ones in the index: the first has index
        // kNumFactoryPresets.
        if (processor.getUserPresets()[i].file == setup.copy)
        {
            processor.loadPreset (FmSynthAudioProcessor::kNumFactoryPresets + (int) i);
            return {};
        }
    }

    return "the preset file " + quotedPath + " could not be loaded as a preset";
}
} // namespace render
