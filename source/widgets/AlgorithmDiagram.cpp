/*
 * Draws an algorithm's routing as a graph of operator nodes and maps mouse positions back to
 * operators. The engine's table gives each operator's target, and a negative target marks a
 * carrier. Each paint first recomputes the node centres from that table and the component's size;
 * the arrows, bus and nodes are drawn from them, and clicks and tooltips are tested against the
 * same centres, so hits follow the last painted layout. The setters clamp their index and request
 * a repaint only when the value changes.
 */
#include "widgets/AlgorithmDiagram.h"

#include "engine/Algorithms.h"
#include "style/Fonts.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"

#include <cmath>

// targetOf indexes the engine's table with values clamped to this widget's own counts, so the
// build has to fail if the two sets of counts differ.
static_assert (AlgorithmDiagram::kNumAlgorithms == fm::kNumAlgorithms);
static_assert (AlgorithmDiagram::kNumOperators == fm::kNumOperators);

namespace
{
constexpr float kTopMargin = 6.0f;
constexpr float kBottomBand = 32.0f; // room below the carriers' row for the bus and OUT box
constexpr float kSideMargin = 48.0f;
constexpr float kNodeDiameter = 36.0f;
constexpr float kHaloDiameter = 48.0f;
// Four pixels more than the node radius of 18, so a click just outside the circle still counts.
constexpr float kHitRadius = 22.0f;
constexpr float kLineThickness = 1.5f;
constexpr float kNodeRadius = kNodeDiameter * 0.5f;
constexpr float kLinkStartGap = 2.0f;   // between the source node's edge and the link
constexpr float kLinkTipGap = 1.0f;     // between the arrow's tip and the target's edge
constexpr float kMinLinkLength = 24.0f; // arrowhead (7) included

juce::Rectangle<float> circleAround (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
}
} // namespace

AlgorithmDiagram::AlgorithmDiagram()
{
    setInterceptsMouseClicks (true, false);
}

AlgorithmDiagram::~AlgorithmDiagram() = default;

void AlgorithmDiagram::setAlgorithm (int index)
{
    const int clamped = juce::jlimit (0, kNumAlgorithms - 1, index);

    if (clamped != algorithmIndex)
    {
        algorithmIndex = clamped;
        repaint();
    }
}

// Does not call onOperatorClicked, so a handler of that callback can set the selection here
// without starting a loop.
void AlgorithmDiagram::setSelectedOperator (int index)
{
    const int clamped = juce::jlimit (0, kNumOperators - 1, index);

    if (clamped != selectedOperator)
    {
        selectedOperator = clamped;
        repaint();
    }
}

// Returns the index of the operator that op modulates, or a negative value when op is a carrier.
// Both indexes are used unchecked, so op must lie in 0 to kNumOperators - 1.
int AlgorithmDiagram::targetOf (int op) const
{
    return fm::kAlgorithms[algorithmIndex][op];
}

void AlgorithmDiagram::layoutNodes()
{
    // Carriers have depth 0 and every modulator is one deeper than its target.
    // Targets always have lower indices, so one ascending pass suffices.
    std::array<int, kNumOperators> depth {};
    int maxDepth = 0;

    for (int i = 0; i < kNumOperators; ++i)
    {
        const int t = targetOf (i);
        // Targets of -1, 0, 1, -1 for the first four operators give depths 0, 1, 2, 0.
        depth[(size_t) i] = t < 0 ? 0 : depth[(size_t) t] + 1;
        maxDepth = juce::jmax (maxDepth, depth[(size_t) i]);
    }

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // There is one row more than maxDepth, so the divisor is at least 1. With a height of 238 and
    // maxDepth 3, each row is (238 - 38) / 4 = 50 high and the top row's centre lies at 6 + 25 =
    // 31.
    const float rowHeight = (h - kTopMargin - kBottomBand) / (float) (maxDepth + 1);

    // Row 0 at the top holds the deepest modulators; the carriers share the last row.
    for (int row = 0; row <= maxDepth; ++row)
    {
        const int rowDepth = maxDepth - row;
        // Never ends up 0: a node at some depth implies a target one level shallower, so every
        // depth up to maxDepth is occupied and the division by count below holds.
        int count = 0;

        for (int i = 0; i < kNumOperators; ++i)
            if (depth[(size_t) i] == rowDepth)
                ++count;

        int k = 0;

        for (int i = 0; i < kNumOperators; ++i)
        {
            if (depth[(size_t) i] != rowDepth)
                continue;

            // Each node sits in the middle of an equal share of the width between the margins. At
            // width 496 two nodes land at 148 and 348, and a single one at 248.
            const float x =
                kSideMargin + ((float) k + 0.5f) * (w - 2.0f * kSideMargin) / (float) count;
            const float y = kTopMargin + ((float) row + 0.5f) * rowHeight;
            nodeCentres[(size_t) i] = { x, y };
            ++k;
        }
    }
}

