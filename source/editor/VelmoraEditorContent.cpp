/*
 * Builds the synth's control surface in code, places it at fixed panel coordinates and keeps it in
 * step with the processor. The constructor creates the children section by section; parameter
 * controls come from three factories (knob, macro knob, choice) fed by the control table, and each
 * ends by making an attachment that carries values both ways. The operator page is one set of
 * controls that selectOperator destroys and rebuilds for another operator's parameters. State
 * without an attachment, such as the wheels, the tuning and the diagram's algorithm, is polled by
 * the timer. Factories and timer rely on the order set in the constructor: look-and-feel first,
 * timer last.
 */
#include "editor/VelmoraEditorContent.h"

#include "BinaryData.h"
#include "editor/ControlTable.h"
#include "editor/ControlTooltips.h"
#include "plugin/PluginProcessor.h"
#include "style/Fonts.h"
#include "style/LabelStyles.h"
#include "style/Palette.h"

#include <cmath>

namespace
{
// Ten ticks a second, so a change that only the timer picks up can take about a tenth of a second
// to show.
constexpr int kTimerPeriodMs = 100;
// Shared by a knob's label, slider and value box, so the three line up in one column.
constexpr int kKnobWidth = 96;
constexpr int kMacroKnobWidth = 140;
// The alpha byte is ff: the backdrop starts from a solid fill, which the panel's opaque flag
// depends on.
constexpr auto kPanelBase = juce::uint32 { 0xff17171d };
// Black at 62 percent leaves 38 percent of the picture's brightness: a channel of 200 ends up at
// about 76.
constexpr float kDarkOverlayAlpha = 0.62f;

// Turns a zero-based index into the one-based parameter prefix: index 2 gives "op3_", to which the
// page table's suffix is added.
juce::String operatorPrefix (int index)
{
    return "op" + juce::String (index + 1) + "_";
}

// Source text is UTF-8; the headings carry an em dash.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

// Keeps references to the processor and its parameter tree, so the processor must outlive the
// panel.
VelmoraEditorContent::VelmoraEditorContent (FmSynthAudioProcessor& processor)
    : processorRef (processor)
    , apvtsRef (processor.getApvts())
    , bendWheel ("BEND", true)
    , modWheel ("MOD", false)
{
    // The pointer stays valid as long as the parameter tree. The timer dereferences it without a
    // null check, so a parameter with exactly this ID has to exist.
    algorithmValue = apvtsRef.getRawParameterValue ("algorithm");

    // The order of the calls below is the order in which the children are added,
    // and so the stacking order: later children lie on top.
    setSize (kWidth, kHeight);
    // Spares JUCE from painting whatever lies behind the panel. It holds only while paint covers
    // the full bounds with an opaque colour.
    setOpaque (true);

    lookAndFeel = std::make_unique<VelmoraLookAndFeel>();
    // Set before children are added, because they find their look-and-feel through their parent.
    setLookAndFeel (lookAndFeel.get());

    // The cache can hand a reopened editor the picture it has already decoded. If decoding fails
    // the image is invalid, and paint leaves it out.
    backgroundImage =
        juce::ImageCache::getFromMemory (BinaryData::velmorabg_jpg, BinaryData::velmorabg_jpgSize);

    createTitleAndMaster();
    // The bar has to exist before the combo is rebuilt and before the browser is created, since
    // both steps dereference it.
    createPresetBar();
    wireEditControls();
    presetBar->rebuildPresetCombo();
    createAlgorithmSection();
    createHeadings();
    // Builds the operator page for the first time; until here its controls and attachments are
    // empty pointers.
    selectOperator (0);
    createSectionControls();
    createTuningRow();
    createPerformanceStrip();
    createQualityControl();
    createLimiterControl();
    createPresetBrowser();

    // Last, so it lies over the control it marks.
    addChildComponent (learnHighlight);

    // setSize ran resized before the preset bar, tuning row, browser and keyboard existed and so
    // skipped them. This second pass gives them their bounds.
    resized();
    // Started once the preset bar and tuning row are built, as the callback uses both without a
    // null check.
    startTimer (kTimerPeriodMs);
}

VelmoraEditorContent::~VelmoraEditorContent()
{
    // No tick may arrive while the members it reads are being torn down.
    stopTimer();

    // A question still open would outlive the look-and-feel it is drawn with.
    if (auto* dialog = presetBar->getOpenDialog())
        delete dialog;

    // JUCE requires that no component still refers to a look-and-feel when it is deleted. The base
    // class outlives the lookAndFeel member, so the panel has to let go of it here.
    setLookAndFeel (nullptr);
}

//==============================================================================
void VelmoraEditorContent::createPresetBar()
{
    // A recall is one step of the edit history.
    presetBar = std::make_unique<PresetBar> (
        processorRef.getPresetLibrary(),
        [this] (int index) { processorRef.loadPresetAsEdit (index); }, *lookAndFeel, *this);
    // Resetting lastAlgorithm to -1, which no choice index equals, makes the next tick update the
    // diagram even if the new sound uses the same algorithm. The edit buttons are updated at once
    // instead of waiting for that tick.
    presetBar->onSoundChanged = [this]
    {
        // The next timer tick pushes the algorithm to the diagram.
        lastAlgorithm = -1;
        updateEditButtons();
    };
    addStyled (*presetBar);
}

// Needs the preset bar, because the two are wired to each other here: the browser recalls through
// the bar, and the bar opens the browser and reports saved presets to it.
void VelmoraEditorContent::createPresetBrowser()
{
    // Recalls through the bar, so a recall here is the same undoable step as the menu's.
    presetBrowser = std::make_unique<PresetBrowser> (
        processorRef.getPresetLibrary(), [this] (int index) { presetBar->loadPreset (index); });
    presetBrowser->onFavoritesChanged = [this] { presetBar->rebuildPresetCombo(); };
    // Keys go back to the panel (undo, the computer keyboard) once it is closed.
    presetBrowser->onClosed = [this]
    {
        // JUCE asserts when focus is requested for a component that is not on screen, which can be
        // the case if the browser closes along with the editor.
        if (isShowing())
            grabKeyboardFocus();
    };
    // Added without being made visible; it stays hidden until togglePresetBrowser opens it.
    addChildComponent (*presetBrowser);
    presetBar->setBrowseAction ([this] { togglePresetBrowser(); });
    // A saved preset is measured for "more like this" at once, open browser or not.
    presetBar->onPresetSaved = [this] { presetBrowser->measureUserPresets(); };
}

// The browser's own visibility is the only open or closed state consulted, so closing it by
// another route cannot put the toggle out of step.
void VelmoraEditorContent::togglePresetBrowser()
{
    if (presetBrowser->isVisible())
        presetBrowser->close();
    else
        presetBrowser->open();
}

void VelmoraEditorContent::createTuningRow()
{
    tuningRow = std::make_unique<TuningRow> (processorRef.getTuning());
    // The message box is asynchronous: the callback returns at once and the message thread is not
    // blocked while the box is open.
    tuningRow->onLoadFailed = [] (const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "Tuning not loaded", message);
    };
    addAndMakeVisible (*tuningRow);
}

