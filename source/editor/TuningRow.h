#pragma once

#include "synth/ProcessorTuning.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The panel's "Tuning" row: the loaded scale's description, "Load..." for a
// Scala scale (.scl) and, chosen with it or on its own, a keyboard map (.kbm),
// and "Reset" back to standard tuning. It talks only to the processor's tuning.
class TuningRow : public juce::Component
{
public:
    explicit TuningRow (ProcessorTuning& tuning);

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 40;

    // Shows what is loaded now (call after a state restore; cheap when nothing changed).
    void refresh();

    // Loads the chosen files: one .scl and at most one .kbm; a .kbm alone remaps
    // the scale in use (standard tuning's 12-tone scale when none is loaded).
    // Returns "" when the tuning is in use, else why nothing changed.
    juce::String loadFiles (const juce::Array<juce::File>& files);

    // What the row shows for a tuning: the scale's description and, when a keyboard
    // map is loaded, its reference ("Just major, map A4 = 432 Hz"); the tooltip says
    // the same in full. describeMap gives "A4 = 432 Hz" ("" for a map it cannot read).
    static juce::String rowText (const ProcessorTuning&);
    static juce::String tooltipText (const ProcessorTuning&);
    static juce::String describeMap (const juce::String& mapText);

    // Where "Load..." opens its file chooser: the folder of the last file loaded
    // through the row while the program runs (the home folder at first).
    static juce::File chooserStartFolder();

    // Called with a message when a load from the file chooser fails.
    std::function<void (const juce::String& message)> onLoadFailed;

    const juce::Label& getDescriptionLabel() const noexcept { return description; }
    juce::Label& getDescriptionLabel() noexcept { return description; }
    juce::TextButton& getLoadButton() noexcept { return loadButton; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }

    void resized() override;

private:
    void chooseFiles();

    ProcessorTuning& tuning;
    juce::Label caption;
    juce::Label description;
    juce::TextButton loadButton { juce::String::fromUTF8 ("Load\xe2\x80\xa6") };
    juce::TextButton resetButton { "Reset" };
    std::unique_ptr<juce::FileChooser> chooser;
    juce::String shownScale, shownMap;
    bool firstRefresh = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TuningRow)
};
