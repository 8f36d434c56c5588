/*
 * Drives the bend and mod wheel widget in three ways: synthetic mouse events, values pushed
 * through setDisplayValue, and rendering into images whose pixels are probed. The Wheel fixture
 * gives the widget a fixed 36 x 120 size and records what onValueChange receives, so a test can
 * compare the reported values with getValue(). The heights and pixel coordinates below are worked
 * out for that size, so changing the panel constants means recomputing them. Tables of cases build
 * a new wheel per case, while the repaint test runs its steps on one wheel and depends on their
 * order.
 */
#include "widgets/VelmoraWheel.h"

#include "WidgetTestSupport.h"
#include "style/Palette.h"

#include <vector>

using widgettest::mouseAt;
using widgettest::pixelIs;

namespace
{
constexpr int kPanelWidth = 36;
constexpr int kPanelHeight = 120; // travel 0..104, label strip 104..120

// Keeps every reported value in order, so tests can check how often the callback ran as well as
// what it was given.
struct Wheel : VelmoraWheel
{
    explicit Wheel (bool bipolar)
        : VelmoraWheel (bipolar ? "BEND" : "MOD", bipolar)
    {
        setSize (kPanelWidth, kPanelHeight);
        // The lambda appends to a member of this object, so it is valid only as long as the wheel
        // itself lives.
        onValueChange = [this] (float v) { reported.push_back (v); };
    }

    // The three helpers keep x at 18, the middle of the 36-pixel panel, so only the height varies
    // between events.
    void press (float y) { mouseDown (mouseAt (*this, { 18.0f, y })); }
    void dragTo (float y) { mouseDrag (mouseAt (*this, { 18.0f, y }, true)); }
    void release (float y) { mouseUp (mouseAt (*this, { 18.0f, y })); }

    std::vector<float> reported;
};
} // namespace

//==============================================================================
TEST (VelmoraWheelIdentity, NamesAndTooltips)
{
    // A wheel starts at 0 for either kind, which for bend is the middle of its range and for mod
    // the bottom.
    VelmoraWheel bend ("BEND", true);
    VelmoraWheel mod ("MOD", false);

    EXPECT_EQ (bend.getName(), "bendWheel");
    EXPECT_EQ (mod.getName(), "modWheel");
    EXPECT_EQ (bend.getTooltip(), "Pitch bend (drag, springs back)");
    EXPECT_EQ (mod.getTooltip(), "Mod wheel (drag: vibrato + filter)");
    EXPECT_EQ (bend.getValue(), 0.0f);
    EXPECT_EQ (mod.getValue(), 0.0f);
}

struct PressCase
{
    const char* what;
    bool bipolar;
    float y;
    float value;
};

