#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

class FmSynthAudioProcessor;

// The playable keyboard, notes 36 to 96 (C2 to C7, 36 white keys). The mouse plays
// notes into the processor's keyboardState on channel 1, with a velocity from the
// press height (soft at the top, loud at the bottom) and a glissando when dragged.
// Every note that passes through that state, from the mouse or from MIDI, lights
// its key; the light follows the velocity, pulses while held and fades afterwards.
class VelmoraKeyboard : public juce::Component,
                        public juce::MidiKeyboardState::Listener,
                        public juce::Timer
{
public:
    explicit VelmoraKeyboard (FmSynthAudioProcessor& processor);
    ~VelmoraKeyboard() override;

    static constexpr int kLowestNote = 36;
    static constexpr int kHighestNote = 96;
    static constexpr int kNumWhiteKeys = 36;

    // The note under p (black keys take precedence in their upper 62 %), or -1 when
    // p lies outside the component.
    int noteAtPosition (juce::Point<float> p) const;

    // Makes `note` the one note sounding from the mouse (-1: none). Sending the same
    // note again does nothing, so a drag within one key never re-triggers it.
    void playMouseNote (int note, float velocity);
    void releaseMouseNote();

    int getMouseNote() const noexcept { return mouseNote; }
    bool isKeyHeld (int note) const;
    float getKeyGlow (int note) const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Called by the keyboard state under its lock: for mouse notes by the thread
    // that plays them, for MIDI input by the processor's relay on the message
    // thread. They only store into atomics.
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                       float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber,
                        float velocity) override;

    // Advances the light animation by one 60 Hz tick.
    void timerCallback() override;

private:
    float whiteKeyWidth() const noexcept { return (float) getWidth() / (float) kNumWhiteKeys; }
    float velocityAtHeight (float y) const noexcept;
    void playAt (juce::Point<float> p);

    void paintLightPools (juce::Graphics&, float wW) const;
    void paintWhiteKeys (juce::Graphics&, float wW, float h) const;
    void paintBlackKeys (juce::Graphics&, float wW, float h) const;

    FmSynthAudioProcessor& processor;
    std::array<std::atomic<bool>, 128> keyHeld;
    std::array<std::atomic<float>, 128> keyLevel;
    std::array<float, 128> keyGlow {};
    float glowPhase = 0.0f;
    int mouseNote = -1;
    bool mouseIsDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraKeyboard)
};
