#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

// What a saved state may hold. A restore takes exactly these items from the
// blob's XML and drops everything else, so nothing unknown is ever written
// back by the next save, and every kept value is one the next save writes
// and the next restore reads back the same.
namespace state
{
enum class ValueKind
{
    integer, // a leading decimal integer, stored as an int
    number,  // a leading decimal number of checked length, stored as a double
    text     // any text of XML characters up to kMaxTextChars, stored as a string
};

struct KeptAttribute
{
    const char* name;
    ValueKind kind;
};

struct KeptElement
{
    const char* tag;
    std::vector<KeptAttribute> attributes;
    std::vector<KeptElement> children;
    int maxCount = 1; // as a child: how many elements of this tag are kept, in order
};

// The longest text attribute kept (a tuning text is up to 64 KB).
inline constexpr int kMaxTextChars = 1 << 17;

// The root's attributes kept on restore. A new item is one line here (and in
// the save, which writes it).
const std::vector<KeptAttribute>& keptRootAttributes();

// The root's child elements kept on restore besides the parameters (each at
// most once, the first of its tag), with their own kept attributes and
// children.
const std::vector<KeptElement>& keptChildElements();

// The tree a restore hands to the parameter tree: a root of the parameter
// tree's state type with the kept attributes, one "PARAM" child per
// parameter ID of the parameter tree found in the XML (the first one of each
// ID; "value" kept as a number, dropped when it is NaN or not readable), and
// the kept child elements. Empty when the XML's root tag is not exactly the
// state type.
std::optional<juce::ValueTree> keptState (const juce::XmlElement& xml,
                                          const juce::AudioProcessorValueTreeState& parameters);
// Gives every parameter's child of a copy of the parameter tree's state a
// "value". The parameter tree writes a value only once the parameter has
// changed since its child was made, so a restored state that left a
// parameter out would otherwise be saved without it, and restore elsewhere to
// that parameter's default instead of its current value.
void addMissingParameterValues (juce::ValueTree& stateCopy,
                                juce::AudioProcessorValueTreeState& parameters);

// Puts the root's attributes of a state about to be written in the order of
// keptRootAttributes (any others after them), so that the same state is
// always written as the same bytes, whatever order a restored blob had.
void putRootAttributesInOrder (juce::ValueTree& stateCopy);
} // namespace state
