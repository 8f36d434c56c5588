#include "presets/UserPresetFormat.h"

#include "presets/NumberText.h"

#include <charconv>

namespace presets
{
bool parseUserPresetLines (const juce::StringArray& lines, ParameterValues& values)
{
    if (lines.isEmpty() || lines[0].trim() != kUserPresetHeader)
        return false;

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        const int equals = line.indexOfChar ('=');

        if (equals < 1)
            continue;

        const auto id = line.substring (0, equals).trim();
        const auto valueText = line.substring (equals + 1).trim();

        if (id.isEmpty() || valueText.isEmpty())
            continue;

        // A number too long to be one this program wrote is skipped, so the
        // parameter keeps its default when the preset is recalled.
        if (const auto value = presets::readLeadingNumber (valueText))
            values.emplace_back (id, (float) *value);
    }

    return true;
}

juce::String formatPresetValue (float value)
{
    // Same digits as printf ("%.9g"), but independent of the C locale a host
    // may have set (a ',' decimal point would not read back).
    char text[64];
    const auto result =
        std::to_chars (text, text + sizeof (text), (double) value, std::chars_format::general, 9);
    return juce::String (text, (size_t) (result.ptr - text));
}
} // namespace presets