void VelmoraEditorContent::createTitleAndMaster()
{
    titleLabel.setComponentID ("titleLabel");
    titleLabel.setText ("VELMORA SYNTH", juce::dontSendNotification);
    titleLabel.setFont (velmoraFont (44.0f, true));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, palette::kAccent);
    addAndMakeVisible (titleLabel);

    // The caption of the editor's "-" and "+", which sit under it on the header row.
    sizeLabel.setComponentID ("sizeLabel");
    sizeLabel.setText ("Size", juce::dontSendNotification);
    sizeLabel.setFont (velmoraFont (11.0f, true));
    sizeLabel.setColour (juce::Label::textColourId, palette::kHeading);
    // Placed once here; resized does not touch this label.
    sizeLabel.setBounds (20, 14, 98, 18);
    addAndMakeVisible (sizeLabel);

    masterKnob = makeKnob (controltable::kMaster.parameterId, controltable::kMaster.labelText,
                           controltable::kMaster.x, controltable::kMaster.y);
}

void VelmoraEditorContent::createAlgorithmSection()
{
    algorithmHeading.setComponentID ("algorithmHeading");
    styleHeading (algorithmHeading, "ALGORITHM");
    addAndMakeVisible (algorithmHeading);
    algorithmChoice = makeChoice (controltable::kAlgorithm.parameterId,
                                  controltable::kAlgorithm.labelText, controltable::kAlgorithm.x,
                                  controltable::kAlgorithm.y, controltable::kAlgorithm.width);

    algorithmDiagram.setComponentID ("algorithmDiagram");
    algorithmDiagram.setTitle ("Algorithm diagram");
    algorithmDiagram.setHelpText ("Click a node to edit that operator");
    // A click on a node takes the same path as the operator buttons, and selectOperator then
    // reports the selection back to the diagram.
    algorithmDiagram.onOperatorClicked = [this] (int index) { selectOperator (index); };
    addAndMakeVisible (algorithmDiagram);

    for (int i = 0; i < (int) opButtons.size(); ++i)
    {
        auto& button = opButtons[(size_t) i];
        button.setComponentID ("opButton" + juce::String (i + 1));
        button.setButtonText ("Op " + juce::String (i + 1));
        button.setTitle ("Operator " + juce::String (i + 1));
        button.setTooltip ("Show operator " + juce::String (i + 1) +
                           "'s waveform, ratio, level and envelope on the page below (or click "
                           "its node in the diagram)");
        button.setClickingTogglesState (true);
        // With a shared non-zero group ID, turning one button on turns its siblings off, and
        // clicking the lit one leaves it lit, so one operator is always shown as chosen.
        button.setRadioGroupId (1);
        button.setToggleState (i == 0, juce::dontSendNotification);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        button.onClick = [this, i] { selectOperator (i); };
        addAndMakeVisible (button);
    }

    operatorTitle.setComponentID ("operatorTitle");
    operatorTitle.setText ("Operator 1", juce::dontSendNotification);
    operatorTitle.setFont (velmoraFont (15.0f, true));
    operatorTitle.setColour (juce::Label::textColourId, palette::kTitleText);
    addAndMakeVisible (operatorTitle);
}

