#pragma once

#include "editor/BrowserListBox.h"
#include "presets/PresetLibrary.h"
#include "timbre/TimbreSpace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// "More like this": the presets nearest by measured timbre to one preset, each
// with its category and distance, nearest first. A click recalls one.
class SimilarPresetsList : public juce::Component, private juce::ListBoxModel
{
public:
    explicit SimilarPresetsList (presets::PresetLibrary& library);

    static constexpr int kHeadingHeight = 40;
    static constexpr int kRowHeight = 24;

    std::function<void (int index)> onRecall;

    // The reference preset and its neighbours; with no neighbours, note says why
    // (nothing chosen, still being measured).
    void setNeighbours (int reference, std::vector<timbre::Neighbour> neighbours,
                        const juce::String& note = {});
    const std::vector<timbre::Neighbour>& getNeighbours() const noexcept { return neighbours; }
    int getReference() const noexcept { return reference; }

    juce::ListBox& getListBox() noexcept { return listBox; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    presets::PresetLibrary& library;
    BrowserListBox listBox;
    int reference = -1;
    std::vector<timbre::Neighbour> neighbours;
    juce::String note;
};
