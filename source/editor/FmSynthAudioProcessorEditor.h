#pragma once

#include "editor/VelmoraEditorContent.h"
#include "style/VelmoraLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class FmSynthAudioProcessor;

// The plug-in window. It shows the fixed-size control panel at any uniform scale
// from 0.6 to 1.6 through an affine transform, keeps the panel's aspect ratio,
// steps the scale with "-" and "+", and stores the scale in the processor's
// editorScale so a reopened editor or a restored project comes back at that size.
class FmSynthAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit FmSynthAudioProcessorEditor (FmSynthAudioProcessor& processor);
    ~FmSynthAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

    // Follows a stored scale that changed elsewhere, such as a state restored by the host.
    void timerCallback() override;

    // Resizes the window for the current scale times factor, clamped to the scale range.
    void stepScale (float factor);

    float getCurrentScale() const noexcept { return currentScale; }
    VelmoraEditorContent& getContent() noexcept { return content; }

    static constexpr float kMinScale = 0.6f;
    static constexpr float kMaxScale = 1.6f;
    static constexpr float kBiggerFactor = 1.12f;
    static constexpr float kSmallerFactor = 0.89285713f; // 1 / 1.12

    // The window size that shows the panel at scale s (halves round to even).
    static juce::Point<int> sizeForScale (float s);

    // The largest scale at which the panel fits into w x h, within the scale range.
    static float scaleForSize (int w, int h);

private:
    FmSynthAudioProcessor& processorRef;
    std::unique_ptr<VelmoraLookAndFeel> lookAndFeel;
    VelmoraEditorContent content;
    juce::TextButton smallerButton;
    juce::TextButton biggerButton;
    float currentScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmSynthAudioProcessorEditor)
};