void VelmoraEditorContent::createHeadings()
{
    // One row per heading. The label pointer refers to a member of the panel and owns nothing; the
    // function pointer lets main headings and smaller sub-labels share one loop.
    struct Heading
    {
        juce::Label* label;
        const char* id;
        juce::String text;
        void (*style) (juce::Label&, const juce::String&);
    };

    const Heading headings[] = {
        { &pitchEnvelopeHeading, "pitchEnvelopeHeading", "PITCH ENVELOPE", styleHeading },
        { &filterHeading, "filterHeading", "FILTER", styleHeading },
        { &lfoHeading, "lfoHeading", "LFO  (depth: its amount, plus the mod wheel)", styleHeading },
        { &effectsHeading, "effectsHeading", "EFFECTS", styleHeading },
        { &macrosHeading, "macrosHeading",
          utf8 ("MACROS  (0.5 = neutral — turn up or down to shape the sound)"), styleHeading },
        { &reverbSubLabel, "reverbSubLabel", "REVERB", styleSubLabel },
        { &delaySubLabel, "delaySubLabel", "DELAY", styleSubLabel },
        { &chorusSubLabel, "chorusSubLabel", "CHORUS", styleSubLabel },
        { &pressureSubLabel, "pressureSubLabel", "PRESSURE", styleSubLabel },
    };

    for (const auto& h : headings)
    {
        h.label->setComponentID (h.id);
        h.style (*h.label, h.text);
        addAndMakeVisible (*h.label);
    }
}

