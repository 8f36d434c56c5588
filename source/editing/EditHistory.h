#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <deque>
#include <functional>
#include <vector>

// The undo and redo history of the sound's edits. A step is one finished
// gesture on a parameter (a whole knob drag, one choice), or a whole change
// made through record() (a preset recall, an A/B toggle). It listens to the
// parameters' own gesture notifications, so values set without a gesture (host
// automation) never make a step.
//
// Message thread only: the processor owns it so that the history outlives the
// editor windows, but the audio thread never touches it. The parameter
// listener's value callback, which hosts may call on the audio thread, does
// nothing.
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    // What a step also restores besides the parameter values: for a preset
    // recall the preset index and its snapshot. The history keeps the states
    // it is given and hands them back on undo (before) and redo (after).
    struct Context
    {
        std::function<juce::var()> capture;
        std::function<void (const juce::var&)> restore;
    };

    static constexpr int kMaxSteps = 100;

    explicit EditHistory (juce::AudioProcessor& processor);
    ~EditHistory() override;

    void setContext (Context context);

    // Runs change as one step: every parameter it changes, and the context.
    // change may set values in any way; gestures inside it make no steps.
    void record (const std::function<void()>& change);

    // Runs change without recording anything (MIDI controllers, restores).
    void ignore (const std::function<void()>& change);

    bool canUndo() const noexcept { return position > 0; }
    bool canRedo() const noexcept { return position < (int) steps.size(); }
    int getNumUndoSteps() const noexcept { return position; }
    int getNumRedoSteps() const noexcept { return (int) steps.size() - position; }

    bool undo();
    bool redo();
    void clear();

private:
    struct Change
    {
        int index;
        float before;
        float after;
    };

    struct Step
    {
        std::vector<Change> changes;
        bool hasContext = false;
        juce::var contextBefore;
        juce::var contextAfter;
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    std::vector<float> currentValues() const;
    void push (Step step);
    void apply (const Step& step, bool forward);

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<float> gestureStart;
    std::vector<bool> gestureOpen;
    std::deque<Step> steps;
    int position = 0; // steps before it are done, from it on undone
    int muted = 0;    // while above 0, gestures make no steps
    Context context;
};
