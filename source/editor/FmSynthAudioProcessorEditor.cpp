#include "editor/FmSynthAudioProcessorEditor.h"

#include "plugin/PluginProcessor.h"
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
constexpr int kTooltipDelayMs = 700;
constexpr float kMinimumTextPixels = 8.0f;

// JUCE's standalone window draws a 26-pixel title bar and a 4-pixel frame round the
// editor; the rest is room for a window manager that adds a frame of its own.
constexpr int kStandaloneTitleAllowance = 56;
constexpr int kStandaloneFrameAllowance = 8;

// A host puts the plug-in's editor into a window of its own, under a title bar and
// often a menu or a tool bar (jalv.gtk3: 20 + 20 pixels).
constexpr int kHostTitleAllowance = 72;
constexpr int kHostFrameAllowance = 8;

// Nearest integer, halves to even (the default floating-point rounding mode).
int roundHalfEven (float v)
{
    return (int) std::nearbyint (v);
}

bool isWindow (const juce::Component* c)
{
    return dynamic_cast<const juce::DocumentWindow*> (c) != nullptr;
}

// The window manager's frame around a window on the desktop, or none while it is not known.
juce::BorderSize<int> frameOf (juce::Component& window)
{
    if (auto* peer = window.getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            return *size;

    return {};
}
} // namespace

FmSynthAudioProcessorEditor::FmSynthAudioProcessorEditor (FmSynthAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
    , processorRef (processor)
    , content (processor)
    , tooltipWindow (this, kTooltipDelayMs)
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

    // The standalone's own dialogs (audio settings, the Options menu) take their
    // style from the default look-and-feel; a plug-in leaves the host's default alone.
    if (isStandalone())
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    computerKeys.noteOn = [this] (int note)
    {
        if (auto* keyboard = content.getKeyboard())
            keyboard->computerKeyNoteOn (note, (float) computerKeys.getVelocity() / 127.0f);
    };
    computerKeys.velocityChanged = [this] (int velocity)
    {
        if (auto* keyboard = content.getKeyboard())
            keyboard->showNotice ("Velocity " + juce::String (velocity));
    };
    computerKeys.noteOff = [this] (int note)
    {
        if (auto* keyboard = content.getKeyboard())
            keyboard->computerKeyNoteOff (note);
    };
    setComputerKeyboardEnabled (isStandalone());

    currentScale = processorRef.getEditorScale();
    showStoredScale (currentScale);

    setResizable (true, true);
    setResizeLimits (614, 688, 1638, 1834);

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (kAspectRatio);

    // The panel's follow-up runs on this editor's ticker instead of a timer of its own.
    content.stopTimer();
    ticker.start (kTimerPeriodMs);
}

void FmSynthAudioProcessorEditor::tickFollowUps()
{
    timerCallback();
    content.timerCallback();
}

FmSynthAudioProcessorEditor::~FmSynthAudioProcessorEditor()
{
    ticker.stop();
    stopTimer();
    computerKeys.releaseAll();

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
}

