// The "Quality" control of VelmoraEditorContent: a compact menu of Standard and
// High. Quality is not a parameter, so no attachment binds it: choosing an item
// calls the processor's setQuality, and the panel's timer mirrors a change made
// behind its back (a restored state).

#include "editor/VelmoraEditorContent.h"

#include "plugin/PluginProcessor.h"
#include "style/Fonts.h"
#include "style/Palette.h"

namespace
{
constexpr int kQualityX = 850;
constexpr int kQualityY = 894;
constexpr int kQualityWidth = 150;
constexpr int kQualityLabelHeight = 12;
constexpr int kQualityBoxHeight = 24;

// Menu item IDs, in menu order.
constexpr int kStandardId = 1;
constexpr int kHighId = 2;

int itemIdFor (FmSynthAudioProcessor::Quality q)
{
    return q == FmSynthAudioProcessor::Quality::high ? kHighId : kStandardId;
}
} // namespace

void VelmoraEditorContent::createQualityControl()
{
    using Quality = FmSynthAudioProcessor::Quality;

    qualityLabel.setComponentID ("qualityLabel");
    qualityLabel.setText ("Quality", juce::dontSendNotification);
    qualityLabel.setFont (velmoraFont (12.0f));
    qualityLabel.setColour (juce::Label::textColourId, palette::kLabelText);
    qualityLabel.setJustificationType (juce::Justification::centredLeft);
    // The text fills the 12-pixel row; the usual top and bottom insets would clip it.
    qualityLabel.setBorderSize ({ 0, 5, 0, 5 });
    qualityLabel.setBounds (kQualityX, kQualityY, kQualityWidth, kQualityLabelHeight);
    addAndMakeVisible (qualityLabel);

    qualityCombo.setComponentID ("qualityCombo");
    qualityCombo.setTitle ("Quality");
    qualityCombo.setTooltip (
        "Standard: the voices run at the sample rate. High: each note runs at 4, 8 or 16 times "
        "the sample rate, chosen when it starts by the highest pitch the bend range can take it to "
        "(4x up to F#5, 8x from G5, 16x from G6): far less aliasing on high notes, for about 3 to "
        "13 times the processing. A switch stops the sounding notes");
    qualityCombo.addItem (FmSynthAudioProcessor::qualityName (Quality::standard), kStandardId);
    qualityCombo.addItem (FmSynthAudioProcessor::qualityName (Quality::high), kHighId);
    qualityCombo.setSelectedId (itemIdFor (processorRef.getQuality()), juce::dontSendNotification);
    qualityCombo.onChange = [this]
    {
        const int id = qualityCombo.getSelectedId();

        if (id > 0)
            processorRef.setQuality (id == kHighId ? Quality::high : Quality::standard);
    };
    qualityCombo.setBounds (kQualityX, kQualityY + kQualityLabelHeight, kQualityWidth,
                            kQualityBoxHeight);
    addStyled (qualityCombo);
}

void VelmoraEditorContent::updateQualityControl()
{
    const int id = itemIdFor (processorRef.getQuality());

    if (qualityCombo.getSelectedId() != id)
        qualityCombo.setSelectedId (id, juce::dontSendNotification);
}