// Over the 104 pixels of travel, mod gives 1 - y / 104 and bend gives 1 - 2y / 104, clamped at the
// ends. For bend, y = 49 gives 1 - 98 / 104 = 0.0577, so a value just outside the dead zone is
// passed on as it is, not rescaled to start from 0. One pixel off the middle would be 0.0192 and
// gives 0 instead.
TEST (VelmoraWheelMouse, PressHeightGivesTheValue)
{
    const PressCase cases[] = {
        { "bend, middle of the travel", true, 52.0f, 0.0f },
        { "bend, 1 px above the middle is in the dead zone", true, 51.0f, 0.0f },
        { "bend, 1 px below the middle is in the dead zone", true, 53.0f, 0.0f },
        { "bend, 3 px above the middle", true, 49.0f, 0.0577f },
        { "bend, 3 px below the middle", true, 55.0f, -0.0577f },
        { "bend, quarter travel", true, 26.0f, 0.5f },
        { "bend, top edge", true, 0.0f, 1.0f },
        { "bend, above the wheel", true, -30.0f, 1.0f },
        { "bend, top of the label strip", true, 104.0f, -1.0f },
        { "bend, inside the label strip", true, 115.0f, -1.0f },
        { "mod, top edge", false, 0.0f, 1.0f },
        { "mod, middle", false, 52.0f, 0.5f },
        { "mod, top of the label strip", false, 104.0f, 0.0f },
        { "mod, below the wheel", false, 200.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        Wheel wheel (c.bipolar);
        wheel.press (c.y);

        // Fatal on purpose: the next checks read reported[0], which must exist. The exact count
        // also catches a press that reports twice.
        ASSERT_EQ (wheel.reported.size(), 1u) << c.what;
        EXPECT_NEAR (wheel.reported[0], c.value, 1.0e-4f) << c.what;
        EXPECT_EQ (wheel.getValue(), wheel.reported[0]) << c.what;
    }
}

// The press at 26 is a quarter of the way down, giving 0.5 for bend and 0.75 for mod. Both are
// exact in a float, so the vectors can be compared with ==. The drag adds 1.0 to each; the release
// adds a report of 0 for bend only, because mod keeps its value.
TEST (VelmoraWheelMouse, BendReportsZeroOnReleaseModStays)
{
    struct Case
    {
        bool bipolar;
        std::vector<float> reported;
        float valueAfterRelease;
    };

    for (const auto& c :
         { Case { true, { 0.5f, 1.0f, 0.0f }, 0.0f }, Case { false, { 0.75f, 1.0f }, 1.0f } })
    {
        Wheel wheel (c.bipolar);
        wheel.press (26.0f);
        wheel.dragTo (-50.0f); // beyond the top: clamped to the end
        wheel.release (-50.0f);

        EXPECT_EQ (wheel.reported, c.reported) << (c.bipolar ? "bend" : "mod");
        EXPECT_EQ (wheel.getValue(), c.valueAfterRelease);
        EXPECT_FALSE (wheel.isDragging());
    }
}

// Uses the mod wheel because it stays at 0.75 after the release, so the second press meets an
// unchanged value. A bend wheel would report 0 in between and would not test this.
TEST (VelmoraWheelMouse, EveryPressReportsEvenWithoutChange)
{
    Wheel wheel (false);
    wheel.press (26.0f);
    wheel.release (26.0f);
    wheel.press (26.0f);

    EXPECT_EQ (wheel.reported, (std::vector<float> { 0.75f, 0.75f }));
}

// If the drag were accepted, y = 10 would give 1 - 20 / 104, about 0.81, so the final zero shows
// that it had no effect.
TEST (VelmoraWheelMouse, DragWithoutPressIsIgnored)
{
    Wheel wheel (true);
    wheel.dragTo (10.0f);
    EXPECT_TRUE (wheel.reported.empty());
    EXPECT_EQ (wheel.getValue(), 0.0f);
}

//==============================================================================
struct DisplayCase
{
    bool bipolar;
    // The value handed to setDisplayValue, which may lie outside the wheel's range.
    float pushed;
    // What getValue() must then return: the pushed value limited to -1..1 for bend and 0..1 for
    // mod.
    float shown;
};

TEST (VelmoraWheelDisplay, PushedValuesAreClampedAndNeverReported)
{
    const DisplayCase cases[] = {
        { true, 1.7f, 1.0f },   { true, -1.5f, -1.0f }, { true, -0.4f, -0.4f },
        { false, -0.3f, 0.0f }, { false, 1.7f, 1.0f },  { false, 0.4f, 0.4f },
    };

    for (const auto& c : cases)
    {
        Wheel wheel (c.bipolar);
        wheel.setDisplayValue (c.pushed);
        EXPECT_EQ (wheel.getValue(), c.shown) << (c.bipolar ? "bend " : "mod ") << c.pushed;
        EXPECT_TRUE (wheel.reported.empty());
    }
}

TEST (VelmoraWheelDisplay, IgnoredWhileTheUserHoldsTheWheel)
{
    Wheel wheel (true);
    wheel.press (26.0f); // 0.5
    // Must have no effect while the button is down, otherwise a pushed value would pull the wheel
    // away from the user's hand.
    wheel.setDisplayValue (-0.8f);
    EXPECT_EQ (wheel.getValue(), 0.5f);

    wheel.release (26.0f);
    // The same value is pushed again after the release and now gets through, which shows that the
    // hold ends with mouseUp.
    wheel.setDisplayValue (-0.8f);
    EXPECT_EQ (wheel.getValue(), -0.8f);
}

// A push that is too small to repaint also leaves getValue() alone, so the stored value and the
// drawn one stay together.
TEST (VelmoraWheelDisplay, RepaintsOnlyOnAChangeAboveOneThousandth)
{
    Wheel wheel (false);
    // The wheel owns the counter, so this reference must not outlive it. Installing it resets the
    // count, so repaints caused by setting up the wheel are not included.
    auto& repaints = widgettest::RepaintCounter::installOn (wheel);

    struct Step
    {
        float pushed;
        float shown;
        // The running total since the counter was installed, not the number for this step.
        int repaintsAfter;
    };

    // Each push is clamped first and then compared with the value held so far. From 0.5, a push of
    // 0.5009 differs by 0.0009 and is dropped, while 0.502 differs by 0.002 and counts. After 1.2
    // has become 1.0, a push of 1.5 also becomes 1.0 and changes nothing.
    const Step steps[] = {
        { 0.0f, 0.0f, 0 },     { 0.001f, 0.0f, 0 },  { -0.3f, 0.0f, 0 },
        { 0.5f, 0.5f, 1 },     { 0.5009f, 0.5f, 1 }, { 0.4991f, 0.5f, 1 },
        { 0.502f, 0.502f, 2 }, { 1.2f, 1.0f, 3 },    { 1.5f, 1.0f, 3 },
    };

    for (const auto& s : steps)
    {
        wheel.setDisplayValue (s.pushed);
        EXPECT_EQ (wheel.getValue(), s.shown) << "pushed " << s.pushed;
        EXPECT_EQ (repaints.count, s.repaintsAfter) << "pushed " << s.pushed;
    }
}

//==============================================================================
namespace
{
// Sets the value without a mouse press, so the picture shows a wheel that nobody is holding.
juce::Image renderWheel (bool bipolar, float value)
{
    Wheel wheel (bipolar);
    wheel.setDisplayValue (value);
    return widgettest::renderOver (wheel, palette::kBackground);
}
} // namespace

TEST (VelmoraWheelPixels, ThumbSitsAtTheValue)
{
    // At 36 x 120 the body is (3, 2, 30, 100); the thumb is 26 x 6 from x = 5,
    // centred on the value's height, which runs from y = 6 at the top of the travel
    // to y = 98 at the bottom, so the thumb stays inside the body at both ends.
    struct Case
    {
        const char* what;
        bool bipolar;
        float value;
        // A row inside the thumb, not always its centre. Bend at 0.5 is centred on 52 - 0.5 * 46 =
        // 29 and covers rows 26 to 31, so 27 hits it; at value 1 the probe is the thumb's top row,
        // 3.
        int thumbY;
        // A row the thumb must not cover at this value.
        int awayY;
    };

    const Case cases[] = {
        { "bend at 0", true, 0.0f, 52, 84 },   { "bend at 1", true, 1.0f, 3, 52 },
        { "bend at -1", true, -1.0f, 98, 52 }, { "bend at 0.5", true, 0.5f, 27, 84 },
        { "mod at 0", false, 0.0f, 98, 58 },   { "mod at 0.5", false, 0.5f, 52, 84 },
        { "mod at 1", false, 1.0f, 3, 58 },
    };

    for (const auto& c : cases)
    {
        const auto image = renderWheel (c.bipolar, c.value);
        EXPECT_TRUE (pixelIs (image, 10, c.thumbY, palette::kAccent)) << c.what;
        EXPECT_TRUE (pixelIs (image, 26, c.thumbY, palette::kAccent)) << c.what;
        // The wide tolerance makes this check stricter: some channel must differ from the accent
        // by more than 60, so a faint trace of the thumb fails too.
        EXPECT_FALSE (pixelIs (image, 18, c.awayY, palette::kAccent, 60)) << c.what;
    }
}

TEST (VelmoraWheelPixels, ThumbStaysInsideTheBodyAtBothEnds)
{
    // The body (3, 2, 30, 100) with its 6-pixel corners; every pixel that shows the
    // thumb's amber, even faintly, lies inside it.
    juce::Path body;
    body.addRoundedRectangle (3.0f, 2.0f, 30.0f, 100.0f, 6.0f);

    struct Case
    {
        const char* what;
        bool bipolar;
        float value;
    };

    const Case cases[] = {
        { "mod at 0", false, 0.0f },
        { "mod at 1", false, 1.0f },
        { "bend at 1", true, 1.0f },
        { "bend at -1", true, -1.0f },
    };

    for (const auto& c : cases)
    {
        const auto image = renderWheel (c.bipolar, c.value);
        // Guards against an empty result: without a thumb, the loop would find nothing outside the
        // body and pass. A full thumb covers 26 * 6 = 156 pixels, so more than 100 is expected.
        int amberPixels = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);

                // Amber: red well above blue (the palette's greys and the background
                // have red and blue nearly equal).
                if (colour.getRed() - colour.getBlue() < 24)
                    continue;

                ++amberPixels;
                // Tests the pixel's centre, hence the added halves.
                EXPECT_TRUE (body.contains ((float) x + 0.5f, (float) y + 0.5f))
                    << c.what << ": thumb pixel (" << x << ", " << y << ") outside the body";
            }

        EXPECT_GT (amberPixels, 100) << c.what << ": the thumb shows";
    }
}

