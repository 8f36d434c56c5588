#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The XML text inside a state blob, taken out and checked before the
// framework's XML reader sees it. JUCE 7.0.5's reader trusts its input: it
// reads past the end of a text that stops inside an entity ("&#x"), recurses
// once per nesting level (a deep enough state overflows the host's stack),
// loops for ever on some processing instructions and costs time and memory in
// proportion to whatever it is handed. A host hands back what this plug-in
// wrote, so anything outside the bounds below is damaged or foreign and is
// refused whole.
namespace state
{
struct TextLimits
{
    // Bytes of XML text. A state is a few kilobytes; with every planned
    // addition (texts of tunings, a second state to compare) well under 1 MB.
    int maxBytes = 1 << 20;
    // Element nesting, the root counting as 1. States nest four levels at most.
    int maxDepth = 8;
    // Elements in the whole document, and attributes on any one of them.
    int maxElements = 16384;
    int maxAttributes = 256;
};

// The text of a blob in the framework's binary XML layout (a 4-byte magic
// number, a 4-byte little-endian text length, the text), copied into a string
// of our own that ends where the text does, at the first NUL or at the end of
// the blob. Empty unless the layout is right and the text passes
// isBoundedXmlText.
std::optional<juce::String> extractStateText (const void* data, int sizeInBytes,
                                              const TextLimits& limits = {});

// True for UTF-8 text within the limits whose markup the framework's reader
// reads safely: at most one declaration, at the start; no DOCTYPE and no other
// processing instruction; comments and CDATA sections closed; tags closed,
// with quoted attribute values; every '&' the start of a complete entity that
// the reader knows (amp, lt, gt, quot, apos, or a numeric one naming a
// character XML allows).
bool isBoundedXmlText (const char* text, int numBytes, const TextLimits& limits = {});

// True for a character that XML text may hold: tab, line feed, carriage
// return, and U+0020 up to U+10FFFF without the surrogates, U+FFFE and U+FFFF.
bool isXmlCharacter (juce::juce_wchar c) noexcept;
} // namespace state
