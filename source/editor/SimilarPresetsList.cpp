/*
 * Displays a result worked out elsewhere: setNeighbours replaces the reference, the neighbours and
 * the note together, and the rows show the neighbours in the order given, without sorting. The
 * component paints the heading and the note itself, while the list box below the heading paints
 * the rows. Names and categories are looked up by preset index at paint time, and a click only
 * hands the index to onRecall.
 */
#include "editor/SimilarPresetsList.h"

#include "editor/PresetFilter.h"
#include "style/Fonts.h"
#include "style/Palette.h"

SimilarPresetsList::SimilarPresetsList (presets::PresetLibrary& presetLibrary)
    : library (presetLibrary)
    , listBox (kRowHeight)
{
    setComponentID ("similarList");
    listBox.setModel (this);
    addAndMakeVisible (listBox);
}

void SimilarPresetsList::setNeighbours (int referenceIndex, std::vector<timbre::Neighbour> nearest,
                                        const juce::String& why)
{
    reference = referenceIndex;
    neighbours = std::move (nearest);
    note = why;
    // Must follow the new neighbours, since it asks getNumRows for the count. The selection is
    // then dropped because it marked a row of the previous result.
    listBox.updateContent();
    listBox.deselectAllRows();
    // The heading and the note are painted by this component, not by the list box, so it needs its
    // own repaint.
    repaint();
}

void SimilarPresetsList::resized()
{
    listBox.setBounds (getLocalBounds().withTrimmedTop (kHeadingHeight));
}

void SimilarPresetsList::paint (juce::Graphics& g)
{
    g.setColour (palette::kHeading);
    g.setFont (velmoraFont (12.0f, true));
    g.drawText ("MORE LIKE THIS", 8, 0, getWidth() - 16, 18, juce::Justification::centredLeft);

    g.setColour (palette::kValueText);
    g.setFont (velmoraFont (13.0f));
    const auto name = PresetFilter::nameOf (library, reference);
    // A reference of -1, the value before the first setNeighbours, has an empty name and shows as
    // "(no preset)".
    g.drawText (name.isEmpty() ? juce::String ("(no preset)") : name, 8, 18, getWidth() - 16, 20,
                juce::Justification::centredLeft, true);

    if (neighbours.empty() && note.isNotEmpty())
    {
        g.setColour (palette::kLabelText);
        g.setFont (velmoraFont (12.0f));
        // The list box covers this spot and paints after its parent, so the note shows only where
        // the box's background lets it through.
        g.drawText (note, 8, kHeadingHeight + 4, getWidth() - 16, 20,
                    juce::Justification::centredLeft, true);
    }
}

int SimilarPresetsList::getNumRows()
{
    return (int) neighbours.size();
}

void SimilarPresetsList::paintListBoxItem (int row, juce::Graphics& g, int width, int height,
                                           bool selected)
{
    if (row < 0 || row >= (int) neighbours.size())
        return;

    const auto& n = neighbours[(size_t) row];

    if (selected)
        BrowserListBox::paintPresetRowHighlight (g, width, height);

    // For a width of 300 the name runs from 8 to 192, the category from 194 to 254 and the
    // distance from 254 to 294.
    const int distanceWidth = 40;
    const int categoryWidth = 60;
    g.setFont (velmoraFont (13.0f));
    g.setColour (n.index == library.getCurrentPresetIndex() ? palette::kAccent
                                                            : palette::kValueText);
    g.drawText (PresetFilter::nameOf (library, n.index), 8, 0,
                width - distanceWidth - categoryWidth - 16, height,
                juce::Justification::centredLeft, true);

    g.setFont (velmoraFont (11.0f));
    g.setColour (palette::kLabelText);
    g.drawText (PresetFilter::categoryOf (library, n.index),
                width - distanceWidth - categoryWidth - 6, 0, categoryWidth, height,
                juce::Justification::centredLeft, true);
    // Two decimals: 0.456 reads 0.46.
    g.drawText (juce::String (n.distance, 2), width - distanceWidth - 6, 0, distanceWidth, height,
                juce::Justification::centredRight, false);
}

void SimilarPresetsList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row >= 0 && row < (int) neighbours.size() && onRecall)
        onRecall (neighbours[(size_t) row].index);
}
