/*
 * Keeps two stored sets of normalised parameter values and switches the live parameters between
 * them. The live parameters are the truth for the current slot, so its stored values may be stale
 * until toggle() or toState() reads the live ones. toState() and fromState() exchange plain values
 * by parameter ID, while toVar() and fromVar() copy the slots as they are stored. Neither restore
 * sets a live parameter; only toggle() does, through setLive().
 */
#include "editing/AbCompare.h"

#include <cmath>

namespace
{
const juce::Identifier kCurrent ("current");
const juce::Identifier kSlot ("SLOT");
const juce::Identifier kName ("name");
const juce::Identifier kParam ("PARAM");
const juce::Identifier kId ("id");
const juce::Identifier kValue ("value");

const char* slotName (int slot)
{
    return slot == 0 ? "A" : "B";
}
} // namespace

const juce::Identifier AbCompare::kStateType ("ABCOMPARE");

AbCompare::AbCompare (juce::AudioProcessor& processor)
    : parameters (processor.getParameters())
{
}

std::vector<float> AbCompare::liveValues() const
{
    std::vector<float> values;
    values.reserve ((size_t) parameters.size());

    for (auto* p : parameters)
        values.push_back (p->getValue());

    return values;
}

void AbCompare::setLive (const std::vector<float>& values)
{
    // Both bounds are checked because fromVar() accepts a slot of any length; parameters beyond
    // its end keep their live values.
    for (int i = 0; i < parameters.size() && i < (int) values.size(); ++i)
    {
        auto* p = parameters[i];

        // An unchanged parameter is skipped, so the host gets no empty gesture for it.
        if (p->getValue() == values[(size_t) i])
            continue;

        p->beginChangeGesture();
        p->setValueNotifyingHost (values[(size_t) i]);
        p->endChangeGesture();
    }
}

void AbCompare::toggle()
{
    // Slots are 0 and 1, so 1 - current is the other one. The live values must be saved before
    // setLive() overwrites them.
    const int other = 1 - current;
    slots[(size_t) current] = liveValues();

    if (slots[(size_t) other].empty())
        slots[(size_t) other] = slots[(size_t) current];

    current = other;
    setLive (slots[(size_t) current]);
}

void AbCompare::copyToOther()
{
    slots[(size_t) (1 - current)] = liveValues();
}

juce::ValueTree AbCompare::toState() const
{
    juce::ValueTree tree (kStateType);
    tree.setProperty (kCurrent, slotName (current), nullptr);

    for (int slot = 0; slot < 2; ++slot)
    {
        // The stored copy of the current slot misses edits made since the last toggle, so the live
        // values are read instead.
        const auto values = slot == current ? liveValues() : slots[(size_t) slot];

        // A slot never filled has no values and gets no element, which fromState() reads back as
        // empty.
        if (values.size() != (size_t) parameters.size())
            continue;

        juce::ValueTree slotTree (kSlot);
        slotTree.setProperty (kName, slotName (slot), nullptr);

        for (int i = 0; i < parameters.size(); ++i)
        {
            // Only ranged parameters carry an ID to save under; the others are left out and take
            // their default in fromState().
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
            {
                juce::ValueTree param (kParam);
                param.setProperty (kId, p->paramID, nullptr);
                param.setProperty (kValue, p->convertFrom0to1 (values[(size_t) i]), nullptr);
                slotTree.appendChild (param, nullptr);
            }
        }

        tree.appendChild (slotTree, nullptr);
    }

    return tree;
}

void AbCompare::fromState (const juce::ValueTree& tree)
{
    slots = {};
    current = 0;

    if (!tree.hasType (kStateType))
        return;

    // Anything but "B", a missing attribute included, selects A.
    current = tree.getProperty (kCurrent).toString() == "B" ? 1 : 0;

    for (const auto& slotTree : tree)
    {
        if (!slotTree.hasType (kSlot))
            continue;

        const auto name = slotTree.getProperty (kName).toString();

        if (name != "A" && name != "B")
            continue;

        std::vector<float> values;

        for (auto* parameter : parameters)
        {
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            float value = parameter->getDefaultValue();

            if (p != nullptr)
            {
                const auto stored = slotTree.getChildWithProperty (kId, p->paramID);

                if (stored.hasType (kParam) && stored.hasProperty (kValue))
                {
                    const auto plain = (float) (double) stored.getProperty (kValue);

                    // NaN or infinity leaves the default in place, so it never enters the slot.
                    if (std::isfinite (plain))
                        value = p->convertTo0to1 (plain);
                }
            }

            values.push_back (value);
        }

        // When two elements share a name, the later one wins.
        slots[name == "A" ? 0u : 1u] = std::move (values);
    }
}

juce::var AbCompare::toVar() const
{
    // The layout is [current, values of A, values of B], with an empty array for an unfilled slot;
    // fromVar() relies on these three entries.
    juce::Array<juce::var> whole;
    whole.add (current);

    for (const auto& slot : slots)
    {
        juce::Array<juce::var> values;

        for (float v : slot)
            values.add (v);

        whole.add (values);
    }

    return whole;
}

void AbCompare::fromVar (const juce::var& v)
{
    const auto* whole = v.getArray();

    // A value of another shape leaves the comparison as it was, unlike fromState(), which empties
    // it.
    if (whole == nullptr || whole->size() != 3)
        return;

    current = (int) (*whole)[0] == 1 ? 1 : 0;

    for (size_t slot = 0; slot < 2; ++slot)
    {
        slots[slot].clear();

        if (const auto* values = (*whole)[(int) slot + 1].getArray())
            for (const auto& value : *values)
                slots[slot].push_back ((float) value);
    }
}