void VelmoraEditorContent::createPerformanceStrip()
{
    keyboard = std::make_unique<VelmoraKeyboard> (processorRef.getKeyboardState());
    processorRef.getKeyboardBridge().startRelaying(); // host notes reach the keys from now on
    keyboard->setComponentID ("keyboard");
    keyboard->setTitle ("Keyboard");
    keyboard->setTooltip (
        "Click or drag to play (a press nearer the front of a key plays louder). "
        "The computer keyboard plays too: A S D F G H J K L ; ' the white keys "
        "from middle C, W E T Y U O P the black keys, Z and X an octave down and up, "
        "C and V a softer and a harder touch");
    addAndMakeVisible (*keyboard);

    // Clamped to the bend range of -1 to 1 with 0 in the middle, so 1.2 reaches the processor as
    // 1. The mod wheel below runs from 0 to 1 instead.
    bendWheel.onValueChange = [this] (float v)
    { processorRef.setPitchBendAmount (juce::jlimit (-1.0f, 1.0f, v)); };
    modWheel.onValueChange = [this] (float v)
    { processorRef.setModWheelAmount (juce::jlimit (0.0f, 1.0f, v)); };

    // A reopened editor shows the wheels where they are.
    bendWheel.setDisplayValue (processorRef.getPitchBendAmount());
    modWheel.setDisplayValue (processorRef.getModWheelAmount());

    bendWheel.setComponentID ("bendWheel");
    bendWheel.setTitle ("Pitch bend");
    modWheel.setComponentID ("modWheel");
    modWheel.setTitle ("Mod wheel");
    addAndMakeVisible (bendWheel);
    addAndMakeVisible (modWheel);
}

//==============================================================================
void VelmoraEditorContent::addStyled (juce::Component& control)
{
    // The parent must come first: without it the notification below would rebuild the parts in the
    // default look-and-feel again.
    addAndMakeVisible (control);

    // A slider's value box and a combo box's text are made by the look-and-feel in
    // effect when the control is built, which is the default one while the control
    // has no parent. Let it rebuild them in the panel's look-and-feel.
    control.sendLookAndFeelChange();
}

// Makes the name label the three control factories share; they add the justification and bounds.
// The tooltip text is fixed here, whereas the control itself gets a function that can produce
// current text. The cast yields null when the ID is unknown or its parameter is not a ranged one.
std::unique_ptr<juce::Label>
VelmoraEditorContent::makeControlLabel (const juce::String& parameterID,
                                        const juce::String& labelText)
{
    auto label = std::make_unique<juce::Label>();
    label->setComponentID (parameterID + ".label");
    label->setText (labelText, juce::dontSendNotification);
    label->setFont (velmoraFont (12.0f));
    label->setColour (juce::Label::textColourId, palette::kLabelText);
    // The label says what its control does, as the control's own tooltip does.
    label->setTooltip (controltooltips::tooltipFor (
        parameterID,
        dynamic_cast<juce::RangedAudioParameter*> (apvtsRef.getParameter (parameterID))));
    return label;
}

// Builds a slider with its menu, tooltip and MIDI learn hooks, but leaves bounds, parent and
// attachment to the caller. The hooks belong to ContextSlider, so they are set before the pointer
// is returned as a plain juce::Slider.
std::unique_ptr<juce::Slider> VelmoraEditorContent::makeRotary (const juce::String& parameterID,
                                                                const juce::String& labelText,
                                                                int textBoxWidth, int textBoxHeight)
{
    auto slider = std::make_unique<ContextSlider>();
    auto* target = slider.get();
    // The slider owns this callback, so the raw pointer to it cannot dangle. The ID is copied,
    // because the caller's string may be a local, as it is in selectOperator.
    slider->onContextMenu = [this, parameterID, target]
    { showParameterMenu (parameterID, *target); };
    slider->setComponentID (parameterID);
    slider->setTitle (labelText);
    slider->tooltipSource = [this, parameterID] { return parameterTooltip (parameterID); };
    slider->onPlainClick = [this, parameterID] { return cancelMidiLearnOf (parameterID); };
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The false keeps the value box editable, so a value can also be typed.
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    return slider;
}

