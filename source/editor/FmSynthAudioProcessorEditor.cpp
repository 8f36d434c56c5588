#include "editor/FmSynthAudioProcessorEditor.h"

#include "processor/PluginProcessor.h"
#include "style/Palette.h"

#include <cmath>

namespace
{
constexpr int kBaseWidth = VelmoraEditorContent::kWidth;
constexpr int kBaseHeight = VelmoraEditorContent::kHeight;
constexpr double kAspectRatio = 0.893542757417103; // 1024 / 1146
constexpr int kTimerPeriodMs = 100;
constexpr float kFollowThreshold = 0.001f;
constexpr int kTimerParentTolerance = 2;
constexpr int kParentSizeTolerance = 2; // differences of one pixel are ignored

// Nearest integer, halves to even (the default floating-point rounding mode).
int roundHalfEven (float v)
{
    return (int) std::nearbyint (v);
}

bool isWindow (const juce::Component* c)
{
    return dynamic_cast<const juce::DocumentWindow*> (c) != nullptr;
}
} // namespace

FmSynthAudioProcessorEditor::FmSynthAudioProcessorEditor (FmSynthAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
    , processorRef (processor)
    , content (processor)
{
    lookAndFeel = std::make_unique<VelmoraLookAndFeel>();
    setLookAndFeel (lookAndFeel.get());

    content.setComponentID ("content");
    addAndMakeVisible (content);

    smallerButton.setComponentID ("smallerButton");
    smallerButton.setButtonText ("-");
    smallerButton.setTitle ("Smaller window");
    biggerButton.setComponentID ("biggerButton");
    biggerButton.setButtonText ("+");
    biggerButton.setTitle ("Bigger window");

    for (auto* button : { &smallerButton, &biggerButton })
    {
        button->setAlwaysOnTop (true);
        addAndMakeVisible (*button);
    }

    smallerButton.setTooltip ("Smaller window");
    biggerButton.setTooltip ("Bigger window");

    smallerButton.onClick = [this] { stepScale (kSmallerFactor); };
    biggerButton.onClick = [this] { stepScale (kBiggerFactor); };

    currentScale = processorRef.editorScale.load();
    const auto size = sizeForScale (currentScale);
    setSize (size.x, size.y);

    setResizable (true, true);
    setResizeLimits (614, 688, 1638, 1834);

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (kAspectRatio);

    startTimer (kTimerPeriodMs);
}

FmSynthAudioProcessorEditor::~FmSynthAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

juce::Point<int> FmSynthAudioProcessorEditor::sizeForScale (float s)
{
    return { roundHalfEven ((float) kBaseWidth * s), roundHalfEven ((float) kBaseHeight * s) };
}

float FmSynthAudioProcessorEditor::scaleForSize (int w, int h)
{
    const float s = juce::jmin ((float) h / (float) kBaseHeight, (float) w / (float) kBaseWidth);
    return juce::jlimit (kMinScale, kMaxScale, s);
}

void FmSynthAudioProcessorEditor::stepScale (float factor)
{
    const auto size = sizeForScale (juce::jlimit (kMinScale, kMaxScale, currentScale * factor));
    setSize (size.x, size.y);
}

void FmSynthAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::kBackground);
}

void FmSynthAudioProcessorEditor::resized()
{
    const float s = scaleForSize (getWidth(), getHeight());
    currentScale = s;

    const float offX = ((float) getWidth() - (float) kBaseWidth * s) * 0.5f;
    const float offY = ((float) getHeight() - (float) kBaseHeight * s) * 0.5f;

    content.setBounds (0, 0, kBaseWidth, kBaseHeight);
    content.setTransform (juce::AffineTransform (s, 0.0f, offX, 0.0f, s, offY));

    const int y = roundHalfEven (42.0f * s + offY);
    const int w = roundHalfEven (46.0f * s);
    const int h = roundHalfEven (24.0f * s);
    smallerButton.setBounds (roundHalfEven (20.0f * s + offX), y, w, h);
    biggerButton.setBounds (roundHalfEven (72.0f * s + offX), y, w, h);

    processorRef.editorScale.store (juce::jmax (kMinScale, s));
}

void FmSynthAudioProcessorEditor::parentSizeChanged()
{
    const auto* parent = getParentComponent();

    if (parent == nullptr || isWindow (parent))
        return;

    if (parent->getWidth() < 1 || parent->getHeight() < 1)
        return;

    const auto size = sizeForScale (scaleForSize (parent->getWidth(), parent->getHeight()));

    if (std::abs (size.x - getWidth()) >= kParentSizeTolerance ||
        std::abs (size.y - getHeight()) >= kParentSizeTolerance)
        setSize (size.x, size.y);
}

void FmSynthAudioProcessorEditor::timerCallback()
{
    // An editor embedded in a larger container keeps the size the container gives it.
    if (const auto* parent = getParentComponent(); parent != nullptr && !isWindow (parent))
    {
        if (std::abs (parent->getWidth() - getWidth()) > kTimerParentTolerance ||
            std::abs (parent->getHeight() - getHeight()) > kTimerParentTolerance)
            return;
    }

    const float stored = processorRef.editorScale.load();

    if (std::abs (stored - currentScale) > kFollowThreshold)
    {
        const auto size = sizeForScale (stored);
        setSize (size.x, size.y);
    }
}
