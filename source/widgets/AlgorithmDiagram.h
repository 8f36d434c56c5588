#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// Draws the operator routing of one algorithm: a node per operator, arrows from
// each modulator to its target, the carriers joined by a bus into an "OUT" box,
// a colour legend and a hint. Clicking a node reports its operator index; the
// owner decides what gets selected and pushes it back with setSelectedOperator.
class AlgorithmDiagram : public juce::Component, public juce::TooltipClient
{
public:
    AlgorithmDiagram();
    ~AlgorithmDiagram() override;

    // Called with the index (0 to 3) of a clicked node.
    std::function<void (int)> onOperatorClicked;

    // Both clamp to their range (0..9, 0..3) and repaint only when the value changes.
    void setAlgorithm (int index);
    void setSelectedOperator (int index);

    int getAlgorithm() const noexcept { return algorithmIndex; }
    int getSelectedOperator() const noexcept { return selectedOperator; }

    // Recomputes the node centres from the algorithm and the current size. paint()
    // does this first; clicks use the centres of the last layout.
    void layoutNodes();
    juce::Point<float> getNodeCentre (int op) const { return nodeCentres[(size_t) op]; }

    // The operator whose hit circle (radius 22) contains p, the lowest index where
    // circles overlap; -1 when none does.
    int operatorAtPosition (juce::Point<float> p) const;

    // What the point shows: a node's operator, its role and target, or the diagram.
    juce::String tooltipAt (juce::Point<float> p) const;
    juce::String getTooltip() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    static constexpr int kNumAlgorithms = 10;
    static constexpr int kNumOperators = 4;

private:
    int targetOf (int op) const;

    void paintArrows (juce::Graphics&) const;
    void paintOutputBus (juce::Graphics&) const;
    void paintNodes (juce::Graphics&) const;
    void paintLegend (juce::Graphics&) const;

    std::array<juce::Point<float>, kNumOperators> nodeCentres {};
    int algorithmIndex = 0;
    int selectedOperator = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlgorithmDiagram)
};