// Places an 18-high label over a 68-high slider, 86 in total from y. The caller must store the
// returned record: dropping it destroys the controls.
VelmoraEditorContent::Knob VelmoraEditorContent::makeKnob (const juce::String& parameterID,
                                                           const juce::String& labelText, int x,
                                                           int y)
{
    Knob knob;

    knob.label = makeControlLabel (parameterID, labelText);
    knob.label->setJustificationType (juce::Justification::centred);
    knob.label->setBounds (x, y, kKnobWidth, 18);
    addAndMakeVisible (*knob.label);

    knob.slider = makeRotary (parameterID, labelText, kKnobWidth, 18);
    knob.slider->setBounds (x, y + 18, kKnobWidth, 68);
    addStyled (*knob.slider);

    // Made last, on a finished slider: the attachment sets the range, the text conversion and the
    // current value from the parameter.
    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        apvtsRef, parameterID, *knob.slider);
    return knob;
}

// The same steps as makeKnob at a larger size: a 22-high label over a 78-high slider, 140 wide.
// The font and colour set here replace those from makeControlLabel.
VelmoraEditorContent::MacroKnob
VelmoraEditorContent::makeMacroKnob (const juce::String& parameterID, const juce::String& labelText,
                                     int x, int y)
{
    MacroKnob knob;

    knob.label = makeControlLabel (parameterID, labelText);
    knob.label->setJustificationType (juce::Justification::centred);
    knob.label->setFont (velmoraFont (15.0f, true));
    knob.label->setColour (juce::Label::textColourId, palette::kTitleText);
    knob.label->setBounds (x, y, kMacroKnobWidth, 22);
    addAndMakeVisible (*knob.label);

    knob.slider = makeRotary (parameterID, labelText, kMacroKnobWidth, 20);
    knob.slider->setBounds (x, y + 22, kMacroKnobWidth, 78);
    addStyled (*knob.slider);

    knob.attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        apvtsRef, parameterID, *knob.slider);
    return knob;
}

// Places an 18-high label over a 26-high box, 44 in total from y. The hooks are set while the
// pointer still has the ContextComboBox type, before it moves into the plain ComboBox field.
VelmoraEditorContent::Choice VelmoraEditorContent::makeChoice (const juce::String& parameterID,
                                                               const juce::String& labelText, int x,
                                                               int y, int width)
{
    Choice choice;

    choice.label = makeControlLabel (parameterID, labelText);
    choice.label->setJustificationType (juce::Justification::centredLeft);
    choice.label->setBounds (x, y, width, 18);
    addAndMakeVisible (*choice.label);

    auto box = std::make_unique<ContextComboBox>();
    auto* target = box.get();
    box->onContextMenu = [this, parameterID, target] { showParameterMenu (parameterID, *target); };
    box->tooltipSource = [this, parameterID] { return parameterTooltip (parameterID); };
    box->onPlainClick = [this, parameterID] { return cancelMidiLearnOf (parameterID); };
    choice.box = std::move (box);
    choice.box->setComponentID (parameterID);
    choice.box->setTitle (labelText);
    choice.box->setBounds (x, y + 18, width, 26);

    // The list must be filled before the attachment is made, because the attachment selects an
    // item by its position in the list. Item IDs start at 1, as JUCE reserves 0 for "nothing
    // selected": choice 2 has ID 3. For a parameter that is not a choice the box stays empty.
    if (auto* parameter =
            dynamic_cast<juce::AudioParameterChoice*> (apvtsRef.getParameter (parameterID)))
        choice.box->addItemList (parameter->choices, 1);

    addStyled (*choice.box);

    choice.attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        apvtsRef, parameterID, *choice.box);
    return choice;
}

