/*
 * Shows the processor's tuning in a row and changes it through a file dialog or a reset. A click
 * on the load button runs chooseFiles(), whose answer goes to loadFiles(); that sorts the files,
 * reads them as text and hands the text to the tuning. Faults travel back as messages, an empty
 * one meaning success. Reset and load both finish with refresh(), so the row shows what the tuning
 * really holds.
 */
#include "editor/TuningRow.h"

#include "style/Fonts.h"
#include "style/LabelStyles.h"
#include "style/Palette.h"

namespace
{
const juce::String kStandardText = "Standard (12-tone equal, A = 440 Hz)";

juce::String twelveToneScaleText()
{
    // Scala text holds a description, the note count, then one pitch per note. The ".0" matters:
    // Scala reads a number with a point as cents and one without as a ratio. Here i = 1 gives
    // 100.0 and i = 12 gives 1200.0, the octave.
    juce::String text = "12-tone equal temperament\n12\n";
    for (int i = 1; i <= 12; ++i)
        text << juce::String (100 * i) << ".0\n";
    return text;
}
} // namespace

TuningRow::TuningRow (ProcessorTuning& tuningToUse)
    : tuning (tuningToUse)
{
    setComponentID ("tuningRow");

    styleSubLabel (caption, "TUNING");
    addAndMakeVisible (caption);

    description.setComponentID ("tuningDescription");
    description.setFont (velmoraFont (12.0f, false));
    description.setColour (juce::Label::textColourId, palette::kValueText);
    description.setColour (juce::Label::backgroundColourId, palette::kControlFill);
    description.setColour (juce::Label::outlineColourId, palette::kControlBorder);
    description.setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (description);

    loadButton.setComponentID ("tuningLoadButton");
    loadButton.setTooltip ("Load a Scala scale (.scl), optionally with a keyboard map (.kbm)");
    loadButton.onClick = [this] { chooseFiles(); };
    addAndMakeVisible (loadButton);

    resetButton.setComponentID ("tuningResetButton");
    resetButton.setTooltip ("Back to standard tuning");
    resetButton.onClick = [this]
    {
        tuning.reset();
        refresh();
    };
    addAndMakeVisible (resetButton);

    setSize (kWidth, kHeight);
    refresh();
}

void TuningRow::refresh()
{
    const auto text = tuning.isActive() ? tuning.getDescription() : kStandardText;

    // The panel's timer calls this repeatedly, so the label is touched only when the text differs.
    if (description.getText() != text)
    {
        description.setText (text, juce::dontSendNotification);
        description.setTooltip (tuning.isActive() ? text : juce::String());
    }

    resetButton.setEnabled (tuning.isActive());
}

juce::String TuningRow::loadFiles (const juce::Array<juce::File>& files)
{
    juce::File scaleFile, mapFile;

    for (const auto& f : files)
    {
        // Whatever does not end in .kbm counts as a scale. A filled slot means a second file of
        // the same kind, refused before any file is read.
        auto& slot = f.hasFileExtension ("kbm") ? mapFile : scaleFile;
        if (slot != juce::File())
            return "Choose one scale (.scl) and at most one keyboard map (.kbm).";
        slot = f;
    }

    if (scaleFile == juce::File() && mapFile == juce::File())
        return "No file was chosen.";

    juce::String scaleText, mapText;

    if (scaleFile != juce::File())
    {
        if (auto fault = ProcessorTuning::readFile (scaleFile, scaleText); fault.isNotEmpty())
            return fault;
    }
    else
    {
        scaleText = tuning.isActive() ? tuning.getScaleText() : twelveToneScaleText();
    }

    if (mapFile != juce::File())
        if (auto fault = ProcessorTuning::readFile (mapFile, mapText); fault.isNotEmpty())
            return fault;

    // Faults above return before this point and leave the tuning as it was.
    auto fault = tuning.load (scaleText, mapText);
    refresh();
    return fault;
}

void TuningRow::chooseFiles()
{
    // Held in a member because launchAsync() returns at once; a local chooser would be destroyed
    // while its dialog is still open.
    chooser = std::make_unique<juce::FileChooser> (
        "Load a Scala scale (.scl) and, if you like, a keyboard map (.kbm)", juce::File(),
        "*.scl;*.kbm");

    const auto flags = juce::FileBrowserComponent::openMode |
                       juce::FileBrowserComponent::canSelectFiles |
                       juce::FileBrowserComponent::canSelectMultipleItems;

    // The row may be deleted before the answer arrives; the SafePointer then reads as null.
    juce::Component::SafePointer<TuningRow> self (this);
    chooser->launchAsync (flags,
                          [self] (const juce::FileChooser& fc)
                          {
                              // An empty result is a cancelled dialog, which is not reported as a
                              // fault.
                              if (self == nullptr || fc.getResults().isEmpty())
                                  return;

                              const auto fault = self->loadFiles (fc.getResults());
                              if (fault.isNotEmpty() && self->onLoadFailed)
                                  self->onLoadFailed (fault);
                          });
}

void TuningRow::resized()
{
    caption.setBounds (0, 0, 200, 12);
    description.setBounds (0, 15, 272, 24);
    loadButton.setBounds (280, 15, 76, 24);
    resetButton.setBounds (364, 15, 76, 24);
}
