/*
 * Maps MIDI controllers to parameters and carries their moves from the audio thread to the message
 * thread. scan() picks out controller messages, checks them against the learn target and the
 * mapping table, and queues an entry for each one that matters. drain() takes the entries in
 * order, stores newly learned mappings and sets the parameters. The table and the learn target are
 * atomics shared by both threads, and the queue has one writer, scan(), and one reader, drain().
 */
#include "editing/MidiLearn.h"

namespace
{
const juce::Identifier kMap ("MAP");
const juce::Identifier kCc ("cc");
const juce::Identifier kParam ("param");
} // namespace

const juce::Identifier MidiLearn::kStateType ("MIDIMAP");

bool MidiLearn::isLearnable (int controller) noexcept
{
    return controller >= 0 && controller < 120 && controller != 1 && controller != 64;
}

MidiLearn::MidiLearn (juce::AudioProcessor& processor)
    : parameters (processor.getParameters())
{
    // Zero is a valid parameter index, so "unmapped" has to be stored as -1 in every entry.
    for (auto& p : controllerToParameter)
        p.store (-1);

    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (kPollPeriodMs);
}

MidiLearn::~MidiLearn()
{
    // Stopped here, before the members are destroyed, so that no callback drains a queue that is
    // gone.
    stopTimer();
}

void MidiLearn::startLearning (int parameterIndex) noexcept
{
    if (parameterIndex >= 0 && parameterIndex < parameters.size())
        learnTarget.store (parameterIndex);
}

void MidiLearn::cancelLearning() noexcept
{
    learnTarget.store (-1);
}

int MidiLearn::getController (int parameterIndex) const noexcept
{
    if (parameterIndex < 0)
        return -1;

    for (int cc = 0; cc < kNumControllers; ++cc)
        if (controllerToParameter[(size_t) cc].load() == parameterIndex)
            return cc;

    return -1;
}

int MidiLearn::getParameter (int controller) const noexcept
{
    if (controller < 0 || controller >= kNumControllers)
        return -1;

    return controllerToParameter[(size_t) controller].load();
}

bool MidiLearn::setMapping (int controller, int parameterIndex) noexcept
{
    if (!isLearnable (controller) || parameterIndex < 0 || parameterIndex >= parameters.size())
        return false;

    // Clearing the parameter first keeps it on one controller. With 74 on parameter 3 and 71 on
    // parameter 5, setMapping (71, 3) frees 74 and overwrites 71, leaving parameter 5 without a
    // controller.
    forgetParameter (parameterIndex);
    controllerToParameter[(size_t) controller].store (parameterIndex);
    return true;
}

void MidiLearn::forgetParameter (int parameterIndex) noexcept
{
    for (auto& p : controllerToParameter)
        if (p.load() == parameterIndex)
            p.store (-1);
}

void MidiLearn::forgetAll() noexcept
{
    for (auto& p : controllerToParameter)
        p.store (-1);

    // A pending learn is cancelled too, so the next controller can't create a mapping right after
    // the reset.
    learnTarget.store (-1);
}

void MidiLearn::push (const Entry& entry) noexcept
{
    // A full FIFO drops the move: the next one from the same controller follows.
    const auto scope = fifo.write (1);

    // One free slot lies in either the first or the second block, depending on where the ring
    // wraps. The scope publishes the entry when it is destroyed, so the entry must be written
    // before the function returns.
    if (scope.blockSize1 > 0)
        entries[(size_t) scope.startIndex1] = entry;
    else if (scope.blockSize2 > 0)
        entries[(size_t) scope.startIndex2] = entry;
}

void MidiLearn::scan (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;

        // A controller message: status 0xBn, controller number, value.
        if (metadata.numBytes < 3 || (data[0] & 0xf0) != 0xb0)
            continue;

        // The status test ignores the low four bits, so a controller counts the same on every MIDI
        // channel.
        const int controller = data[1] & 0x7f;
        const int value = data[2] & 0x7f;

        if (!isLearnable (controller))
            continue;

        int target = learnTarget.load();

        // The exchange lets exactly one message take the target. If the message thread cancelled
        // or changed it after the load, the exchange fails and the message is handled as an
        // ordinary move.
        if (target >= 0 && learnTarget.compare_exchange_strong (target, -1))
        {
            // The mapping itself is left to drain(), so only the entry crosses over here.
            push ({ controller, target, value, true });
            continue;
        }

        const int parameterIndex = controllerToParameter[(size_t) controller].load();

        if (parameterIndex >= 0)
            push ({ controller, parameterIndex, value, false });
    }
}

int MidiLearn::drain()
{
    int handled = 0;

    for (;;)
    {
        // The scope lasts for one pass of the loop and frees its slot at the end of it, on
        // continue as well.
        const auto scope = fifo.read (1);
        const int index = scope.blockSize1 > 0   ? scope.startIndex1
                          : scope.blockSize2 > 0 ? scope.startIndex2
                                                 : -1;

        if (index < 0)
            break;

        const auto entry = entries[(size_t) index];
        // Dropped entries count too: the result is what left the queue, not how many parameters
        // moved.
        ++handled;

        // A learned entry goes on to set the parameter, so the move that taught the mapping is
        // also heard.
        if (entry.learned)
            setMapping (entry.controller, entry.parameterIndex);
        // A move queued before its mapping was forgotten or changed is dropped.
        else if (getParameter (entry.controller) != entry.parameterIndex)
            continue;

        if (entry.parameterIndex < 0 || entry.parameterIndex >= parameters.size())
            continue;

        auto* p = parameters[entry.parameterIndex];
        // Seven bits span the whole range: 0 gives 0.0, 64 about 0.504 and 127 exactly 1.0.
        const float normalised = (float) entry.value / 127.0f;

        auto move = [p, normalised]
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (normalised);
            p->endChangeGesture();
        };

        if (applyMove)
            applyMove (move);
        else
            move();
    }

    return handled;
}

int MidiLearn::findParameter (const juce::String& id) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
            if (p->paramID == id)
                return i;

    return -1;
}

juce::ValueTree MidiLearn::toState() const
{
    juce::ValueTree tree (kStateType);

    for (int cc = 0; cc < kNumControllers; ++cc)
    {
        const int index = getParameter (cc);

        if (index < 0 || index >= parameters.size())
            continue;

        // A mapping is saved by parameter ID, not index, so it still finds its parameter if the
        // order changes.
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]))
        {
            juce::ValueTree map (kMap);
            map.setProperty (kCc, cc, nullptr);
            map.setProperty (kParam, p->paramID, nullptr);
            tree.appendChild (map, nullptr);
        }
    }

    return tree;
}

void MidiLearn::fromState (const juce::ValueTree& tree)
{
    // Clearing comes before the type check, so an invalid tree leaves no mappings at all.
    forgetAll();

    if (!tree.hasType (kStateType))
        return;

    for (const auto& map : tree)
    {
        if (!map.hasType (kMap) || !map.hasProperty (kCc))
            continue;

        // Only plain decimal numbers: "74abc" or "1e2" is no controller.
        const auto ccText = map.getProperty (kCc).toString().trim();

        // Three digits at most keep the conversion from overflowing; a number such as 999 is then
        // refused by setMapping().
        if (ccText.isEmpty() || !ccText.containsOnly ("0123456789") || ccText.length() > 3)
            continue;

        // An unknown ID arrives as -1 and is refused. If a controller or parameter occurs twice,
        // the later entry wins.
        setMapping (ccText.getIntValue(), findParameter (map.getProperty (kParam).toString()));
    }
}