void VelmoraEditorContent::createSectionControls()
{
    using controltable::Kind;

    // Table order is creation order, and so the stacking order among these controls. The vectors
    // may reallocate as they grow; that moves only the owning pointers, so the attachments'
    // references to their controls stay valid.
    for (const auto& c : controltable::kSectionControls)
    {
        switch (c.kind)
        {
            case Kind::knob:
                sectionKnobs.push_back (makeKnob (c.parameterId, c.labelText, c.x, c.y));
                break;
            case Kind::choice:
                sectionChoices.push_back (
                    makeChoice (c.parameterId, c.labelText, c.x, c.y, c.width));
                break;
            case Kind::macroKnob:
                macroKnobs.push_back (makeMacroKnob (c.parameterId, c.labelText, c.x, c.y));
                break;
        }
    }
}

void VelmoraEditorContent::setMinimumFontHeight (float height)
{
    // Restyling rebuilds text parts across the whole panel, so a height that differs by less than
    // a thousandth, say 12.0005 against 12, is treated as unchanged.
    if (std::abs (lookAndFeel->getMinimumFontHeight() - height) < 0.001f)
        return;

    // The new height has to be in place before the notification, which makes the controls fetch
    // their fonts again.
    lookAndFeel->setMinimumFontHeight (height);
    sendLookAndFeelChange(); // the combo boxes and value boxes take the new fonts
    repaint();
}

//==============================================================================
void VelmoraEditorContent::selectOperator (int index)
{
    // Out-of-range input is clamped, not rejected: with four buttons, 7 selects index 3 and -2
    // selects index 0. The call deletes the page's present controls, so it must not be made from
    // within a callback of one of them.
    index = juce::jlimit (0, (int) opButtons.size() - 1, index);
    selectedOperator = index;
    const auto prefix = operatorPrefix (index);

    operatorTitle.setText ("Operator " + juce::String (index + 1), juce::dontSendNotification);

    // Silent, because a notification would run the buttons' onClick and re-enter this method.
    for (int i = 0; i < (int) opButtons.size(); ++i)
        opButtons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);

    algorithmDiagram.setSelectedOperator (index);

    // Every attachment goes before any control is replaced: an attachment must never
    // outlive the control it is bound to.
    operatorWave.attachment.reset();
    // Destroying a Knob releases its attachment first, but move assignment replaces the fields in
    // declaration order, slider before attachment. Without this reset the old attachment would
    // briefly be bound to a deleted slider.
    for (auto& knob : operatorKnobs)
        knob.attachment.reset();

    const auto y = controltable::kOperatorPageY;
    // Counts only the rows that are not choices. The table may hold at most eight of those, the
    // size of operatorKnobs, and one choice row, since there is a single operatorWave.
    size_t knobSlot = 0;

    for (const auto& c : controltable::kOperatorPage)
    {
        const auto id = prefix + c.suffix;

        // The new control is built and added to the panel before the assignment deletes the old
        // one, which removes itself from its parent as it is destroyed.
        if (c.kind == controltable::Kind::choice)
            operatorWave = makeChoice (id, c.labelText, c.x, y, c.width);
        else
            operatorKnobs[knobSlot++] = makeKnob (id, c.labelText, c.x, y);
    }
}

//==============================================================================
void VelmoraEditorContent::paint (juce::Graphics& g)
{
    // The backdrop never changes: it is kept at the shown scale, so the key light's
    // small repaints copy it rather than resample the picture each frame.
    backgroundCache.draw (g, getLocalBounds(),
                          [this] (juce::Graphics& bg)
                          {
                              // The layers go from back to front: solid base, picture, darkening.
                              // Without a picture the darkened base colour remains.
                              bg.fillAll (juce::Colour (kPanelBase));

                              if (backgroundImage.isValid())
                                  bg.drawImage (backgroundImage, getLocalBounds().toFloat(),
                                                juce::RectanglePlacement::stretchToFit);

                              bg.fillAll (juce::Colours::black.withAlpha (kDarkOverlayAlpha));
                          });

    // The accent rule under the header row: below the size buttons and the preset
    // bar, above the algorithm heading, and ending before the Master knob.
    g.setColour (palette::kAccent.withAlpha (0.55f));
    // Drawn outside the cached backdrop, on top of it, at each paint; it runs from x = 20 to 892.
    g.fillRect (headerRuleBounds());
}

