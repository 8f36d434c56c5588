/*
 * Tests the on-screen keyboard from both ends: synthetic mouse events must turn into exact note
 * events on the processor's keyboard state, and notes arriving on that state must light keys,
 * pulse and fade. The fixture connects the two through one shared state, on which a log listens
 * beside the keyboard. Time passes only as tests call the timer callback by hand, so a glow level
 * depends on a count of ticks rather than on the clock. Later tests compare rendered pixels with
 * colours computed from the current glow, and the last one replays the requested repaint areas to
 * check them against full frames.
 */
#include "widgets/VelmoraKeyboard.h"

#include "WidgetTestSupport.h"
#include "plugin/PluginProcessor.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"

#include <memory>
#include <vector>

using widgettest::mouseAt;
using widgettest::pixelIs;

namespace
{
constexpr int kPanelWidth = 906;
constexpr int kPanelHeight = 120;
// 906 / 36 is about 25.167 pixels for each white key. White key n, counted from 0 at the left,
// covers n to n + 1 pitches, so C4 (n = 14) starts near 352.3 and C#4 is centred on the boundary
// at 15 pitches, 377.5.
constexpr float kWhitePitch = (float) kPanelWidth / 36.0f;

// One recorded or expected note message. Field order matters, because the helpers and the log fill
// it by position.
struct NoteEvent
{
    bool on;
    int channel;
    int note;
    float velocity;

    // Velocities come out of float arithmetic, so they match within 0.0001; the other fields must
    // be equal. The velocity of a note-off is compared too.
    bool operator== (const NoteEvent& o) const
    {
        return on == o.on && channel == o.channel && note == o.note &&
               std::abs (velocity - o.velocity) < 1.0e-4f;
    }
};

// Lets a failed comparison print readable events such as on(1, 60, 0.908333). It has to live in
// the namespace of NoteEvent, where GoogleTest's lookup by argument type finds it.
std::ostream& operator<< (std::ostream& os, const NoteEvent& e)
{
    return os << (e.on ? "on(" : "off(") << e.channel << ", " << e.note << ", " << e.velocity
              << ")";
}

// Expected events are on channel 1, so a keyboard that played on another channel would fail the
// comparison.
NoteEvent on (int note, float velocity)
{
    return { true, 1, note, velocity };
}

// The velocity is part of the comparison, so a release by mouse has to arrive with velocity 0.
NoteEvent off (int note)
{
    return { false, 1, note, 0.0f };
}

// Every note-on and note-off that passes through a keyboard state, in order.
struct NoteLog : juce::MidiKeyboardState::Listener
{
    std::vector<NoteEvent> events;

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ true, channel, note, velocity });
    }

    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        events.push_back ({ false, channel, note, velocity });
    }
};

// The velocity expected for a press at height y: 0.45 at the top edge, rising towards 1.0 at the
// bottom. For y = 100 it is 0.45 + 0.55 * 100 / 120, about 0.908.
float velocityAt (float y)
{
    return 0.45f + 0.55f * y / (float) kPanelHeight;
}

// A real processor whose data folder is a temporary one, and a keyboard at the
// panel's size playing into it.
class VelmoraKeyboardTest : public ::testing::Test
{
protected:
    // The processor comes first because the keyboard is built on its state. The log joins last and
    // so records nothing from construction.
    void SetUp() override
    {
        processor = std::make_unique<FmSynthAudioProcessor>();
        keyboard = std::make_unique<VelmoraKeyboard> (processor->getKeyboardState());
        keyboard->setSize (kPanelWidth, kPanelHeight);
        processor->getKeyboardState().addListener (&log);
    }

    // Runs in the reverse order of SetUp: the log leaves while the state still exists, and the
    // keyboard goes before the processor that owns its state. A test may already have destroyed
    // the keyboard; resetting an empty pointer does nothing.
    void TearDown() override
    {
        processor->getKeyboardState().removeListener (&log);
        keyboard.reset();
        processor.reset();
    }

