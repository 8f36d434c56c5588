// Playing from the computer keyboard: the two-row layout from A = C, the octave
// keys, and notes that stop when their keys come up.

#include "widgets/ComputerKeyboardInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace
{
// Stands in for the keyboard and the synth: the input asks it which keys are down and sends it the
// notes. The extra -1 in a note-off keeps note 0 apart, as its on and off would otherwise both be
// 0; the note-off of 60 is -61.
struct Recorder
{
    ComputerKeyboardInput input;
    std::set<int> down;      // keys held on the fake keyboard
    std::vector<int> events; // +note for note-on, -note - 1 for note-off

    Recorder()
    {
        input.isKeyDown = [this] (int keyCode) { return down.count (keyCode) > 0; };
        input.noteOn = [this] (int note) { events.push_back (note); };
        input.noteOff = [this] (int note) { events.push_back (-note - 1); };
    }

    void press (char c)
    {
        input.keyPressed (juce::KeyPress (c, {}, (juce::juce_wchar) c));
        // The key must count as down before keyStateChanged, which is not told which key moved and
        // has to ask isKeyDown; otherwise the new note would look released.
        down.insert (c);
        input.keyStateChanged();
    }

    void release (char c)
    {
        down.erase (c);
        input.keyStateChanged();
    }
};
} // namespace

TEST (ComputerKeyboardInput, TwoRowLayoutFromMiddleC)
{
    struct Case
    {
        char key;
        int note;
    };

    const Case cases[] = {
        { 'a', 60 }, { 'w', 61 }, { 's', 62 }, { 'e', 63 }, { 'd', 64 }, { 'f', 65 },
        { 't', 66 }, { 'g', 67 }, { 'y', 68 }, { 'h', 69 }, { 'u', 70 }, { 'j', 71 },
        { 'k', 72 }, { 'o', 73 }, { 'l', 74 }, { 'p', 75 }, { ';', 76 }, { '\'', 77 },
    };

    for (const auto& c : cases)
    {
        Recorder r;
        r.press (c.key);
        r.release (c.key);
        EXPECT_EQ (r.events, (std::vector<int> { c.note, -c.note - 1 })) << c.key;
    }
}

TEST (ComputerKeyboardInput, OctaveKeysMoveLaterNotesOnly)
{
    Recorder r;
    r.press ('a');
    r.press ('z'); // octave down while A is held: A keeps sounding 60
    EXPECT_EQ (r.input.getOctave(), ComputerKeyboardInput::kDefaultOctave - 1);
    // Must stop 60, the note that A started, and not 48, which A would play after the octave
    // change.
    r.release ('a');
    r.press ('a');
    r.release ('a');
    r.press ('x');
    r.press ('x');
    r.press ('d');
    r.release ('d');

    // After the octave down, A plays 48. Two steps up then lead to one octave above the default,
    // where D plays 64 + 12 = 76.
    EXPECT_EQ (r.events, (std::vector<int> { 60, -61, 48, -49, 76, -77 }));
}

TEST (ComputerKeyboardInput, OctaveStaysWithinRangeAndOtherKeysAreNotTaken)
{
    Recorder r;

    for (int i = 0; i < 20; ++i)
        r.press ('z');

    EXPECT_EQ (r.input.getOctave(), ComputerKeyboardInput::kLowestOctave);

    for (int i = 0; i < 20; ++i)
        r.press ('x');

    EXPECT_EQ (r.input.getOctave(), ComputerKeyboardInput::kHighestOctave);

    // At the top octave the keys above note 127 play nothing.
    r.down.clear();
    r.press ('h');  // 9 * 12 + 9 = 117
    r.press ('\''); // 9 * 12 + 17 = 125
    EXPECT_TRUE (r.input.keyPressed (juce::KeyPress ('a', {}, 'a')));
    // The result says whether the key was taken. A key outside the layout, or one pressed with the
    // command modifier, is refused and stays free for shortcuts.
    EXPECT_FALSE (r.input.keyPressed (juce::KeyPress ('q', {}, 'q')));
    EXPECT_FALSE (
        r.input.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 'a')));
}

TEST (ComputerKeyboardInput, ReleaseAllStopsEverySoundingNote)
{
    Recorder r;
    r.press ('a');
    r.press ('d');
    r.events.clear();
    r.input.releaseAll();
    EXPECT_EQ (r.events, (std::vector<int> { -61, -65 }));

    r.events.clear();
    // A second call finds nothing sounding and must not send the note-offs again.
    r.input.releaseAll();
    EXPECT_TRUE (r.events.empty());
}

TEST (ComputerKeyboardInput, VelocityKeysStepBetweenLevelsAndReportEachStep)
{
    struct Case
    {
        const char* keys;
        int velocity;
    };

    // From the default of 100: C softer, V harder, held at the ends.
    const Case cases[] = {
        { "", 100 },        { "c", 80 },     { "cc", 60 },  { "ccccc", 20 },
        { "cccccccc", 20 }, { "v", 120 },    { "vv", 127 }, { "vvvv", 127 },
        { "vvcc", 100 },    { "cccvv", 80 }, { "CV", 100 }, { "C", 80 },
    };

    for (const auto& c : cases)
    {
        Recorder r;
        std::vector<int> reported;
        r.input.velocityChanged = [&reported] (int v) { reported.push_back (v); };

        for (const char* k = c.keys; *k != 0; ++k)
            EXPECT_TRUE (r.input.keyPressed (juce::KeyPress (*k, {}, (juce::juce_wchar) *k)))
                << c.keys;

        EXPECT_EQ (r.input.getVelocity(), c.velocity) << c.keys;
        // One report per press, even at an end: "cccccccc" reaches 20 after four presses but
        // reports eight times.
        EXPECT_EQ (reported.size(), std::strlen (c.keys)) << c.keys;

        // The empty key string reports nothing, and back() must not be called on an empty vector.
        if (!reported.empty())
        {
            EXPECT_EQ (reported.back(), c.velocity) << c.keys;
        }

        EXPECT_TRUE (r.events.empty()) << "the velocity keys play no note: " << c.keys;
        EXPECT_EQ (r.input.getOctave(), ComputerKeyboardInput::kDefaultOctave) << c.keys;
    }
}
