#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// Plays notes from the computer keyboard in the usual two-row layout: the home row
// A S D F G H J K L ; ' are the white keys from C, the row above (W E T Y U O P)
// the black keys between them, Z / X move the octave down / up and C / V step the
// velocity of the next notes down / up. The owner passes on its key events; notes
// come out through noteOn and noteOff, to be played at getVelocity().
class ComputerKeyboardInput
{
public:
    ComputerKeyboardInput();

    std::function<void (int note)> noteOn;
    std::function<void (int note)> noteOff;

    // The velocity changed (1..127), so the owner can show it.
    std::function<void (int velocity)> velocityChanged;

    // Asks whether a key (a juce::KeyPress key code) is held down now. By default the
    // operating system is asked; tests put in a keyboard of their own.
    std::function<bool (int keyCode)> isKeyDown;

    // A key was pressed: returns true for the keys this input uses (notes, the
    // octave and the velocity keys), which the owner then consumes.
    bool keyPressed (const juce::KeyPress& key);

    // Some key went down or up: starts the notes of keys now down and stops those of
    // keys now up. Returns true when a note started or stopped.
    bool keyStateChanged();

    // Stops every note this input started (focus lost, editor closing).
    void releaseAll();

    int getOctave() const noexcept { return octave; }

    // The MIDI velocity (1..127) the notes are played at; notes already sounding keep
    // the one they started with.
    int getVelocity() const noexcept { return velocity; }

    // The levels C and V step between; the default is the velocity before any step.
    static constexpr std::array<int, 7> kVelocitySteps { 20, 40, 60, 80, 100, 120, 127 };
    static constexpr int kDefaultVelocity = 100;

    static constexpr int kDefaultOctave = 5; // "A" plays note 60
    static constexpr int kLowestOctave = 0;
    static constexpr int kHighestOctave = 9;

private:
    void stepVelocity (int direction);

    static constexpr int kNumKeys = 18;
    static const std::array<char, kNumKeys> keyCharacters;

    std::array<int, kNumKeys> sounding {}; // the note each key plays, or -1
    int octave = kDefaultOctave;
    int velocity = kDefaultVelocity;
};
