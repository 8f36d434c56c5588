// The editor as it opens on a screen and as it is played: the scale that fits the
// display, the zoom glyphs drawn in proportion at every scale, the tooltip window,
// and notes from the computer keyboard through the real processor's keyboard state.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/VelmoraKeyboard.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

using editortest::child;

namespace
{
using Editor = FmSynthAudioProcessorEditor;

// Tells whether the window at this scale, frame included, fits the area. The decoration is added
// after scaling, so it takes the same number of pixels at every scale, and an exact fit counts. At
// 0.6 the editor is 614 x 688, so it fails an 800 x 600 area on height alone, even with no
// decoration.
bool windowFits (float scale, juce::Rectangle<int> area, juce::BorderSize<int> decoration)
{
    const auto size = Editor::sizeForScale (scale);
    return size.x + decoration.getLeftAndRight() <= area.getWidth() &&
           size.y + decoration.getTopAndBottom() <= area.getHeight();
}
} // namespace

// Each row is checked twice: the result must lie in a hand-set range, and it must agree with
// windowFits, which works the answer out independently of fittingScale.
TEST (EditorFit, LargestFittingScaleOrTheSavedOne)
{
    const auto standalone = Editor::standaloneDecoration();
    // A default BorderSize is zero on all sides, so these rows measure the bare editor.
    const juce::BorderSize<int> none;

    struct Case
    {
        const char* what;
        float saved;
        juce::Rectangle<int> area;
        juce::BorderSize<int> decoration;
        float expectedAtLeast; // the result lies in [expectedAtLeast, expectedAtMost]
        float expectedAtMost;
    };

    // Height decides the rows that shrink, because the editor is 1024 x 1146 at 1.0. Without
    // decoration a 1080-high area allows about 1080 / 1146 = 0.942, inside the 0.9 to 0.95 row,
    // and a 768-high area allows about 0.67, so a saved 0.65 stays. Rows with equal limits demand
    // that exact value.
    const Case cases[] = {
        { "1.0 on 1920 x 1080, standalone", 1.0f, { 0, 0, 1920, 1080 }, standalone, 0.85f, 0.93f },
        { "1.0 on 1366 x 768, standalone", 1.0f, { 0, 0, 1366, 768 }, standalone, 0.6f, 0.62f },
        { "1.6 on 1920 x 1200, standalone", 1.6f, { 0, 0, 1920, 1200 }, standalone, 0.9f, 0.995f },
        { "1.0 on 1920 x 1440 fits as saved", 1.0f, { 0, 0, 1920, 1440 }, standalone, 1.0f, 1.0f },
        { "0.65 on 1366 x 768 fits as saved", 0.65f, { 0, 0, 1366, 768 }, none, 0.65f, 0.65f },
        { "1.0 on 1920 x 1080, plug-in", 1.0f, { 0, 0, 1920, 1080 }, none, 0.9f, 0.95f },
        { "1.0 on 1920 x 1080, plug-in in a host's window",
          1.0f,
          { 0, 0, 1920, 1080 },
          Editor::hostDecoration(),
          0.85f,
          0.88f },
        { "1.6 on 2560 x 1440, plug-in in a host's window",
          1.6f,
          { 0, 0, 2560, 1440 },
          Editor::hostDecoration(),
          1.18f,
          1.2f },
        { "never below 0.6, even on 800 x 600", 1.0f, { 0, 0, 800, 600 }, standalone, 0.6f, 0.6f },
        { "no screen known: as saved", 1.3f, {}, standalone, 1.3f, 1.3f },
    };

    for (const auto& c : cases)
    {
        const float s = Editor::fittingScale (c.saved, c.area, c.decoration);
        EXPECT_GE (s, c.expectedAtLeast) << c.what;
        EXPECT_LE (s, c.expectedAtMost) << c.what;

        // At the minimum scale the window may be larger than the area, and an empty area gives
        // nothing to fit into, so neither case can be held to windowFits.
        if (s > Editor::kMinScale && !c.area.isEmpty())
        {
            EXPECT_TRUE (windowFits (s, c.area, c.decoration)) << c.what;
            // The largest: a slightly larger scale would not fit (unless saved fits).
            if (s < c.saved)
            {
                // A step of 0.002 adds about 2.3 pixels to the 1146 height, enough to change the
                // size after rounding to whole pixels. The result may therefore fall short of the
                // true limit by less than that step.
                EXPECT_FALSE (windowFits (s + 0.002f, c.area, c.decoration)) << c.what;
            }
        }
    }
}

