#pragma once

#include "editor/PresetBar.h"
#include "editor/PresetBrowser.h"
#include "editor/TuningRow.h"
#include "style/VelmoraLookAndFeel.h"
#include "widgets/AlgorithmDiagram.h"
#include "widgets/CachedPainting.h"
#include "widgets/ContextComboBox.h"
#include "widgets/ContextSlider.h"
#include "widgets/LearnHighlight.h"
#include "widgets/VelmoraKeyboard.h"
#include "widgets/VelmoraWheel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class FmSynthAudioProcessor;

// The whole control surface, laid out once at 1024 x 1146; the editor window
// scales it as a unit. Controls are bound to the processor's parameters through
// attachments, so the panel keeps no parameter values of its own. A 100 ms timer
// mirrors what changes behind the panel's back: the algorithm, the preset's
// modified state, the wheel positions and the quality setting.
//
// Every child carries a component ID: a parameter control has its parameter ID,
// its label that ID + ".label", and every other child its member's name
// ("bendWheel", ...; "opButton1" to "opButton4"). The preset bar ("presetBar")
// is a component of its own whose controls keep their IDs ("presetCombo",
// "favoriteButton", ...); the second block of public operations forwards to it.
class VelmoraEditorContent : public juce::Component, public juce::Timer
{
public:
    explicit VelmoraEditorContent (FmSynthAudioProcessor& processor);
    ~VelmoraEditorContent() override;

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 1146;

    // The accent rule under the header row (size buttons, preset bar), ending
    // before the Master knob.
    static juce::Rectangle<float> headerRuleBounds() { return { 20.0f, 63.0f, 872.0f, 1.5f }; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // No text of the panel is drawn smaller than this height in panel units (see
    // VelmoraLookAndFeel::setMinimumFontHeight); a change restyles the panel.
    void setMinimumFontHeight (float height);

    // Shows operator index (0..3) on the operator page and binds the page to that
    // operator's parameters. Re-selecting the shown operator rebuilds it all the same.
    void selectOperator (int index);
    int getSelectedOperator() const noexcept { return selectedOperator; }

    VelmoraKeyboard* getKeyboard() noexcept { return keyboard.get(); }

    //==========================================================================
    // Preset bar: forwards to the PresetBar component (see PresetBar.h)

    PresetBar& getPresetBar() noexcept { return *presetBar; }

    void rebuildPresetCombo() { presetBar->rebuildPresetCombo(); }
    void loadPreset (int index) { presetBar->loadPreset (index); }
    void stepPreset (int direction) { presetBar->stepPreset (direction); }
    void updatePresetButtons() { presetBar->updatePresetButtons(); }
    void updateFavoriteButton() { presetBar->updateFavoriteButton(); }
    void updateModifiedIndicator() { presetBar->updateModifiedIndicator(); }
    void toggleCurrentFavorite() { presetBar->toggleCurrentFavorite(); }
    void confirmDeleteCurrentPreset() { presetBar->confirmDeleteCurrentPreset(); }
    void showSavePresetDialog() { presetBar->showSavePresetDialog(); }
    void saveUserPresetWithName (const juce::String& name)
    {
        presetBar->saveUserPresetWithName (name);
    }
    void finishSaveUserPreset (const juce::String& name) { presetBar->finishSaveUserPreset (name); }
    juce::AlertWindow* getOpenDialog() const noexcept { return presetBar->getOpenDialog(); }

    // The preset browser over the panel ("Browse" or a click on the preset's name
    // opens and closes it).
    PresetBrowser& getPresetBrowser() noexcept { return *presetBrowser; }
    void togglePresetBrowser();

    //==========================================================================
    // Editing: undo and redo, the A/B comparison, MIDI learn (EditControls.cpp)

    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
    bool keyPressed (const juce::KeyPress& key) override;

    void undoEdit();
    void redoEdit();
    void toggleAbCompare();
    void copyAbCompare();

    // Enables Undo and Redo and names the current comparison slot.
    void updateEditButtons();

    // The menu of a parameter control's right-click, and what its items do.
    enum ParameterMenuItem
    {
        learnItem = 1,
        forgetItem = 2,
    };
    juce::PopupMenu makeParameterMenu (const juce::String& parameterID) const;

    // A parameter control's tooltip: what it does, its range and unit, and its
    // MIDI controller (learned, or being learned).
    juce::String parameterTooltip (const juce::String& parameterID) const;
    void handleParameterMenuResult (const juce::String& parameterID, int result);

    // MIDI learn's waiting state: the control it waits for is framed and captioned
    // until a controller moves; Escape, or a click on that control, cancels. Both
    // return true when a learn was waiting (for that control) and is now cancelled.
    bool cancelMidiLearn();
    bool cancelMidiLearnOf (const juce::String& parameterID);
    void updateLearnHighlight();
    const LearnHighlight& getLearnHighlight() const noexcept { return learnHighlight; }

private:
    // A parameter control: its name label, the control and the attachment that
    // binds them. Declared so that the attachment is destroyed first.
    struct Knob
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    struct Choice
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::ComboBox> box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    };

