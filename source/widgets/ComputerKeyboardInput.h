#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// Plays notes from the computer keyboard in the usual two-row layout: the home row
// A S D F G H J K L ; ' are the white keys from C, the row above (W E T Y U O P)
// the black keys between them, and Z / X move the octave down / up. The owner
// passes on its key events; notes come out through noteOn and noteOff.
class ComputerKeyboardInput
{
public:
    ComputerKeyboardInput();

    std::function<void (int note)> noteOn;
    std::function<void (int note)> noteOff;

    // Asks whether a key (a juce::KeyPress key code) is held down now. By default the
    // operating system is asked; tests put in a keyboard of their own.
    std::function<bool (int keyCode)> isKeyDown;

    // A key was pressed: returns true for the keys this input uses (notes and the
    // octave keys), which the owner then consumes.
    bool keyPressed (const juce::KeyPress& key);

    // Some key went down or up: starts the notes of keys now down and stops those of
    // keys now up. Returns true when a note started or stopped.
    bool keyStateChanged();

    // Stops every note this input started (focus lost, editor closing).
    void releaseAll();

    int getOctave() const noexcept { return octave; }

    static constexpr int kDefaultOctave = 5; // "A" plays note 60
    static constexpr int kLowestOctave = 0;
    static constexpr int kHighestOctave = 9;

private:
    static constexpr int kNumKeys = 18;
    static const std::array<char, kNumKeys> keyCharacters;

    std::array<int, kNumKeys> sounding {}; // the note each key plays, or -1
    int octave = kDefaultOctave;
};
