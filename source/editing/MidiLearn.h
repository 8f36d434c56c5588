#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// MIDI controller learn: which controller (CC) moves which parameter.
//
// The audio thread calls scan() with each block's MIDI. It reads the mappings
// and the learn target through atomics only and passes what it finds through a
// fixed-capacity lock-free FIFO; it never allocates, locks or waits. The
// message thread drains the FIFO (drain(), which the owner calls from a timer)
// and sets the parameters there, so the host sees each move like an edit.
//
// Controllers 1 (the modulation wheel), 64 (sustain) and 120 to 127 (channel
// mode messages) keep their meanings and are never learned. A controller moves
// one parameter, and a parameter follows one controller.
class MidiLearn : private juce::Timer
{
public:
    static constexpr int kNumControllers = 128;
    static constexpr int kFifoCapacity = 1024;

    static bool isLearnable (int controller) noexcept;

    // Starts the message thread's polling timer when a message manager exists
    // (an offline renderer without one calls drain() itself).
    explicit MidiLearn (juce::AudioProcessor& processor);
    ~MidiLearn() override;

    static constexpr int kPollPeriodMs = 20;

    //==========================================================================
    // Message thread

    // The next learnable controller to arrive will move this parameter.
    void startLearning (int parameterIndex) noexcept;
    void cancelLearning() noexcept;
    int getLearningParameter() const noexcept { return learnTarget.load(); }

    // The controller mapped to the parameter, or -1.
    int getController (int parameterIndex) const noexcept;
    // The parameter the controller moves, or -1.
    int getParameter (int controller) const noexcept;

    // Maps controller to parameter, dropping both their old mappings; an
    // unlearnable controller or a parameter out of range is refused.
    bool setMapping (int controller, int parameterIndex) noexcept;
    void forgetParameter (int parameterIndex) noexcept;
    void forgetAll() noexcept;

    // Applies what the audio thread found: new mappings from learning, and
    // each controller move as begin gesture / set value / end gesture. The
    // moves run through applyMove, which the owner uses to keep them out of the
    // edit history. Returns the number of entries handled.
    int drain();
    std::function<void (const std::function<void()>&)> applyMove;

    // The saved state's "MIDIMAP" element: a "MAP" child per mapping with
    // attributes "cc" (0..127) and "param" (the parameter ID).
    juce::ValueTree toState() const;
    // Replaces every mapping with those of such an element; entries with an
    // unlearnable controller or an unknown parameter are skipped.
    void fromState (const juce::ValueTree& tree);

    static const juce::Identifier kStateType;

    //==========================================================================
    // Audio thread

    void scan (const juce::MidiBuffer& midi) noexcept;

private:
    struct Entry
    {
        int controller = 0;
        int parameterIndex = -1;
        int value = 0;
        bool learned = false;
    };

    void timerCallback() override { drain(); }
    void push (const Entry& entry) noexcept;
    int findParameter (const juce::String& id) const;

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::array<std::atomic<int>, kNumControllers> controllerToParameter;
    std::atomic<int> learnTarget { -1 };

    juce::AbstractFifo fifo { kFifoCapacity };
    std::array<Entry, kFifoCapacity> entries;
};