TEST (VelmoraWheelPixels, BodyRidgesAndCentreMark)
{
    // At value 1 the thumb covers rows 3 to 8, clear of the probes, which start at row 14; bend's
    // middle at 52 is therefore uncovered as well.
    const auto bend = renderWheel (true, 1.0f);
    const auto mod = renderWheel (false, 1.0f);

    struct Probe
    {
        const char* what;
        // Refers to one of the two images above, which must outlive the table.
        const juce::Image& image;
        int x;
        int y;
        juce::Colour expected;
    };

    const Probe probes[] = {
        { "body", mod, 18, 20, palette::kControlFill },
        { "outline, half a pixel over the fill", mod, 3, 60,
          palette::kControlFill.interpolatedWith (palette::kControlBorder, 0.5f) },
        { "first ridge", mod, 18, 14, palette::kKnobTrack },
        { "ridge rounded half to even", mod, 18, 64, palette::kKnobTrack },
        { "last ridge", mod, 18, 90, palette::kKnobTrack },
        { "between ridges", mod, 18, 58, palette::kControlFill },
        { "mod has no centre mark", mod, 6, 52, palette::kControlFill },
        { "bend centre mark", bend, 6, 52, palette::kHeading },
        { "bend centre mark over the ridge", bend, 18, 52, palette::kHeading },
        { "outside the body", mod, 1, 60, palette::kBackground },
    };

    for (const auto& p : probes)
        EXPECT_TRUE (pixelIs (p.image, p.x, p.y, p.expected)) << p.what;
}

