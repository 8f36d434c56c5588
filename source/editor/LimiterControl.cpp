// The "Limiter" control of VelmoraEditorContent, under the Quality menu: On or Off for the
// output's safety stage. Like Quality it is not a parameter, so choosing an item calls the
// processor's setLimiterEnabled, and the panel's timer mirrors a change made behind its back
// (a restored state).

#include "editor/VelmoraEditorContent.h"

#include "plugin/PluginProcessor.h"
#include "style/Fonts.h"
#include "style/Palette.h"

namespace
{
constexpr int kLimiterX = 850;
constexpr int kLimiterY = 938;
constexpr int kLimiterWidth = 150;
constexpr int kLimiterLabelHeight = 12;
constexpr int kLimiterBoxHeight = 24;

// Menu item IDs, in menu order.
constexpr int kOnId = 1;
constexpr int kOffId = 2;
} // namespace

void VelmoraEditorContent::createLimiterControl()
{
    limiterLabel.setComponentID ("limiterLabel");
    limiterLabel.setText ("Limiter", juce::dontSendNotification);
    limiterLabel.setFont (velmoraFont (12.0f));
    limiterLabel.setColour (juce::Label::textColourId, palette::kLabelText);
    limiterLabel.setJustificationType (juce::Justification::centredLeft);
    limiterLabel.setBorderSize ({ 0, 5, 0, 5 });
    limiterLabel.setBounds (kLimiterX, kLimiterY, kLimiterWidth, kLimiterLabelHeight);
    addAndMakeVisible (limiterLabel);

    limiterCombo.setComponentID ("limiterCombo");
    limiterCombo.setTitle ("Limiter");
    limiterCombo.setTooltip ("On keeps the output below 0 dBFS, so it never clips; quieter "
                             "passages pass untouched");
    limiterCombo.addItem ("On", kOnId);
    limiterCombo.addItem ("Off", kOffId);
    limiterCombo.setSelectedId (processorRef.isLimiterEnabled() ? kOnId : kOffId,
                                juce::dontSendNotification);
    limiterCombo.onChange = [this]
    {
        const int id = limiterCombo.getSelectedId();

        if (id > 0)
            processorRef.setLimiterEnabled (id == kOnId);
    };
    limiterCombo.setBounds (kLimiterX, kLimiterY + kLimiterLabelHeight, kLimiterWidth,
                            kLimiterBoxHeight);
    addStyled (limiterCombo);
}

void VelmoraEditorContent::updateLimiterControl()
{
    const int id = processorRef.isLimiterEnabled() ? kOnId : kOffId;

    if (limiterCombo.getSelectedId() != id)
        limiterCombo.setSelectedId (id, juce::dontSendNotification);
}