    // Fields as in Knob; a separate record for the large macro knobs.
    struct MacroKnob
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };

    Knob makeKnob (const juce::String& parameterID, const juce::String& labelText, int x, int y);
    Choice makeChoice (const juce::String& parameterID, const juce::String& labelText, int x, int y,
                       int width);
    MacroKnob makeMacroKnob (const juce::String& parameterID, const juce::String& labelText, int x,
                             int y);

    void addStyled (juce::Component& control);
    std::unique_ptr<juce::Label> makeControlLabel (const juce::String& parameterID,
                                                   const juce::String& labelText);
    std::unique_ptr<juce::Slider> makeRotary (const juce::String& parameterID,
                                              const juce::String& labelText, int textBoxWidth,
                                              int textBoxHeight);

    void createTitleAndMaster();
    void createAlgorithmSection();
    void createHeadings();
    void createSectionControls();
    void createPerformanceStrip();
    void createTuningRow();
    void createPresetBar();
    void createPresetBrowser();
    void wireEditControls();
    void showParameterMenu (const juce::String& parameterID, juce::Component& target);

    // Brings the preset bar and the diagram up to date after the sound changed
    // as a whole (a recall, an undo, an A/B toggle).
    void refreshAfterSoundChange();

    // A labelled menu for a setting that is not a parameter (SettingMenu.cpp): the label
    // row over the box at y in the right-hand column; choose gets the chosen item's index
    // in menu order.
    struct SettingMenu
    {
        juce::String idStem; // component IDs are idStem + "Label" and idStem + "Combo"
        juce::String title;
        juce::String tooltip;
        juce::StringArray items;
        int y = 0;
        std::function<void (int index)> choose;
    };
    void createSettingMenu (const SettingMenu& menu, juce::Label& label, juce::ComboBox& combo,
                            int chosenIndex);
    // Shows the item at chosenIndex without calling choose: the timer's mirror of a
    // setting changed elsewhere.
    static void showSettingChoice (juce::ComboBox& combo, int chosenIndex);

    // The "Quality" menu (QualityControl.cpp): not a parameter, so the timer
    // mirrors the processor's setting into it.
    void createQualityControl();
    void updateQualityControl();
    // The "Limiter" menu under it (LimiterControl.cpp), mirrored the same way.
    void createLimiterControl();
    void updateLimiterControl();

    FmSynthAudioProcessor& processorRef;
    juce::AudioProcessorValueTreeState& apvtsRef;
    std::unique_ptr<VelmoraLookAndFeel> lookAndFeel;

    juce::Label titleLabel;
    juce::Label sizeLabel;
    juce::Image backgroundImage;
    CachedPainting backgroundCache;
    juce::Label operatorTitle;

    juce::Label algorithmHeading;
    juce::Label pitchEnvelopeHeading;
    juce::Label filterHeading;
    juce::Label lfoHeading;
    juce::Label effectsHeading;
    juce::Label macrosHeading;
    juce::Label reverbSubLabel;
    juce::Label delaySubLabel;
    juce::Label chorusSubLabel;
    juce::Label pressureSubLabel;

    std::unique_ptr<PresetBar> presetBar;
    std::unique_ptr<PresetBrowser> presetBrowser;

    juce::TextButton undoButton;
    juce::TextButton redoButton;
    juce::TextButton abButton;
    juce::TextButton copyAbButton;

    Choice algorithmChoice;
    Knob masterKnob;
    AlgorithmDiagram algorithmDiagram;
    int lastAlgorithm = -1;

    std::array<juce::TextButton, 4> opButtons;
    int selectedOperator = 0;

    Choice operatorWave;
    std::array<Knob, 8> operatorKnobs;

    std::vector<Knob> sectionKnobs;
    std::vector<Choice> sectionChoices;

    // Under the title: the loaded microtuning, with Load and Reset.
    std::unique_ptr<TuningRow> tuningRow;
    std::vector<MacroKnob> macroKnobs;

    std::unique_ptr<VelmoraKeyboard> keyboard;
    VelmoraWheel bendWheel;
    VelmoraWheel modWheel;

    juce::Label qualityLabel;
    juce::ComboBox qualityCombo;
    juce::Label limiterLabel;
    juce::ComboBox limiterCombo;

    std::atomic<float>* algorithmValue = nullptr;

    LearnHighlight learnHighlight;
    int highlightedLearn = -1;          // the parameter index the highlight marks, -1 none
    juce::Rectangle<int> highlightArea; // where it was put

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraEditorContent)
};
