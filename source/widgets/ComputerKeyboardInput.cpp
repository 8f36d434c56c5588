#include "widgets/ComputerKeyboardInput.h"

// In semitones from C: the character of each playing key, by its index.
const std::array<char, ComputerKeyboardInput::kNumKeys> ComputerKeyboardInput::keyCharacters {
    'a', 'w', 's', 'e', 'd', 'f', 't', 'g', 'y', 'h', 'u', 'j', 'k', 'o', 'l', 'p', ';', '\''
};

ComputerKeyboardInput::ComputerKeyboardInput()
    : isKeyDown ([] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); })
{
    // 0 is a valid note, so silence needs its own value.
    sounding.fill (-1);
}

bool ComputerKeyboardInput::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;

    const auto c = juce::CharacterFunctions::toLowerCase (
        key.getTextCharacter() != 0 ? key.getTextCharacter() : (juce::juce_wchar) key.getKeyCode());

    if (c == 'z' || c == 'x')
    {
        // Notes already sounding keep their pitch; the next ones use the new octave.
        octave = juce::jlimit (kLowestOctave, kHighestOctave, octave + (c == 'z' ? -1 : 1));
        return true;
    }

    if (c == 'c' || c == 'v')
    {
        stepVelocity (c == 'c' ? -1 : 1);
        return true;
    }

    for (const auto k : keyCharacters)
        if (c == (juce::juce_wchar) k)
            return true;

    return false;
}

void ComputerKeyboardInput::stepVelocity (int direction)
{
    // The next level below or above the current one, so any velocity steps onto the levels.
    int next = velocity;

    if (direction < 0)
    {
        for (auto it = kVelocitySteps.rbegin(); it != kVelocitySteps.rend(); ++it)
            if (*it < velocity)
            {
                next = *it;
                break;
            }
    }
    else
    {
        for (const auto level : kVelocitySteps)
            if (level > velocity)
            {
                next = level;
                break;
            }
    }

    // At the lowest or highest level the key is still taken, and the level shown again.
    velocity = next;

    if (velocityChanged)
        velocityChanged (velocity);
}

bool ComputerKeyboardInput::keyStateChanged()
{
    bool changed = false;

    for (size_t i = 0; i < keyCharacters.size(); ++i)
    {
        const bool down = isKeyDown ((int) keyCharacters[i]);

        if (down && sounding[i] < 0)
        {
            // In octave 5, 'a' (index 0) gives 60 and 'k' (index 12) gives 72.
            const int note = 12 * octave + (int) i;

            if (note > 127)
                continue;

            // Marks the key as sounding, so further calls while it is held don't retrigger it.
            sounding[i] = note;
            changed = true;

            if (noteOn)
                noteOn (note);
        }
        else if (!down && sounding[i] >= 0)
        {
            const int note = sounding[i];
            sounding[i] = -1;
            changed = true;

            if (noteOff)
                noteOff (note);
        }
    }

    return changed;
}

void ComputerKeyboardInput::releaseAll()
{
    for (auto& note : sounding)
    {
        if (note >= 0 && noteOff)
            noteOff (note);

        note = -1;
    }
}