TEST (VelmoraWheelPixels, SavesAPicture)
{
    // Only a parent for drawing both wheels in one pass; it does not own them. The mod wheel sits
    // at x = 40, so its probes use 40 plus the position within the wheel.
    juce::Component strip;
    strip.setSize (80, kPanelHeight);
    Wheel bend (true);
    Wheel mod (false);
    bend.setTopLeftPosition (0, 0);
    mod.setTopLeftPosition (40, 0);
    bend.setDisplayValue (0.45f);
    mod.setDisplayValue (0.7f);
    strip.addAndMakeVisible (bend);
    strip.addAndMakeVisible (mod);

    const auto picture = widgettest::renderOver (strip, juce::Colour (0xff17171d), 3.0f);

    // What the picture must show, at three times the panel size: each thumb centred
    // on its value's height (the travel runs from y = 6 at the top to y = 98 at the
    // bottom, bend's middle at 52) and not at rest; bend's centre mark at 52.
    struct Probe
    {
        const char* what;
        float x;
        float y;
        bool accent;
    };

    const Probe probes[] = {
        { "bend thumb at 0.45", 10.0f, 52.0f - 0.45f * 46.0f, true },
        { "bend thumb, other side", 26.0f, 52.0f - 0.45f * 46.0f, true },
        { "bend at rest shows no thumb", 18.0f, 60.0f, false },
        { "mod thumb at 0.7", 50.0f, 98.0f - 0.7f * 92.0f, true },
        { "mod thumb, other side", 66.0f, 98.0f - 0.7f * 92.0f, true },
        { "mod at rest shows no thumb", 58.0f, 94.0f, false },
    };

    // Probe positions are in panel pixels and are multiplied by 3 for the picture. Where the
    // accent is expected the match must be within 3; elsewhere the colour must be more than 60
    // away.
    for (const auto& p : probes)
        EXPECT_EQ ((bool) pixelIs (picture, (int) (3.0f * p.x), (int) (3.0f * p.y),
                                   palette::kAccent, p.accent ? 3 : 60),
                   p.accent)
            << p.what;

    // Each panel pixel becomes a 3 x 3 block here; adding 1 picks the block's middle, away from
    // blended edges.
    EXPECT_TRUE (pixelIs (picture, 3 * 6 + 1, 3 * 52 + 1, palette::kHeading))
        << "bend's centre mark";

    // Saved last, so a folder or file that cannot be written does not keep the probes from
    // running.
    widgettest::savePng (picture, "wheels");
}