// Returns the lowest-numbered operator whose hit circle contains p, or -1 when there is none.
int AlgorithmDiagram::operatorAtPosition (juce::Point<float> p) const
{
    for (int i = 0; i < kNumOperators; ++i)
        if (nodeCentres[(size_t) i].getDistanceFrom (p) <= kHitRadius)
            return i;

    return -1;
}

void AlgorithmDiagram::mouseDown (const juce::MouseEvent& e)
{
    const int op = operatorAtPosition (e.position);

    // Only reports the click; the highlight moves when setSelectedOperator is called.
    if (op >= 0 && onOperatorClicked)
        onOperatorClicked (op);
}

void AlgorithmDiagram::paint (juce::Graphics& g)
{
    // Must come first, since the steps below read nodeCentres; doing it on every paint also picks
    // up a resize or a new algorithm. Nodes are painted after the arrows and bus so that their
    // fills cover any line passing beneath them.
    layoutNodes();
    paintArrows (g);
    paintOutputBus (g);
    paintNodes (g);
    paintLegend (g);
}

void AlgorithmDiagram::paintArrows (juce::Graphics& g) const
{
    g.setColour (palette::kArrowColour);

    for (int i = 0; i < kNumOperators; ++i)
    {
        const int t = targetOf (i);

        if (t < 0)
            continue;

        const auto from = nodeCentres[(size_t) i];
        const auto to = nodeCentres[(size_t) t];
        const auto d = to - from;
        const float len = d.getDistanceFromOrigin();

        // Centres this close give no usable direction, and dividing by len would blow up when they
        // coincide.
        if (len < 1.0f)
            continue;

        // The link runs from just outside the source node to its arrowhead, whose tip
        // touches the target node's edge. Where the nodes are so close that this
        // would leave a stub, both ends move round the node edges to one side (the
        // link stays parallel to the line between the centres) until the link is
        // long enough to read.
        const auto u = d / len;
        const juce::Point<float> side (-u.y, u.x);
        // Equals len - 39, so links between centres less than 63 apart take the sideways route
        // below.
        const float straight = len - 2.0f * kNodeRadius - kLinkStartGap - kLinkTipGap;
        float along = kNodeRadius;
        float offset = 0.0f;

        if (straight < kMinLinkLength)
        {
            // Chosen so that the link comes out exactly kMinLinkLength long: for len = 50, along
            // is 11.5, leaving 50 - 23 - 3 = 24. The offset, about 13.9, then puts both ends back
            // on the node circles by Pythagoras. Below len = 27 along stays 0, the offset is the
            // full radius and the link is shorter than the minimum.
            along = juce::jmax (0.0f, (len - kLinkStartGap - kLinkTipGap - kMinLinkLength) * 0.5f);
            offset = std::sqrt (juce::jmax (0.0f, kNodeRadius * kNodeRadius - along * along));
        }

        const auto start = from + side * offset + u * (along + kLinkStartGap);
        const auto tip = to + side * offset - u * (along + kLinkTipGap);
        g.drawLine ({ start, tip }, kLineThickness);

        const auto base = tip - u * 7.0f;
        const juce::Point<float> across (-u.y * 2.5f, u.x * 2.5f);
        juce::Path head;
        head.addTriangle (tip, base + across, base - across);
        g.fillPath (head);
    }
}

