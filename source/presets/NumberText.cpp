/*
 * Measures the number at the start of a text without converting it, then hands the whole text to
 * JUCE's converter only if the number keeps within the length and exponent limits.
 */
#include "presets/NumberText.h"

namespace presets
{
namespace
{
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

bool startsWithIgnoringCase (juce::String::CharPointerType p, const char* word) noexcept
{
    // The text's terminating zero matches no letter, so a shorter text ends the loop in time; word
    // must be lower case, since only the text is lowered.
    for (; *word != 0; ++word, ++p)
        if (juce::CharacterFunctions::toLowerCase (*p) != (juce::juce_wchar) *word)
            return false;

    return true;
}
} // namespace

std::optional<double> readLeadingNumber (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    int length = 0;

    if (*p == '-' || *p == '+')
    {
        ++p;
        ++length;
    }

    // The converter reads these words itself and stops after them.
    if (startsWithIgnoringCase (p, "nan") || startsWithIgnoringCase (p, "inf"))
        return text.getDoubleValue();

    // A second point ends the number: "1.2.3" is measured as "1.2".
    bool point = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (isDigit (c))
            ++length;
        else if (c == '.' && !point)
        {
            point = true;
            ++length;
        }
        else
            break;

        if (length > kMaxNumberChars)
            return std::nullopt;
    }

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        ++length;

        if (*p == '-' || *p == '+')
        {
            ++p;
            ++length;
        }

        int significant = 0;

        for (; isDigit (*p); ++p)
        {
            // Leading zeros add to the length only: "1e00012" has two significant digits, while
            // "1e12345" reaches five and is refused.
            if (significant > 0 || *p != '0')
                ++significant;

            if (++length > kMaxNumberChars || significant > 4)
                return std::nullopt;
        }
    }

    return text.getDoubleValue();
}
} // namespace presets