    // Advances the animation by whole steps without a message loop, so a test gets the same frames
    // however slowly it runs.
    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            keyboard->timerCallback();
    }

    // A full paint at scale 1, so pixel coordinates in the image equal component coordinates.
    juce::Image render() { return widgettest::renderOver (*keyboard, palette::kBackground); }

    TempDataFolder dataFolder; // before the processor, which reads it when built
    std::unique_ptr<FmSynthAudioProcessor> processor;
    std::unique_ptr<VelmoraKeyboard> keyboard;
    NoteLog log;
};

} // namespace

//==============================================================================
TEST_F (VelmoraKeyboardTest, NameAndRange)
{
    EXPECT_EQ (keyboard->getName(), "velmoraKeyboard");
    EXPECT_EQ (keyboard->getMouseNote(), -1);
}

struct HitCase
{
    const char* what;
    float x;
    float y;
    int note;
};

// Checks the hit test at the outer edges and around black keys. The keyboard area includes its
// left and top edges but not x = 906 or y = 120. A black key wins over the white keys beneath it
// down to 0.62 of the height; from there the white-key boundary decides, so in the C#4 column x =
// 377.0 gives C4 and 380.0 gives D4.
TEST_F (VelmoraKeyboardTest, NoteAtPositionAtPanelSize)
{
    const float bottomOfBlackKeys = 0.62f * kPanelHeight; // 74.4
    const HitCase cases[] = {
        { "top-left corner", 0.0f, 0.0f, 36 },
        { "between D#2 and F#2, above E2", 65.0f, 10.0f, 40 },
        { "between D#2 and F#2, above F2", 85.0f, 10.0f, 41 },
        { "centre of C#4", 377.5f, 10.0f, 61 },
        { "C#4 column just above its bottom", 377.5f, bottomOfBlackKeys - 0.1f, 61 },
        { "C#4 column at 0.62 h, left half", 377.0f, bottomOfBlackKeys, 60 },
        { "C#4 column at 0.62 h, right half", 380.0f, bottomOfBlackKeys, 62 },
        { "centre of C4 low down", 364.92f, 110.0f, 60 },
        { "top of the rightmost column", 905.5f, 0.0f, 96 },
        { "bottom of the rightmost column", 905.99f, 119.99f, 96 },
        { "highest black key A#6", 34.0f * kWhitePitch, 5.0f, 94 },
        { "left of the keyboard", -0.01f, 50.0f, -1 },
        { "right of the keyboard", 906.0f, 50.0f, -1 },
        { "above the keyboard", 100.0f, -0.01f, -1 },
        { "below the keyboard", 100.0f, 120.0f, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyboard->noteAtPosition ({ c.x, c.y }), c.note) << c.what;
}

// Uses a wider keyboard because 906 / 36 has no exact float value, so at panel size a position
// could not be put exactly on a black key's edge.
TEST_F (VelmoraKeyboardTest, BlackKeyEdgeAtExactlyAHalfWidthCounts)
{
    // 3600 wide: a white-key pitch of exactly 100, black keys 62 wide; C#4 is centred
    // on x = 1500.
    keyboard->setSize (3600, kPanelHeight);

    // Half of 62 is 31, so C#4 runs from 1469 to 1531 with both ends included; 0.01 further out
    // belongs to the white neighbour.
    const HitCase cases[] = {
        { "right edge of C#4", 1531.0f, 10.0f, 61 },
        { "left edge of C#4", 1469.0f, 10.0f, 61 },
        { "just right of C#4", 1531.01f, 10.0f, 62 },
        { "just left of C#4", 1468.99f, 10.0f, 60 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (keyboard->noteAtPosition ({ c.x, c.y }), c.note) << c.what;
}

//==============================================================================
TEST_F (VelmoraKeyboardTest, VelocityFollowsThePressHeight)
{
    struct Case
    {
        float y;
        float velocity;
    };

    // At x = 100 the first two presses land on F#2 (centred near 100.7) and the last on F2 below
    // it. The expected 0.725 at y = 60 is half of the whole height, which shows that a black key
    // is not scaled by its own shorter height. At 119.99 the result is 0.99995, within the
    // tolerance of 1.0.
    for (const auto& c : { Case { 0.0f, 0.45f }, Case { 60.0f, 0.725f }, Case { 119.99f, 1.0f } })
    {
        log.events.clear();
        keyboard->mouseDown (mouseAt (*keyboard, { 100.0f, c.y }));
        keyboard->mouseUp (mouseAt (*keyboard, { 100.0f, c.y }));

        // Must be an ASSERT: the lines below index the events, which would be out of bounds if
        // none had arrived.
        ASSERT_EQ (log.events.size(), 2u) << "y = " << c.y;
        EXPECT_TRUE (log.events[0].on);
        EXPECT_NEAR (log.events[0].velocity, c.velocity, 1.0e-4f) << "y = " << c.y;
    }
}

// One step of a mouse gesture, at a position in component coordinates that may lie outside the
// keyboard.
struct MouseStep
{
    enum Kind
    {
        down,
        drag,
        up
    } kind;
    float x;
    float y;
};

// A whole gesture and the full list of events it must produce; an empty list means that it must
// stay silent.
struct GestureCase
{
    const char* what;
    std::vector<MouseStep> steps;
    std::vector<NoteEvent> expected;
};

// Compares complete event lists, so an extra, missing or reordered event fails. In a glissando the
// old note ends before the next begins, and each new note takes its velocity from the height where
// the drag entered the key. Movement inside one key changes neither note nor velocity.
TEST_F (VelmoraKeyboardTest, MouseGesturesProduceExactlyTheseNotes)
{
    // C4 (60) spans x 352.3..377.5, D4 (62) 377.5..402.7, E4 (64) 402.7..427.8.
    using S = MouseStep;
    const GestureCase cases[] = {
        { "press and release",
          { { S::down, 360.0f, 100.0f }, { S::up, 360.0f, 100.0f } },
          { on (60, velocityAt (100.0f)), off (60) } },
        { "drag within a key re-triggers nothing",
          { { S::down, 360.0f, 100.0f },
            { S::drag, 365.0f, 80.0f },
            { S::drag, 356.0f, 118.0f },
            { S::up, 356.0f, 118.0f } },
          { on (60, velocityAt (100.0f)), off (60) } },
        { "glissando to the next keys",
          { { S::down, 360.0f, 100.0f },
            { S::drag, 390.0f, 110.0f },
            { S::drag, 415.0f, 90.0f },
            { S::up, 415.0f, 90.0f } },
          { on (60, velocityAt (100.0f)), off (60), on (62, velocityAt (110.0f)), off (62),
            on (64, velocityAt (90.0f)), off (64) } },
        { "dragging off turns the note off and mouse-up sends nothing",
          { { S::down, 10.0f, 100.0f },
            { S::drag, -5.0f, 100.0f },
            { S::drag, -40.0f, 60.0f },
            { S::up, -40.0f, 60.0f } },
          { on (36, velocityAt (100.0f)), off (36) } },
        { "coming back in starts a new note",
          { { S::down, 10.0f, 100.0f },
            { S::drag, 10.0f, 130.0f },
            { S::drag, 30.0f, 100.0f },
            { S::up, 30.0f, 100.0f } },
          { on (36, velocityAt (100.0f)), off (36), on (38, velocityAt (100.0f)), off (38) } },
        { "drag without a press does nothing",
          { { S::drag, 360.0f, 100.0f }, { S::up, 360.0f, 100.0f } },
          {} },
        { "press off the keys", { { S::down, 360.0f, 125.0f }, { S::up, 360.0f, 125.0f } }, {} },
    };

    for (const auto& c : cases)
    {
        // The cases share one keyboard and one log, so each starts with an empty log and relies on
        // the previous gesture having ended with a mouse-up.
        log.events.clear();

        for (const auto& s : c.steps)
        {
            const auto e = mouseAt (*keyboard, { s.x, s.y }, s.kind == S::drag);

            if (s.kind == S::down)
                keyboard->mouseDown (e);
            else if (s.kind == S::drag)
                keyboard->mouseDrag (e);
            else
                keyboard->mouseUp (e);
        }

        EXPECT_EQ (log.events, c.expected) << c.what;
        // Whatever the gesture did, the keyboard must no longer remember a mouse note; one left
        // over would affect the next case.
        EXPECT_EQ (keyboard->getMouseNote(), -1) << c.what;
        // The mask 0xffff covers all 16 MIDI channels, so a C4 left sounding on another channel
        // would also be found.
        EXPECT_FALSE (processor->getKeyboardState().isNoteOnForChannels (0xffff, 60)) << c.what;
    }
}

// A keyboard destroyed in mid-press must send the note-off itself, since no mouse-up will follow
// and the note would keep sounding. The processor and the log outlive it here, so the release can
// still be observed.
TEST_F (VelmoraKeyboardTest, DestroyingTheKeyboardReleasesTheMouseNote)
{
    keyboard->mouseDown (mouseAt (*keyboard, { 360.0f, 60.0f }));
    keyboard.reset();

    EXPECT_EQ (log.events, (std::vector<NoteEvent> { on (60, velocityAt (60.0f)), off (60) }));
    EXPECT_FALSE (processor->getKeyboardState().isNoteOn (1, 60));
}

//==============================================================================
TEST_F (VelmoraKeyboardTest, HeldKeySettlesTowardsItsVelocityLevelAndPulses)
{
    struct Case
    {
        float velocity;
        float level;
    };

    // Velocities out of the MIDI range reach the listener only from other sources,
    // so those cases call the listener directly.
    const Case cases[] = {
        { 0.5f, 0.675f }, { 1.0f, 1.0f }, { 0.0f, 0.35f }, { -0.5f, 0.35f }, { 1.7f, 1.0f }
    };

    // Each case lets the glow settle for 120 ticks, then samples the next 120 for the peak and
    // trough of the pulse. The peak is the velocity's level and the trough 0.64 of it: velocity
    // 0.5 gives 0.675 and 0.432. Velocities below 0 or above 1 behave like the nearest limit.
    for (const auto& c : cases)
    {
        keyboard->handleNoteOn (&processor->getKeyboardState(), 1, 60, c.velocity);
        tick (120);

        float highest = 0.0f;
        // Starts above the highest level a key reaches, so the first sample replaces it.
        float lowest = 2.0f;

        for (int i = 0; i < 120; ++i) // a little more than two pulses
        {
            tick (1);
            highest = juce::jmax (highest, keyboard->getKeyGlow (60));
            lowest = juce::jmin (lowest, keyboard->getKeyGlow (60));
        }

        EXPECT_NEAR (highest, c.level, 0.01f * c.level) << "velocity " << c.velocity;
        EXPECT_NEAR (lowest, 0.64f * c.level, 0.01f * c.level) << "velocity " << c.velocity;

        keyboard->handleNoteOff (&processor->getKeyboardState(), 1, 60, 0.0f);
        // Leaves the key time to go dark, so the next case does not begin with light from this
        // one. A fade from full light takes at most 53 ticks.
        tick (80);
    }
}

// Here the note goes through the shared state, so this also proves that the keyboard listens to
// it. The glow must climb on each of the first four ticks, not jump or wait.
TEST_F (VelmoraKeyboardTest, NoteOnFromTheStateLightsTheKeyAtVelocityHalf)
{
    processor->getKeyboardState().noteOn (1, 64, 0.5f);
    EXPECT_TRUE (keyboard->isKeyHeld (64));

    float previous = 0.0f;

    for (int i = 0; i < 4; ++i)
    {
        tick (1);
        EXPECT_GT (keyboard->getKeyGlow (64), previous) << "rises within a few ticks";
        previous = keyboard->getKeyGlow (64);
    }

    tick (200);
    // After settling, the glow may be anywhere in its pulse, so the test allows the whole band
    // from trough to peak, about 0.42 to 0.68, instead of one value.
    EXPECT_GT (keyboard->getKeyGlow (64), 0.64f * 0.675f - 0.01f);
    EXPECT_LT (keyboard->getKeyGlow (64), 0.675f + 0.001f);
}

// Follows one key from full velocity to darkness. The glow must drop on every tick until it is
// exactly 0, and then repaint requests must stop, so an idle keyboard costs no painting.
TEST_F (VelmoraKeyboardTest, ReleasedKeyFadesOutAndRepaintsStop)
{
    // The keyboard owns the counter, so this reference is valid only while the keyboard lives.
    // Installing it also makes the keyboard visible and clears the count.
    auto& repaints = widgettest::RepaintCounter::installOn (*keyboard);

    tick (10);
    EXPECT_EQ (repaints.count, 0) << "no repaints while nothing is lit";

    processor->getKeyboardState().noteOn (1, 72, 1.0f);
    tick (100);
    processor->getKeyboardState().noteOff (1, 72, 0.0f);
    EXPECT_FALSE (keyboard->isKeyHeld (72));

    int ticksToDark = 0;
    float previous = keyboard->getKeyGlow (72);

    // The limit of 100 turns a glow that never reaches 0 into a failed check instead of an endless
    // loop.
    while (keyboard->getKeyGlow (72) > 0.0f && ticksToDark < 100)
    {
        tick (1);
        ++ticksToDark;
        EXPECT_LT (keyboard->getKeyGlow (72), previous);
        previous = keyboard->getKeyGlow (72);
    }

    // The range of 41 to 53 ticks leaves room for the point of the pulse at which the release
    // happened.
    EXPECT_GT (ticksToDark, 40);
    EXPECT_LE (ticksToDark, 53) << "a little under a second from full light";

    // Taken after the key is dark, because the tick that brings the glow to 0 may still ask for a
    // repaint.
    const int repaintsWhenDark = repaints.count;
    tick (10);
    EXPECT_EQ (repaints.count, repaintsWhenDark);
}

// The drawn keys run from 36 to 96, so 35 and 97 are the nearest notes outside. Such notes are
// still recorded as held, but they must get no glow and cause no repaint.
TEST_F (VelmoraKeyboardTest, NotesOutsideTheKeysLeaveNoTrace)
{
    auto& repaints = widgettest::RepaintCounter::installOn (*keyboard);

    for (int note : { 100, 35, 97, 0, 127 })
    {
        processor->getKeyboardState().noteOn (1, note, 1.0f);
        EXPECT_TRUE (keyboard->isKeyHeld (note)) << "recorded, note " << note;
        tick (30);
        EXPECT_EQ (keyboard->getKeyGlow (note), 0.0f) << "note " << note;
        processor->getKeyboardState().noteOff (1, note, 0.0f);
    }

    EXPECT_EQ (repaints.count, 0);
}

// 128 and -1 lie just beyond the two ends of the MIDI range. They go straight to the listener, and
// the query must also accept them and answer false.
TEST_F (VelmoraKeyboardTest, InvalidNoteNumbersFromTheStateAreIgnored)
{
    keyboard->handleNoteOn (&processor->getKeyboardState(), 1, 128, 1.0f);
    keyboard->handleNoteOn (&processor->getKeyboardState(), 1, -1, 1.0f);
    EXPECT_FALSE (keyboard->isKeyHeld (128));
    EXPECT_FALSE (keyboard->isKeyHeld (-1));
}

//==============================================================================
namespace
{
// The colour of a vertical gradient at distance y from its top. Callers pass the pixel's centre,
// hence the added 0.5: row 36 of a white key is sampled at 36.5 / 120, about 0.30 of the way down.
juce::Colour gradientAt (juce::Colour top, juce::Colour bottom, float y, float height)
{
    return top.interpolatedWith (bottom, y / height);
}
} // namespace

// Compares two frames of one keyboard, so the unlit one must be rendered before the notes start.
TEST_F (VelmoraKeyboardTest, PixelsOfLitAndUnlitKeys)
{
    const auto unlit = render();

    processor->getKeyboardState().noteOn (1, 60, 1.0f);
    processor->getKeyboardState().noteOn (1, 61, 1.0f);
    tick (90);
    const auto lit = render();
    // The glow keeps pulsing, so the expected colours are computed from the values at this frame
    // and not from a fixed level. No tick may come between the render and these reads.
    const float g60 = keyboard->getKeyGlow (60);
    const float g61 = keyboard->getKeyGlow (61);
    // Even the trough of a full-velocity pulse is 0.64, so a lower value means that the key never
    // lit and the colour checks would prove little.
    ASSERT_GT (g60, 0.5f);

    // Upper part of C4, left of C#4's column.
    const int wx = (int) (14.3f * kWhitePitch);
    // Row 36 is above the black keys' lower end at 74.4, yet column 359 is still on C4, because
    // C#4 begins near 369.7.
    const int wy = 36;
    // The accent is mixed in more strongly at the bottom of a white key (0.95 of the glow) than at
    // its top (0.55).
    const auto whiteTop = palette::kWhiteKey.interpolatedWith (palette::kAccent, 0.55f * g60);
    const auto whiteBottom =
        palette::kWhiteKeyEdge.interpolatedWith (palette::kAccent, 0.95f * g60);
    EXPECT_TRUE (pixelIs (lit, wx, wy,
                          gradientAt (whiteTop, whiteBottom, (float) wy + 0.5f, kPanelHeight), 4));
    EXPECT_TRUE (pixelIs (
        unlit, wx, wy,
        gradientAt (palette::kWhiteKey, palette::kWhiteKeyEdge, (float) wy + 0.5f, kPanelHeight),
        4));

    // Centre of C#4.
    const int bx = (int) (15.0f * kWhitePitch);
    const int by = 30;
    // The gradient of a black key spans its own height, 74.4 pixels, so row 30 is at 30.5 / 74.4,
    // about 0.41 of the way down.
    const float blackH = 0.62f * kPanelHeight;
    // On a black key the mix runs the other way: 0.85 of the glow at the top and 0.65 at the
    // bottom.
    const auto blackTop = palette::kBlackKeyTop.interpolatedWith (palette::kAccent, 0.85f * g61);
    const auto blackBottom = palette::kBlackKey.interpolatedWith (palette::kAccent, 0.65f * g61);
    EXPECT_TRUE (
        pixelIs (lit, bx, by, gradientAt (blackTop, blackBottom, (float) by + 0.5f, blackH), 4));
    EXPECT_TRUE (pixelIs (
        unlit, bx, by,
        gradientAt (palette::kBlackKeyTop, palette::kBlackKey, (float) by + 0.5f, blackH), 4));

    // The highlight strip on a lit white key is lighter than the key just above it;
    // an unlit key darkens steadily downwards.
    const int stripY = (int) (0.75f * kPanelHeight);
    // Rows 69 and 90 are compared in the same column, so the difference comes from height alone.
    const int aboveStripY = (int) (0.58f * kPanelHeight);
    EXPECT_GT (lit.getPixelAt (wx, stripY).getPerceivedBrightness(),
               lit.getPixelAt (wx, aboveStripY).getPerceivedBrightness());
    EXPECT_LT (unlit.getPixelAt (wx, stripY).getPerceivedBrightness(),
               unlit.getPixelAt (wx, aboveStripY).getPerceivedBrightness());

    // A key far away is untouched.
    EXPECT_EQ (lit.getPixelAt (30, 40), unlit.getPixelAt (30, 40));
}

// Demands identical pixels without a tolerance, since a note beyond the top key must not change
// the drawing at all.
TEST_F (VelmoraKeyboardTest, NoteOutsideTheKeysDrawsNothing)
{
    const auto before = render();
    processor->getKeyboardState().noteOn (1, 100, 1.0f);
    tick (30);
    const auto after = render();

    for (int y = 0; y < kPanelHeight; ++y)
        for (int x = 0; x < kPanelWidth; ++x)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;
}

// Builds one scene with four held keys of different velocity and one that is fading, checks the
// order of their tints and saves the image. The colour checks are EXPECTs, so the picture is
// written even when one of them fails.
TEST_F (VelmoraKeyboardTest, SavesAPicture)
{
    processor->getKeyboardState().noteOn (1, 60, 1.0f); // C4, full
    processor->getKeyboardState().noteOn (1, 64, 0.5f); // E4, medium
    processor->getKeyboardState().noteOn (1, 66, 0.8f); // F#4, black
    processor->getKeyboardState().noteOn (1, 43, 0.2f); // G2, soft
    tick (90);
    // Starts after the others have settled, so that it can be released and caught only 8 ticks
    // into its fade while the held keys stay lit.
    processor->getKeyboardState().noteOn (1, 79, 1.0f); // G5, released and fading
    tick (20);
    processor->getKeyboardState().noteOff (1, 79, 0.0f);
    tick (8);

    const auto picture = widgettest::renderOver (*keyboard, juce::Colour (0xff17171d), 2.0f);

    // What the picture must show, at twice the panel size: each lit key tinted
    // towards the accent by its velocity (red well above blue), the fading key still
    // faintly lit, the unlit keys in their plain colours.
    const auto amberAt = [&picture] (float whiteKeys, float y)
    {
        // The first argument counts white-key widths from the left: 14.5 is the middle of C4, and
        // 2 * 14.5 * 25.167 gives pixel column 729. The factor 2 is the scale of the picture.
        const auto c =
            picture.getPixelAt ((int) (2.0f * whiteKeys * kWhitePitch), (int) (2.0f * y));
        return c.getRed() - c.getBlue();
    };

    const float lowerPart = 100.0f; // below the black keys, above nothing else
    const int c4 = amberAt (14.5f, lowerPart);
    const int e4 = amberAt (16.5f, lowerPart);
    const int g2 = amberAt (4.5f, lowerPart);
    const int g5 = amberAt (25.5f, lowerPart);
    const int d4 = amberAt (15.5f, lowerPart);

    EXPECT_GT (c4, e4 + 10) << "full velocity glows more than medium";
    EXPECT_GT (e4, g2 + 10) << "medium glows more than soft";
    EXPECT_GT (g2, d4 + 5) << "a soft key still shows";
    EXPECT_GT (g5, d4 + 5) << "the released key is still fading";
    // At scale 2, pixel row 200 has its centre at 200.5 / 2 = 100.25 in component coordinates,
    // hence the offset of 0.25 instead of 0.5.
    EXPECT_TRUE (pixelIs (
        picture, (int) (2.0f * 15.5f * kWhitePitch), (int) (2.0f * lowerPart),
        gradientAt (palette::kWhiteKey, palette::kWhiteKeyEdge, lowerPart + 0.25f, kPanelHeight),
        4))
        << "an unlit white key";

    // Whole numbers of white-key widths are boundaries, where black keys are centred: 18 is F#4
    // and 19 is G#4.
    const float blackKeyMiddle = 30.0f;
    EXPECT_GT (amberAt (18.0f, blackKeyMiddle), amberAt (19.0f, blackKeyMiddle) + 10)
        << "F#4 lit, G#4 dark";

    widgettest::savePng (picture, "keyboard");
}

//==============================================================================
// The animation repaints only parts of the keyboard. Painting just those parts over
// the previous frame must give the frame a full repaint gives, or stale light would
// stay behind on screen. Two small differences are expected: anti-aliased edges that
// cross the border of a repainted area may come out a level or two apart (as with any
// partial repaint in JUCE's renderer), and a key whose light moved by less than a
// visible step is repainted a frame or two later (up to about six levels). A stale
// light is dozens of levels off; once the keys are dark everything matches.
TEST_F (VelmoraKeyboardTest, PartialRepaintsGiveTheSameFramesAsFullOnes)
{
    // Supplies the areas that the keyboard asks to repaint, which the loop below plays back by
    // hand in place of a window.
    auto& repaints = widgettest::RepaintCounter::installOn (*keyboard);

    // At 1.6 the edges of the areas fall between physical pixels, which a scale of 1 never shows.
    for (const float scale : { 1.0f, 1.6f })
    {
        // The frame as it would stand on screen. It begins as a full render and afterwards changes
        // only inside requested areas. The second scale relies on the first having ended with dark
        // keys.
        auto shown = widgettest::renderOver (*keyboard, palette::kBackground, scale);

        // A white key, a black key and the top key; held, then released.
        const int notes[] = { 60, 61, 96 };
        int frame = 0;

        for (const bool holding : { true, false })
        {
            for (int note : notes)
                if (holding)
                    processor->getKeyboardState().noteOn (1, note, 0.9f);
                else
                    processor->getKeyboardState().noteOff (1, note, 0.0f);

            // 70 ticks are more than the 53 a fade may take, so the release half also covers
            // frames after the light has gone. The frame number runs on through both halves, from
            // 0 to 139.
            for (int i = 0; i < 70; ++i, ++frame)
            {
                // Cleared before the tick, so the list holds the requests of this frame alone;
                // older areas would hide a request that is missing now.
                repaints.area.clear();
                tick (1);

                // The window repaints whole physical pixels covering the asked-for area.
                juce::RectangleList<int> physical;
                // Rounds outwards: at scale 1.6 an area from x = 352 to 378 becomes 563.2 to 604.8
                // and is widened to 563 to 605.
                for (const auto& r : repaints.area)
                    physical.add (r.toFloat()
                                      .transformedBy (juce::AffineTransform::scale (scale))
                                      .getSmallestIntegerContainer());

                if (!physical.isEmpty())
                {
                    juce::Graphics g (shown);
                    // The clip is in physical pixels, so it must be set before the scale is added;
                    // afterwards it would be scaled a second time.
                    g.reduceClipRegion (physical);
                    // Clears the old pixels inside the clip first, as a window's background would;
                    // otherwise partly transparent edges would build up over the previous frame.
                    g.fillAll (palette::kBackground);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    // Called directly, this paints the keyboard itself and does not go through the
                    // counter's empty paint().
                    keyboard->paintEntireComponent (g, false);
                }

                // Rendered on each frame, also when nothing was requested, so a change of light
                // without a repaint request is caught.
                const auto full = widgettest::renderOver (*keyboard, palette::kBackground, scale);
                // The wider limit of 8 applies only while light is moving; once the animation
                // stops, the frames must agree within 2.
                const int tolerance = keyboard->isAnimating() ? 8 : 2;
                int differing = 0;
                juce::String where;

                for (int y = 0; y < full.getHeight(); ++y)
                    for (int x = 0; x < full.getWidth(); ++x)
                        if (widgettest::channelDistance (full.getPixelAt (x, y),
                                                         shown.getPixelAt (x, y)) > tolerance)
                        {
                            // Counts all differing pixels but describes just the first three,
                            // which keeps the message short.
                            if (++differing <= 3)
                                where << " (" << x << ", " << y << ": "
                                      << full.getPixelAt (x, y).toDisplayString (true) << " vs "
                                      << shown.getPixelAt (x, y).toDisplayString (true) << ")";
                        }

                // Stops at the first bad frame, since later frames build on the same image and
                // would repeat the error.
                ASSERT_EQ (differing, 0)
                    << "scale " << scale << ", frame " << frame << ":" << where;
            }
        }

        // Confirms that the animation really ended, so the stricter limit was in use on the last
        // frame and the next scale starts dark.
        EXPECT_FALSE (keyboard->isAnimating()) << "scale " << scale;
    }
}
