/*
 * Turns plain parameter values into text and typed text back into plain values, both steered by
 * the row's type, unit and interval. Going out, formatted derives the decimals from the interval
 * and the unit, and small helpers round, sign and trim the digits. Coming back, textToValue splits
 * the text into a number and a suffix and scales the number to the row's plain unit. A round trip
 * loses whatever the shown decimals drop.
 */
#include "plugin/ParameterValueText.h"

#include <cmath>

namespace params
{
namespace
{
// The decimals that show every step of an interval (0.01 -> 2, 1 -> 0).
int decimalsOf (float interval)
{
    int decimals = 0;

    // The bound is 0.999, not 1, because a float 0.01 is slightly below 0.01: two steps give
    // 0.99999998, and a bound of 1 would add a third decimal. The cap of 6 ends the loop for an
    // interval of 0.
    for (double step = interval; decimals < 6 && step < 0.999; step *= 10.0)
        ++decimals;

    return decimals;
}

// The value with a fixed number of decimals (JUCE writes whole numbers only
// with positive decimals; with none it would write up to six digits).
juce::String fixed (double value, int decimals)
{
    // Callers subtract decimals for scaled units, so the count can be negative; that too rounds to
    // a whole number.
    if (decimals <= 0)
        return juce::String ((juce::int64) std::llround (value));

    return juce::String (value, decimals);
}

juce::String number (double value, int decimals, bool signedValue)
{
    auto text = fixed (value, decimals);

    // Rounding can give "-0.0": a zero shows without a sign.
    if (text.getDoubleValue() == 0.0)
        return fixed (0.0, decimals);

    return signedValue && value > 0.0 ? "+" + text : text;
}

// A number with trailing zeros dropped, keeping at least one decimal.
juce::String trimmedNumber (double value, int decimals)
{
    auto text = fixed (value, std::max (1, decimals));

    while (text.endsWithChar ('0') && text.fromLastOccurrenceOf (".", false, false).length() > 1)
        text = text.dropLastCharacters (1);

    return text;
}

juce::String secondsText (double seconds, int secondDecimals)
{
    // Milliseconds need three decimals fewer than seconds: with 3 second decimals, 0.173 gives
    // "173 ms" and 1.25 gives "1.25 s".
    if (seconds < 1.0)
        return number (seconds * 1000.0, secondDecimals - 3, false) + " ms";

    return trimmedNumber (seconds, secondDecimals) + " s";
}

juce::String formatted (const ParameterRow& row, float value)
{
    const int decimals = decimalsOf (row.interval);
    const bool signedValue = row.start < 0.0f;

    switch (row.unit)
    {
        case Unit::percent:
            // Scaling by 100 uses up two decimals: at an interval of 0.01, 0.5 shows as "50%".
            return number (value * 100.0, decimals - 2, signedValue) + "%";
        case Unit::decibels:
            if (value <= 0.0f)
                return "-inf dB";
            return number (20.0 * std::log10 ((double) value), 2, false) + " dB";
        case Unit::seconds:
            return secondsText (value, decimals);
        case Unit::milliseconds:
            // Dividing by 1000 moves three digits behind the point, so three decimals are added:
            // at an interval of 1, 1500 shows as "1.5 s".
            return secondsText (value / 1000.0, decimals + 3);
        case Unit::hertz:
            if (value >= 1000.0f)
                return trimmedNumber (value / 1000.0, decimals + 3) + " kHz";
            return number (value, decimals, false) + " Hz";
        case Unit::semitones:
            return number (value, decimals, signedValue) + " st";
        case Unit::cents:
            return number (value, decimals, signedValue) + " cents";
        case Unit::none:
            break;
    }

    return number (value, decimals, signedValue);
}

// How many of a unit's typed suffix make one of the row's plain units.
struct Suffix
{
    const char* text; // lower case
    double scale;
};

double scaleOfSuffix (Unit unit, const juce::String& suffix)
{
    static constexpr Suffix seconds[] = { { "ms", 0.001 }, { "s", 1.0 } };
    static constexpr Suffix milliseconds[] = { { "ms", 1.0 }, { "s", 1000.0 } };
    static constexpr Suffix hertz[] = { { "khz", 1000.0 }, { "hz", 1.0 } };

    auto find = [&suffix] (const auto& suffixes)
    {
        for (const auto& s : suffixes)
            if (suffix == s.text)
                return s.scale;
        return 1.0;
    };

    switch (unit)
    {
        case Unit::seconds:
            return find (seconds);
        case Unit::milliseconds:
            return find (milliseconds);
        case Unit::hertz:
            return find (hertz);
        case Unit::none:
        case Unit::percent:
        case Unit::decibels:
        case Unit::semitones:
        case Unit::cents:
            break;
    }

    return 1.0;
}
} // namespace

juce::String valueToText (const ParameterRow& row, float value, int maximumLength)
{
    if (row.type == ValueType::choice)
    {
        // The cast drops any fraction, and the clamp keeps the index inside the row's choices.
        const int index = juce::jlimit (0, row.numChoices - 1, (int) value);
        return juce::String::fromUTF8 (row.choices[index]);
    }

    auto text = formatted (row, value);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float textToValue (const ParameterRow& row, const juce::String& text)
{
    const auto t = text.trim().toLowerCase();

    if (row.type == ValueType::choice)
    {
        // A choice by its whole name, else by the start of it ("4" is
        // "4: 4 > 3 > 1, 2"), in any case; anything else is the default.
        for (const bool whole : { true, false })
            for (int i = 0; i < row.numChoices; ++i)
            {
                const auto name = juce::String::fromUTF8 (row.choices[i]).toLowerCase();

                // Empty text is kept out of the prefix test, since every name starts with it and
                // the first choice would win over the default.
                if (whole ? t == name : (t.isNotEmpty() && name.startsWith (t)))
                    return (float) i;
            }

        return row.defaultValue;
    }

    // Must come before the number is split off: "-inf" would leave just "-", which reads as 0 dB
    // and so a gain of 1 instead of 0.
    if (row.unit == Unit::decibels && t.startsWith ("-inf"))
        return 0.0f;

    const auto numberPart = t.initialSectionContainingOnly ("+-0123456789.");
    const auto suffix = t.substring (numberPart.length()).trim();
    const double n = numberPart.getDoubleValue();

    switch (row.unit)
    {
        case Unit::percent:
            return (float) (n / 100.0);
        case Unit::decibels:
            return (float) std::pow (10.0, n / 20.0);
        case Unit::none:
        case Unit::seconds:
        case Unit::milliseconds:
        case Unit::hertz:
        case Unit::semitones:
        case Unit::cents:
            break;
    }

    // For "1.5 kHz" on a hertz row, n is 1.5 and the scale 1000, giving 1500. An unknown or absent
    // suffix scales by 1.
    return (float) (n * scaleOfSuffix (row.unit, suffix));
}

juce::String unitLabel (Unit unit)
{
    // The label stays fixed while the shown unit may switch: a milliseconds row can show "1.5 s",
    // yet a bare typed 1.5 means 1.5 ms.
    switch (unit)
    {
        case Unit::percent:
            return "%";
        case Unit::decibels:
            return "dB";
        case Unit::seconds:
            return "s";
        case Unit::milliseconds:
            return "ms";
        case Unit::hertz:
            return "Hz";
        case Unit::semitones:
            return "st";
        case Unit::cents:
            return "cents";
        case Unit::none:
            break;
    }

    return {};
}
} // namespace params