void AlgorithmDiagram::paintOutputBus (juce::Graphics& g) const
{
    float minX = 0.0f;
    float maxX = 0.0f;
    float carrierY = 0.0f;
    bool anyCarrier = false;

    for (int i = 0; i < kNumOperators; ++i)
    {
        if (targetOf (i) >= 0)
            continue;

        const auto c = nodeCentres[(size_t) i];
        // The first carrier seeds both extremes; comparing against the initial 0 would stretch the
        // bus to the left edge.
        minX = anyCarrier ? juce::jmin (minX, c.x) : c.x;
        maxX = anyCarrier ? juce::jmax (maxX, c.x) : c.x;
        // All carriers share one row, so whichever is seen last gives the right height.
        carrierY = c.y;
        anyCarrier = true;
    }

    if (!anyCarrier)
        return;

    const float busTop = carrierY + kNodeDiameter * 0.5f;
    const float busY = busTop + 10.0f;

    g.setColour (palette::kArrowColour);

    for (int i = 0; i < kNumOperators; ++i)
        if (targetOf (i) < 0)
            g.drawLine (nodeCentres[(size_t) i].x, busTop, nodeCentres[(size_t) i].x, busY,
                        kLineThickness);

    // With a single carrier the extremes coincide, and its stub and the stem to the box already
    // form one vertical line.
    if (maxX > minX)
        g.drawLine (minX, busY, maxX, busY, kLineThickness);

    // The midpoint of the outermost carriers, not the mean of all: carriers at 100, 120 and 300
    // put the box at 200.
    const float cx = (minX + maxX) * 0.5f;
    g.drawLine (cx, busY, cx, busTop + 16.0f, kLineThickness);

    const juce::Rectangle<float> box (cx - 23.0f, busTop + 16.0f, 46.0f, 18.0f);
    g.setColour (palette::kOutBoxFill);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (palette::kOutBoxBorder);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (palette::kValueText);
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 11.0f, true));
    g.drawText ("OUT", box, juce::Justification::centred, true);
}

void AlgorithmDiagram::paintNodes (juce::Graphics& g) const
{
    g.setFont (VelmoraLookAndFeel::fontFor (*this, 12.0f, true));

    for (int i = 0; i < kNumOperators; ++i)
    {
        const auto c = nodeCentres[(size_t) i];
        const bool carrier = targetOf (i) < 0;
        const bool selected = i == selectedOperator;

        // The halo goes under the node's fill, leaving a 6 pixel rim visible, while the ring is
        // drawn after the fill so that it is not covered.
        if (selected)
        {
            g.setColour (palette::kAccent.withAlpha (0.2f));
            g.fillEllipse (circleAround (c, kHaloDiameter));
        }

        g.setColour (carrier ? palette::kCarrierFill : palette::kModulatorFill);
        g.fillEllipse (circleAround (c, kNodeDiameter));

        if (selected)
        {
            g.setColour (palette::kSelectedRing);
            g.drawEllipse (circleAround (c, kNodeDiameter), 2.5f);
        }

        // Dark text reads on the amber carriers, white on the blue modulators.
        g.setColour (carrier ? palette::kBackground : juce::Colours::white);
        g.drawText ("Op " + juce::String (i + 1),
                    juce::Rectangle<float> (c.x - 18.0f, c.y - 10.0f, 36.0f, 20.0f),
                    juce::Justification::centred, true);
    }
}

void AlgorithmDiagram::paintLegend (juce::Graphics& g) const
{
    // The legend is pinned to the bottom 14 pixels. Its two keys have fixed positions from the
    // left, while the hint ends 12 pixels from the right edge at any width.
    const float ly = (float) getHeight() - 14.0f;
    const int boxY = (int) ly;

    g.setColour (palette::kCarrierFill);
    g.fillEllipse (12.0f, ly + 2.0f, 10.0f, 10.0f);
    g.setColour (palette::kModulatorFill);
    g.fillEllipse (92.0f, ly + 2.0f, 10.0f, 10.0f);

    g.setFont (VelmoraLookAndFeel::fontFor (*this, 11.0f));
    g.setColour (palette::kHeading);
    g.drawText ("Carrier", 26, boxY, 60, 14, juce::Justification::centredLeft, true);
    g.drawText ("Modulator", 106, boxY, 70, 14, juce::Justification::centredLeft, true);
    g.drawText ("Click a node to select it", (int) ((float) getWidth() - 190.0f), boxY, 178, 14,
                juce::Justification::centredRight, true);
}

juce::String AlgorithmDiagram::tooltipAt (juce::Point<float> p) const
{
    const int op = operatorAtPosition (p);

    if (op < 0)
        return "The routing of the chosen algorithm: modulators (blue) shape the tone of the "
               "operator their arrow points to, carriers (amber) are heard. Click a node to edit "
               "that operator";

    // Shown numbers are one above the indexes: index 2 with target 0 reads "Operator 3, a
    // modulator of operator 1. Click to edit it".
    const auto name = "Operator " + juce::String (op + 1);
    const int target = targetOf (op);
    const auto role = target < 0 ? juce::String ("a carrier: it is heard")
                                 : "a modulator of operator " + juce::String (target + 1);
    return name + ", " + role + ". Click to edit it";
}

juce::String AlgorithmDiagram::getTooltip()
{
    // Reads the mouse position at each request, so the text changes as the pointer moves between
    // nodes of this one component.
    return tooltipAt (getMouseXYRelative().toFloat());
}
