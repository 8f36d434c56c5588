#include "editor/FmSynthAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"

// The plug-in factory and the editor hook.

juce::AudioProcessorEditor* FmSynthAudioProcessor::createEditor()
{
    return new FmSynthAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FmSynthAudioProcessor();
}