namespace
{
class EditorInUse : public testing::Test
{
protected:
    // createEditor hands over ownership, so the editor dies with the test's local pointer, before
    // the fixture's processor that it works on. The result is null if the editor is of another
    // type, so each test asserts on it first.
    std::unique_ptr<Editor> openEditor()
    {
        return std::unique_ptr<Editor> (dynamic_cast<Editor*> (processor.createEditor()));
    }

    // Declared before the processor so that it is constructed first and destroyed last, covering
    // the processor's whole life.
    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
};

// The bounding box of the pixels in area that are close to colour.
juce::Rectangle<int> glyphBounds (const juce::Image& image, juce::Rectangle<int> area,
                                  juce::Colour colour)
{
    // The minima start above any picture coordinate and the maxima below, so the first match sets
    // all four. An x1 still at -1 means that nothing matched, and the result is an empty
    // rectangle. Both ends are inclusive, hence the + 1: a single matching pixel gives 1 x 1.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (widgettest::channelDistance (image.getPixelAt (x, y), colour) <= 40)
            {
                x0 = juce::jmin (x0, x);
                y0 = juce::jmin (y0, y);
                x1 = juce::jmax (x1, x);
                y1 = juce::jmax (y1, y);
            }

    return x1 < 0 ? juce::Rectangle<int>()
                  : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
} // namespace

TEST_F (EditorInUse, ZoomGlyphsKeepTheirProportionAtEveryScale)
{
    for (const float scale : { 0.6f, 1.0f, 1.6f })
    {
        // Set before the editor is created, so each pass opens a new editor at its scale instead
        // of resizing an open one.
        processor.setEditorScale (scale);
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);

        auto* smaller = child<juce::TextButton> (*editor, "smallerButton");
        auto* bigger = child<juce::TextButton> (*editor, "biggerButton");
        ASSERT_NE (smaller, nullptr);
        ASSERT_NE (bigger, nullptr);

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        widgettest::savePng (image, "zoom-buttons-" + juce::String (scale, 1));

        // The glyph colour is the buttons' text colour, or the greyed text of a button
        // at its scale limit; the border is inset from it.
        auto glyphColour = [] (const juce::TextButton& b)
        {
            return b.isEnabled() ? palette::kLabelText
                                 : palette::kPanelFill.interpolatedWith (palette::kHeading, 0.6f);
        };
        // getBounds is relative to the button's parent but is used here as picture coordinates,
        // which holds only while that parent shares the editor's origin and is not itself scaled.
        const auto minus =
            glyphBounds (image, smaller->getBounds().reduced (3), glyphColour (*smaller));
        const auto plus =
            glyphBounds (image, bigger->getBounds().reduced (3), glyphColour (*bigger));
        const auto what = "scale " + std::to_string (scale);
        ASSERT_FALSE (minus.isEmpty()) << what;
        ASSERT_FALSE (plus.isEmpty()) << what;

        // Lengths are taken from the real button height, with tolerances in whole pixels for
        // rounding and soft edges. For a height of 30, the minus should be 12.6 long, so 11 to 14
        // pass.
        const float h = (float) smaller->getHeight();
        EXPECT_NEAR ((float) minus.getWidth(), 0.42f * h, 2.0f) << what << ": length of -";
        EXPECT_NEAR (plus.getWidth(), minus.getWidth(), 1) << what << ": - and + equally wide";
        EXPECT_NEAR (plus.getHeight(), plus.getWidth(), 1) << what << ": + as tall as wide";
        // The floor of one pixel takes over below a height of about 12, where 0.085 of it would be
        // thinner than a pixel.
        EXPECT_NEAR ((float) minus.getHeight(), juce::jmax (1.0f, 0.085f * h), 1.0f)
            << what << ": - is one stroke";
        EXPECT_EQ (plus.getCentreY(), minus.getCentreY()) << what << ": on one line";
        EXPECT_NEAR (minus.getCentreY(), smaller->getBounds().getCentreY(), 1) << what;
        EXPECT_NEAR (plus.getCentreX(), bigger->getBounds().getCentreX(), 1) << what;
    }
}

TEST_F (EditorInUse, OwnsATooltipWindow)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    juce::TooltipWindow* tooltips = nullptr;

    // Looks by type among direct children only, so a tooltip window nested deeper in the editor
    // would not be found.
    for (auto* c : editor->getChildren())
        if (auto* t = dynamic_cast<juce::TooltipWindow*> (c))
            tooltips = t;

    ASSERT_NE (tooltips, nullptr) << "without a tooltip window no tooltip ever shows";
    EXPECT_TRUE (tooltips->isAlwaysOnTop());
    EXPECT_FALSE (tooltips->isVisible()) << "nothing shows until the mouse rests on a control";
}