bool FmSynthAudioProcessorEditor::isStandalone() const noexcept
{
    return processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

float FmSynthAudioProcessorEditor::fittingScale (float requested, juce::Rectangle<int> screenArea,
                                                 juce::BorderSize<int> decoration)
{
    const float wanted = juce::jlimit (kMinScale, kMaxScale, requested);

    if (screenArea.isEmpty())
        return wanted;

    const int roomW = screenArea.getWidth() - decoration.getLeftAndRight();
    const int roomH = screenArea.getHeight() - decoration.getTopAndBottom();
    auto fits = [roomW, roomH] (float s)
    {
        const auto size = sizeForScale (s);
        return size.x <= roomW && size.y <= roomH;
    };

    if (fits (wanted))
        return wanted;

    float s = juce::jlimit (
        kMinScale, wanted,
        juce::jmin ((float) roomW / (float) kBaseWidth, (float) roomH / (float) kBaseHeight));

    // The rounded size may come out one pixel too large.
    while (s > kMinScale && !fits (s))
        s = juce::jmax (kMinScale, s - 0.0005f);

    return s;
}

juce::BorderSize<int> FmSynthAudioProcessorEditor::standaloneDecoration()
{
    return { kStandaloneTitleAllowance, kStandaloneFrameAllowance, kStandaloneFrameAllowance,
             kStandaloneFrameAllowance };
}

juce::BorderSize<int> FmSynthAudioProcessorEditor::hostDecoration()
{
    return { kHostTitleAllowance, kHostFrameAllowance, kHostFrameAllowance, kHostFrameAllowance };
}

juce::Rectangle<int> FmSynthAudioProcessorEditor::screenAreaForFitting() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Displays::Display* display = nullptr;

    if (isShowing())
        display = displays.getDisplayForRect (getTopLevelComponent()->getScreenBounds());

    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::BorderSize<int> FmSynthAudioProcessorEditor::decorationForFitting() const
{
    return isStandalone() ? standaloneDecoration() : hostDecoration();
}

void FmSynthAudioProcessorEditor::showStoredScale (float stored)
{
    const float s = fittingScale (stored, screenAreaForFitting(), decorationForFitting());
    const auto size = sizeForScale (s);

    scaleFitted = std::abs (s - juce::jlimit (kMinScale, kMaxScale, stored)) > kFollowThreshold;
    fittedFromScale = stored;
    fittedSize = size;
    setSize (size.x, size.y);
}

void FmSynthAudioProcessorEditor::keepWindowOnScreen()
{
    auto* top = getTopLevelComponent();

    if (top == nullptr || top == this || !top->isOnDesktop())
        return;

    const auto frame = frameOf (*top);
    const auto outer = frame.addedTo (top->getScreenBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer);

    if (display == nullptr || display->userArea.isEmpty())
        return;

    const auto area = display->userArea;

    if (area.contains (outer))
        return;

    // Left and top edges win when the window is larger than the area, so the title
    // bar with its buttons stays reachable.
    const int x =
        juce::jmax (area.getX(), juce::jmin (outer.getX(), area.getRight() - outer.getWidth()));
    const int y =
        juce::jmax (area.getY(), juce::jmin (outer.getY(), area.getBottom() - outer.getHeight()));
    top->setTopLeftPosition (x + frame.getLeft(), y + frame.getTop());
}

void FmSynthAudioProcessorEditor::refitToActualDecoration()
{
    // The size was chosen with room for the largest likely frame and title bar. Now
    // that the window exists, its real ones are known, and a larger scale (up to the
    // stored one) may fit after all.
    auto* top = getTopLevelComponent();

    if (!scaleFitted || top == nullptr || top == this || !top->isOnDesktop())
        return;

    const auto frame = frameOf (*top);
    const auto outer = frame.addedTo (top->getScreenBounds());
    const auto inner = getScreenBounds();
    const juce::BorderSize<int> decoration (juce::jmax (0, inner.getY() - outer.getY()),
                                            juce::jmax (0, inner.getX() - outer.getX()),
                                            juce::jmax (0, outer.getBottom() - inner.getBottom()),
                                            juce::jmax (0, outer.getRight() - inner.getRight()));

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer);

    if (display == nullptr)
        return;

    const float s = fittingScale (fittedFromScale, display->userArea, decoration);

    if (s > currentScale + kFollowThreshold)
    {
        const auto size = sizeForScale (s);
        scaleFitted =
            std::abs (s - juce::jlimit (kMinScale, kMaxScale, fittedFromScale)) > kFollowThreshold;
        fittedSize = size;
        setSize (size.x, size.y);
    }
}

