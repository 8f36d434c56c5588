#include "plugin/PluginProcessor.h"

// What hosts learn about the processor beyond its parameters: the bus layouts
// it plays into, and the parameter values an LV2 host would otherwise never be
// told.

bool FmSynthAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (!layouts.inputBuses.isEmpty() || layouts.outputBuses.size() != 1)
        return false;

    const auto& output = layouts.outputBuses.getReference (0);
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

void FmSynthAudioProcessor::announceParametersToHost()
{
    // JUCE's LV2 client listens to the processor and queues a value for the
    // host whenever a parameter reports a change; its next run() sends them.
    // Other formats ask for values themselves, and a report there would only
    // mark the host's project as edited.
    if (wrapperType != wrapperType_LV2)
        return;

    for (auto* p : getParameters())
        p->sendValueChangedMessageToListeners (p->getValue());
}