// Uses fixed panel coordinates, with no scaling here. Parameter controls are missing from this
// list because their factories place them when they are made. Children held by pointer are checked
// for null, as the first call comes from setSize in the constructor.
void VelmoraEditorContent::resized()
{
    titleLabel.setBounds (544, 596, 440, 72);
    if (tuningRow != nullptr)
        tuningRow->setBounds (560, 668, TuningRow::kWidth, TuningRow::kHeight);

    if (presetBar != nullptr)
        presetBar->setBounds (PresetBar::kX, PresetBar::kY, PresetBar::kWidth, PresetBar::kHeight);

    if (presetBrowser != nullptr)
        presetBrowser->setBounds (PresetBrowser::kX, PresetBrowser::kY, PresetBrowser::kWidth,
                                  PresetBrowser::kHeight);

    undoButton.setBounds (20, 202, 56, 28);
    redoButton.setBounds (82, 202, 56, 28);
    abButton.setBounds (144, 202, 64, 28);
    copyAbButton.setBounds (214, 202, 86, 28);

    algorithmHeading.setBounds (20, 66, 200, 20);
    algorithmDiagram.setBounds (440, 60, 564, 216);

    // A step of 72 with a width of 64 leaves gaps of 8: the buttons start at 20, 92, 164 and 236,
    // and the last ends at 300, level with the A/B copy button below.
    for (int i = 0; i < (int) opButtons.size(); ++i)
        opButtons[(size_t) i].setBounds (20 + 72 * i, 150, 64, 30);

    operatorTitle.setBounds (20, 294, 300, 20);
    pitchEnvelopeHeading.setBounds (20, 434, 300, 20);
    filterHeading.setBounds (560, 434, 200, 20);
    lfoHeading.setBounds (20, 574, 400, 20);
    effectsHeading.setBounds (20, 714, 300, 20);
    reverbSubLabel.setBounds (20, 740, 100, 16);
    delaySubLabel.setBounds (340, 740, 100, 16);
    chorusSubLabel.setBounds (660, 740, 100, 16);
    macrosHeading.setBounds (20, 870, 590, 20);
    pressureSubLabel.setBounds (624, 876, 196, 16);

    bendWheel.setBounds (18, 1010, 36, 120);
    modWheel.setBounds (58, 1010, 36, 120);

    // The constructor's early setSize comes here before the keyboard exists.
    if (keyboard != nullptr)
        keyboard->setBounds (100, 1010, 906, 120);
}

void VelmoraEditorContent::timerCallback()
{
    // An atomic read, since the parameter can be changed from another thread. The raw value of a
    // choice is its index held as a float, so the cast loses nothing.
    const int algorithm = (int) algorithmValue->load();

    // The diagram is touched only on a change. lastAlgorithm starts at -1, so the first tick
    // always sets it.
    if (algorithm != lastAlgorithm)
    {
        lastAlgorithm = algorithm;
        algorithmDiagram.setAlgorithm (algorithm);
    }

    presetBar->updateModifiedIndicator();
    tuningRow->refresh();
    updateEditButtons();

    // Read back from the processor, so a wheel also follows movements that were not made with the
    // mouse on the panel.
    bendWheel.setDisplayValue (processorRef.getPitchBendAmount());
    modWheel.setDisplayValue (processorRef.getModWheelAmount());

    updateQualityControl();
    updateLimiterControl();
    updateLearnHighlight();
}
