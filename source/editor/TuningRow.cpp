/*
 * Shows the tuning held by a ProcessorTuning and lets the user load or reset it. chooseFiles
 * passes the picked files to loadFiles, which reads them as text, hands scale and map to
 * tuning.load together and then calls refresh. refresh compares the tuning's texts with the copies
 * last shown and rewrites the row only when they differ. Faults travel back as strings, an empty
 * one meaning success, and chooseFiles passes them on to onLoadFailed.
 */
#include "editor/TuningRow.h"

#include "style/Fonts.h"
#include "style/LabelStyles.h"
#include "style/Palette.h"
#include "widgets/RememberedFolders.h"

#include "engine/Tuning.h"

namespace
{
const juce::String kChooserName = "tuning";
const juce::String kStandardText = "Standard (12-tone equal, A = 440 Hz)";
const juce::String kStandardTooltip =
    "Standard tuning: 12-tone equal temperament, A4 = 440 Hz. Load... picks a Scala scale "
    "(.scl), a keyboard map (.kbm), or both (Ctrl-click)";

// MIDI key 60 is C4 (middle C), 69 is A4.
juce::String noteName (int key)
{
    static const char* const names[] = { "C",  "C#", "D",  "D#", "E",  "F",
                                         "F#", "G",  "G#", "A",  "A#", "B" };
    // The added 12 keeps the array index in 0 to 11 when % gives a negative result. Key 70: 70 %
    // 12 = 10 is A#, 70 / 12 - 1 = 4, so "A#4".
    return juce::String (names[((key % 12) + 12) % 12]) + juce::String (key / 12 - 1);
}

// 432 Hz, 431.5 Hz: no trailing zeros.
juce::String hertz (double hz)
{
    auto text = juce::String (hz, 3);
    // 432 comes in as "432.000" and loses its zeros, then the point. Without a point to stop at,
    // trimming zeros would turn "440" into "44".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text + " Hz";
}

juce::String twelveToneScaleText()
{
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

    // setSize leads to resized, which places the children added above.
    setSize (kWidth, kHeight);
    refresh();
}

juce::String TuningRow::describeMap (const juce::String& mapText)
{
    auto map = tuning::defaultKeyboardMap();

    // The parser returns its fault as text, so a non-empty result means the map could not be read
    // and the description stays empty. An empty map text skips the parser and describes the
    // default map. A map with reference key 60 at 261.6256 Hz reads "C4 = 261.626 Hz".
    if (mapText.isNotEmpty() && !tuning::parseKeyboardMap (mapText.toStdString(), map).empty())
        return {};

    return noteName (map.reference) + " = " + hertz (map.referenceHz);
}

juce::String TuningRow::rowText (const ProcessorTuning& t)
{
    if (!t.isActive())
        return kStandardText;

    if (t.getMapText().isEmpty())
        return t.getDescription();

    return t.getDescription() + ", map " + describeMap (t.getMapText());
}

juce::String TuningRow::tooltipText (const ProcessorTuning& t)
{
    if (!t.isActive())
        return kStandardTooltip;

    // Parsed again just to count the notes for the tooltip.
    tuning::Scale scale;
    tuning::parseScale (t.getScaleText().toStdString(), scale);
    const auto notes = (int) scale.cents.size();

    juce::String text = "Scale: " + t.getDescription() + " (" + juce::String (notes) +
                        (notes == 1 ? " note" : " notes") + " per period)\n";

    if (t.getMapText().isEmpty())
        return text + "Keyboard map: none (C4 plays the first degree, A4 = 440 Hz)";

    auto map = tuning::defaultKeyboardMap();
    tuning::parseKeyboardMap (t.getMapText().toStdString(), map);
    return text + "Keyboard map: " + describeMap (t.getMapText()) + " (key " +
           juce::String (map.reference) + "), " + noteName (map.middle) + " plays the first degree";
}

void TuningRow::refresh()
{
    // The texts change only with a load or a reset, which change the scale or map text.
    if (shownScale == tuning.getScaleText() && shownMap == tuning.getMapText() && !firstRefresh)
        return;

    // The shown copies start out empty; without this flag a tuning whose texts are empty too would
    // look unchanged and leave the description blank.
    firstRefresh = false;
    shownScale = tuning.getScaleText();
    shownMap = tuning.getMapText();

    description.setText (rowText (tuning), juce::dontSendNotification);
    description.setTooltip (tooltipText (tuning));
    resetButton.setEnabled (tuning.isActive());
}

juce::String TuningRow::loadFiles (const juce::Array<juce::File>& files)
{
    juce::File scaleFile, mapFile;

    for (const auto& f : files)
    {
        // Whatever is not a .kbm counts as the scale. A second file of the same kind finds its
        // slot taken and ends the load before anything is read or changed.
        auto& slot = f.hasFileExtension ("kbm") ? mapFile : scaleFile;
        if (slot != juce::File())
            return "Choose one scale (.scl) and at most one keyboard map (.kbm).";
        slot = f;
    }

    if (scaleFile == juce::File() && mapFile == juce::File())
        return "No file was chosen.";

    // Done before reading, so the folder is remembered even if the files turn out to be faulty.
    RememberedFolders::rememberPick (kChooserName, files.getFirst());

    juce::String scaleText, mapText;

    if (scaleFile != juce::File())
    {
        if (auto fault = ProcessorTuning::readFile (scaleFile, scaleText); fault.isNotEmpty())
            return fault;
    }
    else
    {
        // A map chosen alone still needs a scale: the active one is kept, or 12-tone equal
        // temperament is written out when the tuning is standard.
        scaleText = tuning.isActive() ? tuning.getScaleText() : twelveToneScaleText();
    }

    // Without a map file mapText stays empty, so a scale chosen alone is loaded with no map, not
    // with the earlier one.
    if (mapFile != juce::File())
        if (auto fault = ProcessorTuning::readFile (mapFile, mapText); fault.isNotEmpty())
            return fault;

    auto fault = tuning.load (scaleText, mapText);
    // Runs after a fault too; if the texts did not change it returns at once.
    refresh();
    return fault;
}

juce::File TuningRow::chooserStartFolder()
{
    return RememberedFolders::startFolder (kChooserName);
}

void TuningRow::chooseFiles()
{
    // Kept in a member because the chooser must outlive this call: the dialog is asynchronous, and
    // destroying the chooser would end it.
    chooser = std::make_unique<juce::FileChooser> (
        "Load a Scala scale (.scl) and, if you like, a keyboard map (.kbm)", chooserStartFolder(),
        "*.scl;*.kbm");

    const auto flags = juce::FileBrowserComponent::openMode |
                       juce::FileBrowserComponent::canSelectFiles |
                       juce::FileBrowserComponent::canSelectMultipleItems;

    // Becomes null if the row is deleted before the dialog answers. A cancelled dialog gives no
    // results and changes nothing.
    juce::Component::SafePointer<TuningRow> self (this);
    chooser->launchAsync (flags,
                          [self] (const juce::FileChooser& fc)
                          {
                              if (self == nullptr || fc.getResults().isEmpty())
                                  return;

                              const auto fault = self->loadFiles (fc.getResults());
                              if (fault.isNotEmpty() && self->onLoadFailed)
                                  self->onLoadFailed (fault);
                          });
}

void TuningRow::resized()
{
    // The boxes stand 8 pixels apart (272 to 280, 356 to 364) and end at 364 + 76 = 440 across and
    // 15 + 24 = 39 down, which the row's size has to cover.
    caption.setBounds (0, 0, 200, 12);
    description.setBounds (0, 15, 272, 24);
    loadButton.setBounds (280, 15, 76, 24);
    resetButton.setBounds (364, 15, 76, 24);
}
