// The "Quality" control of VelmoraEditorContent: a compact menu of Standard and High, which
// calls the processor's setQuality.

#include "editor/VelmoraEditorContent.h"

#include "plugin/PluginProcessor.h"

namespace
{
constexpr int kQualityY = 894;

using Quality = FmSynthAudioProcessor::Quality;

// Menu order: Standard, then High.
int menuIndexFor (Quality q)
{
    // The inverse of the mapping in menu.choose; both must agree with the order of menu.items.
    return q == Quality::high ? 1 : 0;
}
} // namespace

void VelmoraEditorContent::createQualityControl()
{
    SettingMenu menu;
    menu.idStem = "quality";
    menu.title = "Quality";
    menu.tooltip =
        "Standard: the voices run at the sample rate. High: each note runs at 4, 8 or 16 times "
        "the sample rate, chosen when it starts by the highest pitch the bend range can take it to "
        "(4x up to F#5, 8x from G5, 16x from G6): far less aliasing on high notes, for about 3 to "
        "13 times the processing. A switch stops the sounding notes";
    menu.items = { FmSynthAudioProcessor::qualityName (Quality::standard),
                   FmSynthAudioProcessor::qualityName (Quality::high) };
    menu.y = kQualityY;
    // The index counts from 0, as createSettingMenu takes 1 off the item ID: High has ID 2 and
    // arrives here as 1.
    menu.choose = [this] (int index)
    { processorRef.setQuality (index == 1 ? Quality::high : Quality::standard); };

    createSettingMenu (menu, qualityLabel, qualityCombo, menuIndexFor (processorRef.getQuality()));
}

// Brings the box in line with the processor. showSettingChoice sets the item without a
// notification, so this does not call setQuality back.
void VelmoraEditorContent::updateQualityControl()
{
    showSettingChoice (qualityCombo, menuIndexFor (processorRef.getQuality()));
}
