#include "state/SavedStateItems.h"

#include "engine/ParameterTable.h"
#include "presets/NumberText.h"
#include "presets/TextFiles.h"
#include "state/StateBlobText.h"

#include <cmath>
#include <set>

namespace state
{
const std::vector<KeptAttribute>& keptRootAttributes()
{
    static const std::vector<KeptAttribute> items = {
        { "presetIndex", ValueKind::integer },
        { "presetBankVersion", ValueKind::integer },
        { "editorScale", ValueKind::number },
        { "presetName", ValueKind::text }, // the current user preset, by name
        { "quality", ValueKind::text },    // "Standard" or "High"
        { "limiter", ValueKind::text },    // "On" or "Off"
    };
    return items;
}

const std::vector<KeptElement>& keptChildElements()
{
    static const std::vector<KeptElement> items = {
        // The loaded microtuning: the texts of its scale and keyboard map.
        { "TUNING", { { "scl", ValueKind::text }, { "kbm", ValueKind::text } }, {} },
        // The A/B comparison: which slot is live, and each slot's parameter values.
        { "ABCOMPARE",
          { { "current", ValueKind::text } },
          { { "SLOT",
              { { "name", ValueKind::text } },
              { { "PARAM",
                  { { "id", ValueKind::text }, { "value", ValueKind::number } },
                  {},
                  256 } },
              2 } } },
        // MIDI learn: which controller moves which parameter.
        { "MIDIMAP",
          {},
          { { "MAP", { { "cc", ValueKind::text }, { "param", ValueKind::text } }, {}, 128 } } },
    };
    return items;
}

namespace
{
const juce::Identifier kParamTag ("PARAM");
const juce::Identifier kIdAttribute ("id");
const juce::Identifier kValueAttribute ("value");

bool isKeptText (const juce::String& text)
{
    if (text.length() > kMaxTextChars)
        return false;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!isXmlCharacter (*p))
            return false;

    return true;
}

// The attribute's value in its kept form, or a void var when it is dropped.
// An attribute given twice counts with its first value, as the framework's
// reader of attributes takes it.
juce::var keptValue (const juce::XmlElement& xml, const KeptAttribute& item)
{
    if (!xml.hasAttribute (item.name))
        return {};

    const auto text = xml.getStringAttribute (item.name);

    switch (item.kind)
    {
        case ValueKind::integer:
            return presets::readLeadingInt (text);

        case ValueKind::number:
        {
            const auto value = presets::readLeadingNumber (text);

            if (!value || std::isnan (*value))
                return {};

            return *value;
        }

        case ValueKind::text:
            return isKeptText (text) ? juce::var (text) : juce::var();
    }

    return {};
}

void copyAttributes (const juce::XmlElement& xml, const std::vector<KeptAttribute>& items,
                     juce::ValueTree& tree)
{
    for (const auto& item : items)
        if (auto value = keptValue (xml, item); !value.isVoid())
            tree.setProperty (item.name, value, nullptr);
}

// The first child element whose tag is exactly `tag`, from `after` on (null:
// from the first child). XML names are case-sensitive; JUCE's own lookups by
// tag ignore case and raise an assertion when only the case differs.
const juce::XmlElement* nextChildTagged (const juce::XmlElement& xml, const char* tag,
                                         const juce::XmlElement* after = nullptr)
{
    auto* e = after != nullptr ? after->getNextElement() : xml.getFirstChildElement();

    while (e != nullptr && e->getTagName() != tag)
        e = e->getNextElement();

    return e;
}

juce::ValueTree keptElement (const juce::XmlElement& xml, const KeptElement& item)
{
    juce::ValueTree tree (item.tag);
    copyAttributes (xml, item.attributes, tree);

    for (const auto& child : item.children)
    {
        int kept = 0;

        for (auto* found = nextChildTagged (xml, child.tag); found != nullptr;
             found = nextChildTagged (xml, child.tag, found))
        {
            if (kept++ >= child.maxCount)
                break;

            tree.appendChild (keptElement (*found, child), nullptr);
        }
    }

    return tree;
}
} // namespace

std::optional<juce::ValueTree> keptState (const juce::XmlElement& xml,
                                          const juce::AudioProcessorValueTreeState& parameters)
{
    const auto type = parameters.state.getType();

    if (xml.getTagName() != type.toString())
        return std::nullopt;

    juce::ValueTree tree (type);
    copyAttributes (xml, keptRootAttributes(), tree);

    std::set<juce::String> seenIds;

    for (const auto* child : xml.getChildIterator())
    {
        if (child->getTagName() != kParamTag.toString())
            continue;

        const auto id = child->getStringAttribute (kIdAttribute);

        if (parameters.getParameter (id) == nullptr || !seenIds.insert (id).second)
            continue;

        juce::ValueTree param (kParamTag);
        param.setProperty (kIdAttribute, id, nullptr);

        if (auto value = keptValue (*child, { "value", ValueKind::number }); !value.isVoid())
        {
            // A choice is kept as the whole index the parameter itself makes of
            // the stored number: the parameter tree sets a choice through its
            // normalised value, which the choice rounds to the nearest index
            // ("2.7" plays 3, as it did before states were checked, and as a
            // preset file's "2.7" does). A text such as "0.000070780516" would
            // otherwise stay in the tree and be written back with digits that
            // do not read back the same, so that each save would differ.
            if (auto* choice =
                    dynamic_cast<const juce::AudioParameterChoice*> (parameters.getParameter (id)))
                value = (double) choice->convertFrom0to1 (
                    choice->convertTo0to1 ((float) (double) value));

            param.setProperty (kValueAttribute, value, nullptr);
        }

        tree.appendChild (param, nullptr);
    }

    // A state saved before the later parameters existed plays them at their defaults, whatever
    // the instrument held before: it then sounds as it did when it was saved.
    for (int i = params::kNumFirstReleaseParameters; i < params::kNumParameters; ++i)
    {
        const auto& row = params::kParameterTable[(size_t) i];

        if (seenIds.count (row.id) != 0 || parameters.getParameter (row.id) == nullptr)
            continue;

        juce::ValueTree param (kParamTag);
        param.setProperty (kIdAttribute, juce::String (row.id), nullptr);
        param.setProperty (kValueAttribute, row.defaultValue, nullptr);
        tree.appendChild (param, nullptr);
    }

    for (const auto& item : keptChildElements())
        if (const auto* found = nextChildTagged (xml, item.tag))
            tree.appendChild (keptElement (*found, item), nullptr);

    return tree;
}

void addMissingParameterValues (juce::ValueTree& stateCopy,
                                juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : stateCopy)
    {
        if (!child.hasType (kParamTag) || child.hasProperty (kValueAttribute))
            continue;

        // The same value, and the same type, as the parameter tree writes.
        if (auto* raw =
                parameters.getRawParameterValue (child.getProperty (kIdAttribute).toString()))
            child.setProperty (kValueAttribute, raw->load(), nullptr);
    }
}

void putRootAttributesInOrder (juce::ValueTree& stateCopy)
{
    juce::NamedValueSet properties;

    for (int i = 0; i < stateCopy.getNumProperties(); ++i)
    {
        const auto name = stateCopy.getPropertyName (i);
        properties.set (name, stateCopy.getProperty (name));
    }

    stateCopy.removeAllProperties (nullptr);

    for (const auto& item : keptRootAttributes())
        if (const auto* value = properties.getVarPointer (item.name))
            stateCopy.setProperty (item.name, *value, nullptr);

    for (const auto& property : properties)
        if (!stateCopy.hasProperty (property.name))
            stateCopy.setProperty (property.name, property.value, nullptr);
}
} // namespace state
