// What the editor repaints while it runs: with one key lit, each animation frame
// asks for that key's area only; with nothing lit or moving, its timers ask for
// nothing and the keyboard's animation is not running.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "support/TempDataFolder.h"
#include "widgets/VelmoraKeyboard.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>
#include <thread>

namespace
{
class EditorRepaints : public testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::unique_ptr<FmSynthAudioProcessorEditor> (
            dynamic_cast<FmSynthAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        keyboard = editor->getContent().getKeyboard();
        ASSERT_NE (keyboard, nullptr);

        // The recorder on the editor sees every repaint of every part of it.
        recorder = &widgettest::RepaintCounter::installOn (*editor);
    }

    void TearDown() override
    {
        processor.getKeyboardState().allNotesOff (0);
        editor.reset();
    }

    // One frame of everything the editor runs by itself: the key animation, the
    // panel's follow-up and the scale follow-up.
    void runFrame()
    {
        keyboard->timerCallback();
        editor->getContent().timerCallback();
        editor->timerCallback();
    }

    // Where a key's light may show, from the keyboard's geometry (906 x 120, 36
    // white keys): the key's own column and the light pool round its centre along
    // the top edge, 2.6 white keys wide and reaching 0.832 white keys down.
    juce::Rectangle<int> lightBoundsInEditor (int note, float keyCentreInWhiteKeys)
    {
        juce::ignoreUnused (note);
        const float wW = (float) keyboard->getWidth() / 36.0f;
        const juce::Rectangle<float> pool ((keyCentreInWhiteKeys - 1.3f) * wW, 0.0f, 2.6f * wW,
                                           0.32f * 2.6f * wW);
        const juce::Rectangle<float> column ((keyCentreInWhiteKeys - 0.5f) * wW, 0.0f, wW,
                                             (float) keyboard->getHeight());
        const auto local = pool.getUnion (column).expanded (2.0f).getSmallestIntegerContainer();
        return editor->getLocalArea (keyboard, local);
    }

    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
    std::unique_ptr<FmSynthAudioProcessorEditor> editor;
    VelmoraKeyboard* keyboard = nullptr;
    widgettest::RepaintCounter* recorder = nullptr;
};
} // namespace

TEST_F (EditorRepaints, OneLitKeyRepaintsOnlyThatKeyInEveryFrame)
{
    struct Case
    {
        const char* what;
        float scale;
        int note;
        float centreInWhiteKeys; // the key's centre line, in white-key widths from the left
    };

    const Case cases[] = {
        { "middle C at 1.0", 1.0f, 60, 14.5f },
        { "C#4 (black) at 1.0", 1.0f, 61, 15.0f },
        { "middle C at 1.6", 1.6f, 60, 14.5f },
        { "lowest C at 0.6", 0.6f, 36, 0.5f },
    };

    for (const auto& c : cases)
    {
        processor.setEditorScale (c.scale);
        editor->timerCallback(); // takes the new size
        const auto allowed = lightBoundsInEditor (c.note, c.centreInWhiteKeys);
        const auto keyboardArea = editor->getLocalArea (keyboard, keyboard->getLocalBounds());

        processor.getKeyboardState().noteOn (1, c.note, 0.8f);
        EXPECT_TRUE (keyboard->isAnimating()) << c.what << ": a played note starts the light";

        // Rising, then pulsing: frames repaint inside the key's light and nowhere else;
        // the rise repaints every frame, the pulse whenever the light has moved visibly.
        int framesWithRepaints = 0;

        for (int frame = 0; frame < 60; ++frame)
        {
            recorder->area.clear();
            runFrame();

            if (frame < 4)
            {
                EXPECT_FALSE (recorder->area.isEmpty()) << c.what << ", rising frame " << frame;
            }

            framesWithRepaints += recorder->area.isEmpty() ? 0 : 1;
            EXPECT_TRUE (recorder->area.isEmpty() || allowed.contains (recorder->area.getBounds()))
                << c.what << ", frame " << frame << ": repainted "
                << recorder->area.getBounds().toString() << ", the key's light is "
                << allowed.toString();
        }

        EXPECT_GE (framesWithRepaints, 20) << c.what << ": the pulse shows";

        // The area of the last repainting frame is a small part of the keyboard.
        while (recorder->area.isEmpty())
            runFrame();

        long long repainted = 0;
        for (const auto& r : recorder->area)
            repainted += (long long) r.getWidth() * r.getHeight();
        EXPECT_LT (repainted * 10, (long long) keyboardArea.getWidth() * keyboardArea.getHeight())
            << c.what;

        // Fading out after the release, still key by key, then silence.
        processor.getKeyboardState().noteOff (1, c.note, 0.0f);

        for (int frame = 0; frame < 120 && keyboard->isAnimating(); ++frame)
        {
            recorder->area.clear();
            runFrame();
            EXPECT_TRUE (recorder->area.isEmpty() || allowed.contains (recorder->area.getBounds()))
                << c.what << ", fade frame " << frame;
        }

        EXPECT_FALSE (keyboard->isAnimating()) << c.what << ": the light stops once dark";
        EXPECT_EQ (keyboard->getKeyGlow (c.note), 0.0f) << c.what;
    }
}

TEST_F (EditorRepaints, NothingLitOrMovingRepaintsNothing)
{
    // Let any start-up work settle first.
    for (int frame = 0; frame < 5; ++frame)
        runFrame();

    recorder->count = 0;
    recorder->area.clear();

    for (int frame = 0; frame < 100; ++frame)
        runFrame();

    EXPECT_EQ (recorder->count, 0) << "repainted " << recorder->area.getBounds().toString();
    EXPECT_FALSE (keyboard->isAnimating());
}

TEST_F (EditorRepaints, ANoteFromTheAudioThreadLightsItsKeyThroughTheIdlePoll)
{
    ASSERT_FALSE (keyboard->isAnimating());

    // MIDI input reaches the keyboard state on the audio thread.
    std::thread audio ([this] { processor.getKeyboardState().noteOn (1, 64, 1.0f); });
    audio.join();
    EXPECT_FALSE (keyboard->isAnimating()) << "the audio thread starts no timer";

    keyboard->timerCallback(); // the next idle poll
    EXPECT_TRUE (keyboard->isAnimating());
    EXPECT_GT (keyboard->getKeyGlow (64), 0.0f);
}
