// The editor window: its size for a new processor, the "-" / "+" chains, the
// centred panel in a wider window, following a restored scale, fitting into a
// parent container and coming back at the stored size.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>
#include <vector>

using editortest::child;
using editortest::pumpMessages;

namespace
{
// Opens the real editor over a processor with a temporary data folder and checks its sizes in
// whole pixels. The base size is 1024 x 1146, and a window's scale is the smaller of width / 1024
// and height / 1146, held between 0.6 and 1.6. Scale passes both ways: a button click stores it in
// the processor, and a new editor or a timer tick reads it back. Tests call timerCallback()
// themselves where a tick matters and pump messages after a click.
struct Size
{
    int w;
    int h;
};

class EditorWindow : public testing::Test
{
protected:
    std::unique_ptr<FmSynthAudioProcessorEditor> openEditor()
    {
        auto* editor = dynamic_cast<FmSynthAudioProcessorEditor*> (processor.createEditor());
        EXPECT_NE (editor, nullptr) << "createEditor must return the Velmora editor";
        return std::unique_ptr<FmSynthAudioProcessorEditor> (editor);
    }

    static juce::TextButton& button (FmSynthAudioProcessorEditor& e, const char* id)
    {
        auto* b = child<juce::TextButton> (e, id);
        EXPECT_NE (b, nullptr) << id;
        return *b;
    }

    static void click (juce::Button& b)
    {
        // triggerClick() posts the click as a message instead of running it, so without the pump
        // the test would still read the old size.
        b.triggerClick();
        pumpMessages (20);
    }

    // getBounds() gives the panel before its transform, so the transform is applied here and the
    // result rounded to whole pixels. It is in the editor's coordinates: (512, 0, 1024, 1146) for
    // a window 2048 wide.
    static juce::Rectangle<int> panelAreaOnScreen (FmSynthAudioProcessorEditor& e)
    {
        auto& content = e.getContent();
        return content.getBounds().toFloat().transformedBy (content.getTransform()).toNearestInt();
    }

    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
};
} // namespace

TEST_F (EditorWindow, NewProcessorOpensAtTheBaseSize)
{
    auto editor = openEditor();

    EXPECT_EQ (editor->getWidth(), 1024);
    EXPECT_EQ (editor->getHeight(), 1146);
    EXPECT_FLOAT_EQ (editor->getCurrentScale(), 1.0f);
    EXPECT_EQ (editor->getContent().getBounds(), juce::Rectangle<int> (0, 0, 1024, 1146));
    EXPECT_TRUE (editor->getContent().getTransform().isIdentity());

    auto& smaller = button (*editor, "smallerButton");
    auto& bigger = button (*editor, "biggerButton");
    EXPECT_EQ (smaller.getButtonText(), "-");
    EXPECT_EQ (bigger.getButtonText(), "+");
    EXPECT_EQ (smaller.getTooltip(), "Smaller window");
    EXPECT_EQ (bigger.getTooltip(), "Bigger window");
    EXPECT_EQ (smaller.getBounds(), juce::Rectangle<int> (20, 35, 46, 24));
    EXPECT_EQ (bigger.getBounds(), juce::Rectangle<int> (72, 35, 46, 24));
    // The buttons lie over the panel's own area, so they must stay in front of it to be seen and
    // clicked.
    EXPECT_TRUE (smaller.isAlwaysOnTop());
    EXPECT_TRUE (bigger.isAlwaysOnTop());
    EXPECT_EQ (smaller.getParentComponent(), editor.get()) << "the buttons belong to the window";

    EXPECT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are the base size at 0.6 and 1.6, rounded: 614.4 x 687.6 gives 614 x 688, and
    // 1638.4 x 1833.6 gives 1638 x 1834. The fixed ratio is 1024 / 1146.
    EXPECT_EQ (constrainer->getMinimumWidth(), 614);
    EXPECT_EQ (constrainer->getMinimumHeight(), 688);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1638);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1834);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 0.893542757417103);
}

