// On a 1366 x 768 screen the standalone opens at about 0.62: no text of the editor
// may be drawn below 8 screen pixels there (nor at the smallest scale, 0.6), while
// at 1.0 and above every font keeps its own size.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "style/VelmoraLookAndFeel.h"
#include "support/TempDataFolder.h"
#include "widgets/AlgorithmDiagram.h"
#include "widgets/VelmoraKeyboard.h"
#include "widgets/VelmoraWheel.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Every text the component and its children draw, by the font it is drawn with
// (the look-and-feel's for the framework's controls; the widgets draw at least 10).
void forEachTextHeight (juce::Component& c,
                        const std::function<void (const juce::Component&, float)>& visit)
{
    auto& lf = c.getLookAndFeel();

    if (auto* label = dynamic_cast<juce::Label*> (&c);
        label != nullptr && label->getText().isNotEmpty())
        visit (c, lf.getLabelFont (*label).getHeight());
    else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
        visit (c, lf.getTextButtonFont (*button, button->getHeight()).getHeight());
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        visit (c, lf.getComboBoxFont (*box).getHeight());
    else if (dynamic_cast<AlgorithmDiagram*> (&c) != nullptr ||
             dynamic_cast<VelmoraKeyboard*> (&c) != nullptr ||
             dynamic_cast<VelmoraWheel*> (&c) != nullptr)
        visit (c, VelmoraLookAndFeel::fontFor (c, 10.0f).getHeight());

    for (auto* child : c.getChildren())
        if (child->isVisible())
            forEachTextHeight (*child, visit);
}
} // namespace

TEST (SmallScreenText, NoTextBelowEightPixels)
{
    const float on1366x768 = FmSynthAudioProcessorEditor::fittingScale (
        1.0f, { 0, 0, 1366, 768 }, FmSynthAudioProcessorEditor::standaloneDecoration());
    ASSERT_LT (on1366x768, 0.7f);

    for (const float scale : { on1366x768, 0.6f, 1.0f, 1.6f })
    {
        TempDataFolder folder;
        FmSynthAudioProcessor processor;
        processor.setEditorScale (scale);
        FmSynthAudioProcessorEditor editor (processor);
        ASSERT_NEAR (editor.getCurrentScale(), scale, 0.002f);

        int texts = 0;
        forEachTextHeight (editor,
                           [&] (const juce::Component& c, float height)
                           {
                               ++texts;
                               EXPECT_GE (height * editor.getCurrentScale(), 7.99f)
                                   << c.getComponentID() << " at scale " << scale;
                           });
        EXPECT_GT (texts, 100) << "every label, button, box and widget was looked at";

        // At 1.0 and above nothing grows: the value read-outs keep their 11 pixels.
        if (scale >= 1.0f)
        {
            auto* readout = editortest::findControl (editor.getContent(), "op1_level");
            ASSERT_NE (readout, nullptr);
            for (auto* child : readout->getChildren())
            {
                if (auto* label = dynamic_cast<juce::Label*> (child))
                {
                    EXPECT_FLOAT_EQ (label->getLookAndFeel().getLabelFont (*label).getHeight(),
                                     11.0f);
                }
            }
        }
    }
}