TEST_F (EditorInUse, ComputerKeysPlayThroughTheKeyboardStateAndLightTheKey)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto* keyboard = editor->getContent().getKeyboard();
    ASSERT_NE (keyboard, nullptr);

    std::set<int> down;
    editor->setComputerKeyboardEnabled (true);
    // Replaces the query for physical keys with a lookup in the set, held by reference, so the
    // test presses and releases keys by editing the set.
    editor->getComputerKeyboard().isKeyDown = [&down] (int code) { return down.count (code) > 0; };

    auto press = [&] (char c)
    {
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (c, {}, (juce::juce_wchar) c))) << c;
        // The key must be in the set before keyStateChanged, since a playing key found missing
        // there counts as released, as the release of 'a' below shows.
        down.insert (c);
        editor->keyStateChanged (true);
    };

    press ('a');
    press ('w');
    EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 60));
    EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 61));
    EXPECT_TRUE (keyboard->isKeyHeld (60));

    // Called by hand because the test dispatches no messages, so no timer would fire.
    keyboard->timerCallback();
    EXPECT_GT (keyboard->getKeyGlow (60), 0.0f) << "the key lights like a mouse note";

    down.erase ('a');
    editor->keyStateChanged (false);
    EXPECT_FALSE (processor.getKeyboardState().isNoteOn (1, 60));
    EXPECT_TRUE (processor.getKeyboardState().isNoteOn (1, 61));

    // Switching the input off (as a plug-in has it) stops what it was playing and
    // leaves the keys to the host.
    editor->setComputerKeyboardEnabled (false);
    // 'w' is still in the set, so it is the switch that ends note 61 and not a key release.
    EXPECT_FALSE (processor.getKeyboardState().isNoteOn (1, 61));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('s', {}, 's')));
    down.insert ('s');
    editor->keyStateChanged (true);
    EXPECT_FALSE (processor.getKeyboardState().isNoteOn (1, 62));
}

// The velocity set with C / V reaches the notes played after it (the default plays as
// before), and the keyboard shows the new value.
TEST_F (EditorInUse, ComputerKeysPlayAtTheVelocityThePlayerSets)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    auto* keyboard = editor->getContent().getKeyboard();
    ASSERT_NE (keyboard, nullptr);

    struct VelocityRecorder : juce::MidiKeyboardState::Listener
    {
        std::vector<std::pair<int, float>> ons;
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override
        {
            ons.emplace_back (note, velocity);
        }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    } recorder;
    processor.getKeyboardState().addListener (&recorder);

    std::set<int> down;
    editor->setComputerKeyboardEnabled (true);
    editor->getComputerKeyboard().isKeyDown = [&down] (int code) { return down.count (code) > 0; };

    // Note keys get a full press and release, so no note is held over into the next tap. The
    // velocity keys act on keyPressed alone.
    auto tap = [&] (char c, bool plays)
    {
        EXPECT_TRUE (editor->keyPressed (juce::KeyPress (c, {}, (juce::juce_wchar) c))) << c;

        if (plays)
        {
            down.insert (c);
            editor->keyStateChanged (true);
            down.erase (c);
            editor->keyStateChanged (false);
        }
    };

    tap ('a', true);
    EXPECT_TRUE (keyboard->getNotice().isEmpty()) << "nothing shows until the velocity changes";
    tap ('c', false);
    tap ('c', false);
    // Two C presses take the default 100 to 60, and three V presses then take 60 to 120: 20 per
    // press.
    EXPECT_EQ (keyboard->getNotice(), "Velocity 60");
    tap ('s', true);
    tap ('v', false);
    tap ('v', false);
    tap ('v', false);
    EXPECT_EQ (keyboard->getNotice(), "Velocity 120");
    tap ('d', true);

    // The processor outlives this local recorder, so it must be unregistered before the test
    // returns.
    processor.getKeyboardState().removeListener (&recorder);

    // MidiKeyboardState passes velocities on as 7-bit values.
    const std::vector<std::pair<int, int>> expected { { 60, 100 }, { 62, 60 }, { 64, 120 } };
    // Stops the test on a wrong count, so the loop cannot index past the recorded notes.
    ASSERT_EQ (recorder.ons.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (recorder.ons[i].first, expected[i].first);
        // The listener gets velocity as a fraction of 1, so 100 arrives as about 0.787, and
        // rounding removes the float error.
        EXPECT_EQ (juce::roundToInt (recorder.ons[i].second * 127.0f), expected[i].second)
            << expected[i].first;
    }
}

TEST_F (EditorInUse, APlugInEditorLeavesTheComputerKeyboardToTheHost)
{
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Nothing here calls setComputerKeyboardEnabled, so this checks the state in which the editor
    // opens.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (editor->getWantsKeyboardFocus());
}
