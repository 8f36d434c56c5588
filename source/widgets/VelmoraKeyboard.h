#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/FrameTicker.h"

#include <array>
#include <atomic>

// The playable keyboard, notes 36 to 96 (C2 to C7, 36 white keys). The mouse plays
// notes into a juce::MidiKeyboardState (the processor's) on channel 1, with a velocity from the
// press height (soft at the top, loud at the bottom) and a glissando when dragged.
// Every note that passes through that state, from the mouse or from MIDI, lights
// its key; the light follows the velocity, pulses while held and fades afterwards.
class VelmoraKeyboard : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::MidiKeyboardState::Listener,
                        public juce::Timer
{
public:
    explicit VelmoraKeyboard (juce::MidiKeyboardState& state);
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

    // Advances the light animation by one 60 Hz tick while any key is lit or held.
    // With every key dark the timer only polls, at a low rate, for a note that
    // arrived from the audio thread, and does no other work.
    void timerCallback() override;

    // True while the 60 Hz light animation runs.
    bool isAnimating() const noexcept { return animating; }

    // The area a key's light touches: the key itself and its light pool along the
    // top edge, in component coordinates. A change of that key's light repaints
    // these rectangles and nothing else.
    juce::RectangleList<int> getLightArea (int note) const;

    // Notes played from the computer keyboard: the same keyboard state as the mouse,
    // so they sound and light alike.
    void computerKeyNoteOn (int note, float velocity);
    void computerKeyNoteOff (int note);

    // Shows a short text (the computer keyboard's new velocity) in the keyboard's top
    // right corner for kNoticeMilliseconds; a newer text replaces it and starts the
    // time again.
    void showNotice (const juce::String& text);
    const juce::String& getNotice() const noexcept { return notice; }
    juce::Rectangle<int> getNoticeArea() const;

    static constexpr int kNoticeMilliseconds = 1500;

private:
    float whiteKeyWidth() const noexcept { return (float) getWidth() / (float) kNumWhiteKeys; }
    float velocityAtHeight (float y) const noexcept;
    void playAt (juce::Point<float> p);

    void startAnimation();
    void stopAnimation();
    juce::Rectangle<float> keyRectangle (int note) const;
    juce::Rectangle<float> lightPool (int note) const;

    void paintLightPools (juce::Graphics&, float wW) const;
    void paintWhiteKeys (juce::Graphics&, float wW, float h) const;
    void paintBlackKeys (juce::Graphics&, float wW, float h) const;
    void paintNotice (juce::Graphics&) const;

    juce::MidiKeyboardState& keyboardState;
    std::array<std::atomic<bool>, 128> keyHeld;
    std::array<std::atomic<float>, 128> keyLevel;
    std::array<float, 128> keyGlow {};
    std::array<float, 128> paintedGlow {}; // keyGlow when each key was last repainted
    float glowPhase = 0.0f;
    int mouseNote = -1;
    bool mouseIsDown = false;
    bool animating = false;
    std::atomic<bool> noteArrived { false };
    juce::String notice;

    // Clears the notice once its time is up; a newer notice starts the time again.
    struct NoticeClearer : juce::Timer
    {
        explicit NoticeClearer (VelmoraKeyboard& k)
            : keyboard (k)
        {
        }
        void timerCallback() override
        {
            stopTimer();
            keyboard.notice.clear();
            keyboard.repaint (keyboard.getNoticeArea());
        }
        VelmoraKeyboard& keyboard;
    };
    NoticeClearer noticeClearer { *this };

    // Drives timerCallback: on the window's vertical blanks when there is a window,
    // so the animation adds no wake-ups of its own (the juce::Timer base is unused).
    FrameTicker ticker { *this, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraKeyboard)
};
