#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reading decimal numbers from texts that come from outside (saved states,
// preset files) through a syntax and length check of our own, so that the
// framework's converter only ever sees short, well-formed numbers.
namespace presets
{
// The longest number text that is read: sign, digits, point and exponent
// together. Every value a float or double can hold is written in far fewer.
inline constexpr int kMaxNumberChars = 64;

// The leading number of the text, read exactly as juce::String::getDoubleValue
// reads it (leading white space, an optional sign, digits with an optional
// point, an optional exponent; "inf" and "nan" too; 0 when the text starts
// with no number). Empty when that leading number is longer than
// kMaxNumberChars or its exponent has more than four significant digits:
// such texts make the framework's converter overflow a signed int, and no
// writer of these files produces them.
std::optional<double> readLeadingNumber (const juce::String& text) noexcept;
} // namespace presets
