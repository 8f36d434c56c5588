#pragma once

#include "editor/VelmoraEditorContent.h"
#include "style/VelmoraLookAndFeel.h"
#include "widgets/ComputerKeyboardInput.h"
#include "widgets/FrameTicker.h"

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
    void parentHierarchyChanged() override;

    // The computer keyboard plays notes (standalone only, unless enabled here) while
    // the editor or one of its controls has the focus and no text is being edited.
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void setComputerKeyboardEnabled (bool shouldBeEnabled);
    ComputerKeyboardInput& getComputerKeyboard() noexcept { return computerKeys; }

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

    // The scale to open at: `requested` when the window at that scale, with
    // `decoration` round it, fits into `screenArea`; otherwise the largest scale of
    // the range that fits, never below the smallest scale. An empty area fits anything.
    static float fittingScale (float requested, juce::Rectangle<int> screenArea,
                               juce::BorderSize<int> decoration);

    // Room that a standalone window takes round the editor: its title bar and frame,
    // with some to spare for a window manager's own decoration.
    static juce::BorderSize<int> standaloneDecoration();

    // Room that a host's window is assumed to take round a plug-in's editor (its
    // title bar, menu or tool bar, frame) when the editor opens.
    static juce::BorderSize<int> hostDecoration();

    // True while the window shows a smaller scale than the stored one because the
    // stored one does not fit the screen; editorScale then keeps the stored value.
    bool isScaleFittedToScreen() const noexcept { return scaleFitted; }

    // Moves the top-level window that holds the editor (when it is not the editor
    // itself) inside the user area of its display, title bar first.
    void keepWindowOnScreen();

private:
    FmSynthAudioProcessor& processorRef;
    std::unique_ptr<VelmoraLookAndFeel> lookAndFeel;
    VelmoraEditorContent content;
    juce::TextButton smallerButton;
    juce::TextButton biggerButton;
    juce::TooltipWindow tooltipWindow;
    ComputerKeyboardInput computerKeys;
    float currentScale = 1.0f;

    bool isStandalone() const noexcept;
    juce::Rectangle<int> screenAreaForFitting() const;
    juce::BorderSize<int> decorationForFitting() const;
    void showStoredScale (float stored);
    void refitToActualDecoration();
    void fitInsideScreenFromWhereItIs();
    bool isTextBeingEdited() const;

    bool computerKeyboardEnabled = false;
    bool scaleFitted = false;
    float fittedFromScale = 1.0f; // the stored scale that did not fit
    juce::Point<int> fittedSize;  // the size shown instead
    bool placedOnScreen = false;

    // Drives this editor's and the panel's 100 ms follow-ups on the window's vertical
    // blanks, so they add no wake-ups of their own (see FrameTicker).
    FrameTicker ticker { *this, [this] { tickFollowUps(); } };
    void tickFollowUps();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FmSynthAudioProcessorEditor)
};