TEST_F (EditorWindow, ScaleButtonsWalkTheSizeChainsAndStopAtTheLimits)
{
    struct Chain
    {
        const char* buttonId;
        // The size after each click in turn. The last size appears twice, because a further click
        // at the limit must change nothing.
        std::vector<Size> sizes;
    };

    const Chain chains[] = {
        { "biggerButton",
          { { 1147, 1284 },
            { 1285, 1438 },
            { 1439, 1611 },
            { 1612, 1804 },
            { 1638, 1834 },
            { 1638, 1834 } } },
        { "smallerButton",
          { { 914, 1023 }, { 816, 913 }, { 728, 815 }, { 650, 727 }, { 614, 688 }, { 614, 688 } } },
    };

    for (const auto& chain : chains)
    {
        // Both chains use one processor, and the first leaves the largest scale stored; the reset
        // makes the second start from 1024 x 1146 too.
        processor.setEditorScale (1.0f);
        auto editor = openEditor();

        for (size_t step = 0; step < chain.sizes.size(); ++step)
        {
            click (button (*editor, chain.buttonId));

            const auto expected = chain.sizes[step];
            SCOPED_TRACE (juce::String (chain.buttonId) + " click " + juce::String (step + 1));
            EXPECT_EQ (editor->getWidth(), expected.w);
            EXPECT_EQ (editor->getHeight(), expected.h);

            // The scale in effect and the stored one are those of the size shown.
            const float shown =
                juce::jmin ((float) expected.h / 1146.0f, (float) expected.w / 1024.0f);
            // At the lower limit the width was rounded down, so 614 / 1024 is 0.5996; the clamp
            // brings the expected scale back to 0.6.
            EXPECT_FLOAT_EQ (editor->getCurrentScale(), juce::jlimit (0.6f, 1.6f, shown));
            EXPECT_FLOAT_EQ (processor.getEditorScale(), editor->getCurrentScale());

            // A button that can go no further is greyed.
            EXPECT_EQ (button (*editor, "biggerButton").isEnabled(), expected.w < 1638);
            EXPECT_EQ (button (*editor, "smallerButton").isEnabled(), expected.w > 614);
            EXPECT_EQ (panelAreaOnScreen (*editor).getWidth(), expected.w);
        }
    }
}

TEST_F (EditorWindow, FirstBiggerStepStoresTheScaleOfTheRoundedSize)
{
    auto editor = openEditor();
    click (button (*editor, "biggerButton"));

    // The stored scale comes from whole pixels: 1147 / 1024 is exactly 1.1201171875, which is
    // below 1284 / 1146, so the width decides.
    EXPECT_FLOAT_EQ (processor.getEditorScale(), 1.1201171875f);
}

TEST_F (EditorWindow, WideWindowCentresThePanelAtScaleOne)
{
    auto editor = openEditor();
    // The width alone would allow a scale of 2, but the height holds it at 1. The spare 1024
    // pixels are split into two bars of 512, which also moves the buttons from x 20 and 72 to 532
    // and 584.
    editor->setSize (2048, 1146);

    EXPECT_FLOAT_EQ (editor->getCurrentScale(), 1.0f);
    EXPECT_EQ (editor->getContent().getBounds(), juce::Rectangle<int> (0, 0, 1024, 1146));
    EXPECT_EQ (panelAreaOnScreen (*editor), juce::Rectangle<int> (512, 0, 1024, 1146));
    EXPECT_EQ (button (*editor, "smallerButton").getBounds(),
               juce::Rectangle<int> (532, 35, 46, 24));
    EXPECT_EQ (button (*editor, "biggerButton").getBounds(),
               juce::Rectangle<int> (584, 35, 46, 24));

    // The bars either side show the window's background colour.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    // 511 and 1536 are the bar pixels right next to the panel, which covers x 512 to 1535.
    for (int x : { 5, 300, 511, 1536, 1800, 2042 })
        EXPECT_TRUE (widgettest::pixelIs (image, x, 600, palette::kBackground, 0)) << x;
    EXPECT_FALSE (widgettest::pixelIs (image, 600, 600, palette::kBackground, 0))
        << "the panel covers the middle";
}