void FmSynthAudioProcessorEditor::fitInsideScreenFromWhereItIs()
{
    // A plug-in's editor in a host's window (not inside a component of ours): now
    // that it is on the screen, its place shows how much room the host's window
    // leaves below and to the right of it.
    if (isStandalone() || getParentComponent() != nullptr || !isOnDesktop())
        return;

    const auto bounds = getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);

    if (display == nullptr || display->userArea.isEmpty() || display->userArea.contains (bounds))
        return;

    const auto area = display->userArea;
    const juce::Rectangle<int> room (bounds.getX(), bounds.getY(),
                                     juce::jmax (0, area.getRight() - bounds.getX()),
                                     juce::jmax (0, area.getBottom() - bounds.getY()));
    const float stored = processorRef.getEditorScale();
    const float s = fittingScale (stored, room, { 0, 0, kHostFrameAllowance, kHostFrameAllowance });

    if (s < currentScale - kFollowThreshold)
    {
        const auto size = sizeForScale (s);
        scaleFitted = true;
        fittedFromScale = stored;
        fittedSize = size;
        setSize (size.x, size.y);
    }
}

void FmSynthAudioProcessorEditor::parentHierarchyChanged()
{
    placedOnScreen = false;
}

void FmSynthAudioProcessorEditor::setComputerKeyboardEnabled (bool shouldBeEnabled)
{
    if (!shouldBeEnabled)
        computerKeys.releaseAll();

    computerKeyboardEnabled = shouldBeEnabled;
    setWantsKeyboardFocus (shouldBeEnabled);
}

bool FmSynthAudioProcessorEditor::isTextBeingEdited() const
{
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) !=
           nullptr;
}

bool FmSynthAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Escape ends a MIDI learn that waits, wherever the focus is in the window.
    if (key == juce::KeyPress::escapeKey && content.cancelMidiLearn())
        return true;

    if (!computerKeyboardEnabled || isTextBeingEdited())
        return false;

    return computerKeys.keyPressed (key);
}

bool FmSynthAudioProcessorEditor::keyStateChanged (bool)
{
    if (!computerKeyboardEnabled)
        return false;

    if (isTextBeingEdited())
    {
        computerKeys.releaseAll();
        return false;
    }

    return computerKeys.keyStateChanged();
}

void FmSynthAudioProcessorEditor::focusLost (FocusChangeType)
{
    // Keys released while another window has the focus never reach the editor.
    if (!hasKeyboardFocus (true))
        computerKeys.releaseAll();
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
    keepWindowOnScreen();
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

    // On a small screen the panel's smallest texts (10 and 11 high) would fall
    // below 8 pixels: they grow just enough to stay at 8.
    const float minimumFontHeight = kMinimumTextPixels / s;
    lookAndFeel->setMinimumFontHeight (minimumFontHeight);
    content.setMinimumFontHeight (minimumFontHeight);

    // On the header's row, beside the preset bar, under their "Size" caption.
    const int y = roundHalfEven (35.0f * s + offY);
    const int w = roundHalfEven (46.0f * s);
    const int h = roundHalfEven (24.0f * s);
    smallerButton.setBounds (roundHalfEven (20.0f * s + offX), y, w, h);
    biggerButton.setBounds (roundHalfEven (72.0f * s + offX), y, w, h);

    // Greyed where a click would change nothing.
    smallerButton.setEnabled (s > kMinScale + kFollowThreshold);
    biggerButton.setEnabled (s < kMaxScale - kFollowThreshold);

    // A scale chosen to fit the screen is not the user's choice: the stored one
    // stays until the size changes for another reason.
    if (scaleFitted && getWidth() == fittedSize.x && getHeight() == fittedSize.y)
        return;

    scaleFitted = false;
    processorRef.setEditorScale (juce::jmax (kMinScale, s));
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

    // Once the window is on the screen: make sure all of it shows, and take the
    // focus so the computer keyboard plays at once.
    if (!placedOnScreen && isShowing())
    {
        placedOnScreen = true;
        refitToActualDecoration();
        fitInsideScreenFromWhereItIs();
        keepWindowOnScreen();

        if (computerKeyboardEnabled && !hasKeyboardFocus (true))
            grabKeyboardFocus();
    }

    const float stored = processorRef.getEditorScale();
    const float shown = scaleFitted ? fittedFromScale : currentScale;

    if (std::abs (stored - shown) > kFollowThreshold)
        showStoredScale (stored);
}