TEST_F (EditorWindow, RestoredScaleIsFollowedOnTheNextTick)
{
    auto editor = openEditor();

    juce::MemoryBlock state;
    {
        FmSynthAudioProcessor other;
        other.setEditorScale (1.3f);
        other.getStateInformation (state);
    }
    processor.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (editor->getWidth(), 1024) << "nothing moves before the timer runs";

    // Called directly, so the test need not wait for a real timer. 1024 x 1.3 is 1331.2 and 1146 x
    // 1.3 is 1489.8, hence 1331 x 1490.
    editor->timerCallback();
    EXPECT_EQ (editor->getWidth(), 1331);
    EXPECT_EQ (editor->getHeight(), 1490);

    editor->timerCallback();
    EXPECT_EQ (editor->getWidth(), 1331) << "a followed scale is not followed again";
}

TEST_F (EditorWindow, FitsIntoAParentContainerIgnoringOnePixel)
{
    struct Case
    {
        Size parent;
        Size editor;
    };

    // 1300 x 1000 allows a scale of 1.27 by width but 0.8726 by height, so the editor's width
    // becomes 893.5, rounded to 894.
    const Case cases[] = {
        { { 1025, 1147 }, { 1024, 1146 } }, // one pixel off: ignored
        { { 1026, 1148 }, { 1026, 1148 } }, // two pixels: followed
        { { 2048, 1146 }, { 1024, 1146 } }, // the height limits the scale
        { { 1300, 1000 }, { 894, 1000 } },
        { { 300, 300 }, { 614, 688 } }, // below the smallest scale
        { { 0, 900 }, { 1024, 1146 } }, // an empty parent is ignored
        { { 900, 0 }, { 1024, 1146 } },
    };

    for (const auto& c : cases)
    {
        processor.setEditorScale (1.0f);
        auto editor = openEditor();
        juce::Component parent;
        parent.setSize (1024, 1146);
        parent.addAndMakeVisible (*editor);

        parent.setSize (c.parent.w, c.parent.h);

        SCOPED_TRACE (juce::String (c.parent.w) + " x " + juce::String (c.parent.h));
        EXPECT_EQ (editor->getWidth(), c.editor.w);
        EXPECT_EQ (editor->getHeight(), c.editor.h);

        parent.removeChildComponent (editor.get());
    }
}

TEST_F (EditorWindow, EditorInALargerContainerKeepsItsSizeOnTicks)
{
    auto editor = openEditor();
    juce::Component parent;
    parent.setSize (1024, 1146);
    parent.addAndMakeVisible (*editor);
    parent.setSize (1500, 1500); // editor becomes 1340 x 1500, narrower than the parent

    const auto before = editor->getBounds();
    // In a window of its own this scale would give 819 x 917; inside a container the parent's size
    // decides, and a tick must not undo that.
    processor.setEditorScale (0.8f);
    editor->timerCallback();

    EXPECT_EQ (editor->getBounds(), before);
    parent.removeChildComponent (editor.get());
}

TEST_F (EditorWindow, ReopeningRestoresTheSize)
{
    {
        // The inner block closes this editor before the next one opens, so the size has to come
        // back through the scale kept in the processor.
        auto editor = openEditor();
        click (button (*editor, "biggerButton"));
        click (button (*editor, "biggerButton"));
        ASSERT_EQ (editor->getWidth(), 1285);
    }

    auto reopened = openEditor();
    EXPECT_EQ (reopened->getWidth(), 1285);
    EXPECT_EQ (reopened->getHeight(), 1438);
}
