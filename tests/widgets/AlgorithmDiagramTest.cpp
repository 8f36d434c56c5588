/*
 * Checks the operator diagram in three ways: node centres against a table worked out for one panel
 * size, setters and clicks through the values and callbacks they produce, and rendered pictures by
 * reading pixels back. The layout table serves twice, first as the expected result of
 * layoutNodes() and later as the map that tells the link tracer where each node lies, so a layout
 * change has to be made there before the arrow checks mean anything. Operators and algorithms are
 * counted from 0 in the code and from 1 in most messages. The pixel tests never lay the nodes out
 * themselves and rely on the component having done so by the time it is painted.
 */
#include "widgets/AlgorithmDiagram.h"

#include "WidgetTestSupport.h"
#include "engine/Algorithms.h"
#include "style/Palette.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using widgettest::mouseAt;
using widgettest::pixelIs;

namespace
{
// The expected coordinates below hold for this size alone. The nodes share a band from x = 48 to
// 636 and rows from y = 6 to 184, that is 48 less on either side and 32 less at the bottom.
constexpr int kPanelWidth = 684;
constexpr int kPanelHeight = 216;

// One expected layout. The pixel tests index the centres by operator as well, so their order must
// stay operator 1 to 4, whatever their place on screen.
struct NodeLayoutCase
{
    int algorithm;
    // Each centre is the middle of an equal share of the band. Four columns of 588 / 4 = 147 put
    // the first at 48 + 73.5 = 121.5, and three rows of 178 / 3 = 59.33 put the top one at 6 +
    // 29.67 = 35.67.
    std::array<juce::Point<float>, 4> centres;
};

// Node centres at the panel's size, one row per algorithm, operators 1 to 4.
const NodeLayoutCase kNodeLayouts[] = {
    { 0, { { { 121.5f, 95.0f }, { 268.5f, 95.0f }, { 415.5f, 95.0f }, { 562.5f, 95.0f } } } },
    { 1, { { { 342.0f, 161.75f }, { 342.0f, 117.25f }, { 342.0f, 72.75f }, { 342.0f, 28.25f } } } },
    { 2, { { { 195.0f, 139.5f }, { 195.0f, 50.5f }, { 489.0f, 139.5f }, { 489.0f, 50.5f } } } },
    { 3, { { { 195.0f, 154.33f }, { 489.0f, 154.33f }, { 342.0f, 95.0f }, { 342.0f, 35.67f } } } },
    { 4, { { { 195.0f, 154.33f }, { 342.0f, 95.0f }, { 489.0f, 154.33f }, { 342.0f, 35.67f } } } },
    { 5, { { { 342.0f, 154.33f }, { 195.0f, 95.0f }, { 489.0f, 95.0f }, { 342.0f, 35.67f } } } },
    { 6, { { { 342.0f, 139.5f }, { 146.0f, 50.5f }, { 342.0f, 50.5f }, { 538.0f, 50.5f } } } },
    { 7, { { { 195.0f, 154.33f }, { 489.0f, 154.33f }, { 342.0f, 95.0f }, { 342.0f, 35.67f } } } },
    { 8, { { { 342.0f, 154.33f }, { 342.0f, 95.0f }, { 195.0f, 35.67f }, { 489.0f, 35.67f } } } },
    { 9, { { { 195.0f, 139.5f }, { 489.0f, 139.5f }, { 195.0f, 50.5f }, { 489.0f, 50.5f } } } },
};

// Sized in the constructor, so a test cannot forget the size that the expected coordinates depend
// on.
struct DiagramAtPanelSize : AlgorithmDiagram
{
    DiagramAtPanelSize() { setSize (kPanelWidth, kPanelHeight); }
};
} // namespace

//==============================================================================
TEST (AlgorithmDiagramLayout, NodeCentresAtPanelSizeForEveryAlgorithm)
{
    DiagramAtPanelSize diagram;

    for (const auto& c : kNodeLayouts)
    {
        SCOPED_TRACE ("algorithm " + std::to_string (c.algorithm));
        diagram.setAlgorithm (c.algorithm);
        // Called by hand after each change of algorithm, so the centres read below belong to the
        // current one without anything having been painted. The tolerance of 0.01 covers the
        // thirds, which the table rounds to two decimals.
        diagram.layoutNodes();

        for (int op = 0; op < 4; ++op)
        {
            EXPECT_NEAR (diagram.getNodeCentre (op).x, c.centres[(size_t) op].x, 0.01f)
                << "op " << op + 1;
            EXPECT_NEAR (diagram.getNodeCentre (op).y, c.centres[(size_t) op].y, 0.01f)
                << "op " << op + 1;
        }
    }
}

TEST (AlgorithmDiagramLayout, FollowsTheComponentSize)
{
    // A second size shows that the centres are derived and not fixed. Two columns in a band of 204
    // give 48 + 51 = 99 and 48 + 153 = 201, and two rows in 100 give 6 + 25 = 31 and 6 + 75 = 81.
    AlgorithmDiagram diagram;
    diagram.setSize (300, 138); // band 48..252, rows from 6 to 106
    diagram.setAlgorithm (2);   // two columns of two
    diagram.layoutNodes();

    EXPECT_EQ (diagram.getNodeCentre (0), juce::Point<float> (99.0f, 81.0f));
    EXPECT_EQ (diagram.getNodeCentre (3), juce::Point<float> (201.0f, 31.0f));
}

//==============================================================================
struct ClampCase
{
    // The value passed to a setter and the one the getter must then return. Both clamping tests
    // share this type.
    int requested;
    int shown;
};

TEST (AlgorithmDiagramSetters, AlgorithmIsClampedToTheTen)
{
    for (const auto& c :
         { ClampCase { -3, 0 }, ClampCase { 12, 9 }, ClampCase { 9, 9 }, ClampCase { 4, 4 } })
    {
        AlgorithmDiagram diagram;
        // Moves away from the initial 0 first. Otherwise the case -3 to 0 would also pass if the
        // setter ignored values out of range.
        diagram.setAlgorithm (5);
        diagram.setAlgorithm (c.requested);
        EXPECT_EQ (diagram.getAlgorithm(), c.shown) << "requested " << c.requested;
    }
}

TEST (AlgorithmDiagramSetters, SelectedOperatorIsClampedToTheFour)
{
    for (const auto& c : { ClampCase { -1, 0 }, ClampCase { 4, 3 }, ClampCase { 2, 2 } })
    {
        AlgorithmDiagram diagram;
        // Starts from 1 for the same reason: a request of -1 has to bring the selection back to 0,
        // not merely leave it there.
        diagram.setSelectedOperator (1);
        diagram.setSelectedOperator (c.requested);
        EXPECT_EQ (diagram.getSelectedOperator(), c.shown) << "requested " << c.requested;
    }
}

TEST (AlgorithmDiagramSetters, RepaintOnlyWhenTheShownValueChanges)
{
    DiagramAtPanelSize diagram;
    // Has to be installed after the size is set, because the steps below expect a count that
    // starts at 0.
    auto& repaints = widgettest::RepaintCounter::installOn (diagram);

    struct Step
    {
        // A pointer to the setter under test, so that both setters can run in one sequence on the
        // same diagram and share one repaint count.
        void (AlgorithmDiagram::*setter) (int);
        int value;
        // The running total since the start, not the repaints of this step. A step that must not
        // repaint repeats the number of the row above.
        int repaintsAfter;
    };

    // The order matters, since each row builds on the value left by the one before. The comparison
    // has to use the clamped value: 10 after 12 asks for a different number but still shows 9, so
    // the total stays at 2.
    const Step steps[] = {
        { &AlgorithmDiagram::setAlgorithm, 0, 0 },  // already shown
        { &AlgorithmDiagram::setAlgorithm, -3, 0 }, // clamps to the shown 0
        { &AlgorithmDiagram::setAlgorithm, 4, 1 },
        { &AlgorithmDiagram::setAlgorithm, 4, 1 },
        { &AlgorithmDiagram::setAlgorithm, 12, 2 }, // 9
        { &AlgorithmDiagram::setAlgorithm, 10, 2 }, // 9 again
        { &AlgorithmDiagram::setSelectedOperator, 0, 2 },
        { &AlgorithmDiagram::setSelectedOperator, 3, 3 },
        { &AlgorithmDiagram::setSelectedOperator, 7, 3 },  // 3 again
        { &AlgorithmDiagram::setSelectedOperator, -1, 4 }, // 0
    };

    for (const auto& s : steps)
    {
        (diagram.*s.setter) (s.value);
        EXPECT_EQ (repaints.count, s.repaintsAfter) << "after setting " << s.value;
    }
}

//==============================================================================
struct ClickCase
{
    const char* what;
    int algorithm;
    int height;
    juce::Point<float> position;
    // Operator indices passed to the callback, in order. Empty means that the click must not be
    // reported at all.
    std::vector<int> reported;
};

TEST (AlgorithmDiagramClicks, HitCircleOfRadius22WithLowestIndexWinning)
{
    // At 684 x 150 algorithm 1 is a column with centres 28 apart (y = 20, 48, 76,
    // 104 for operators 4, 3, 2, 1), so neighbouring hit circles overlap.
    const ClickCase cases[] = {
        { "centre of op 1", 0, kPanelHeight, { 121.5f, 95.0f }, { 0 } },
        { "exactly 22 right of op 1", 0, kPanelHeight, { 143.5f, 95.0f }, { 0 } },
        { "exactly 22 below op 4", 0, kPanelHeight, { 562.5f, 117.0f }, { 3 } },
        { "just beyond 22 of op 1", 0, kPanelHeight, { 143.6f, 95.0f }, {} },
        { "between two nodes", 0, kPanelHeight, { 195.0f, 95.0f }, {} },
        { "on the legend", 0, kPanelHeight, { 40.0f, 208.0f }, {} },
        { "on the OUT box", 1, kPanelHeight, { 342.0f, 205.0f }, {} },
        { "overlap, nearer to op 3", 1, 150, { 342.0f, 56.0f }, { 1 } },
        { "overlap, nearer to op 4", 1, 150, { 342.0f, 30.0f }, { 2 } },
        { "only inside op 4", 1, 150, { 342.0f, 10.0f }, { 3 } },
    };

    for (const auto& c : cases)
    {
        // A new diagram per case, since the height differs and a callback left from an earlier
        // case would refer to a vector that is gone.
        AlgorithmDiagram diagram;
        diagram.setSize (kPanelWidth, c.height);
        diagram.setAlgorithm (c.algorithm);
        diagram.layoutNodes();

        std::vector<int> reported;
        diagram.onOperatorClicked = [&] (int op) { reported.push_back (op); };
        // With the column 28 apart, y = 56 is 8 from operator 3 and 20 from operator 2. Both
        // circles contain it and the lower index wins, so 1 is reported although operator 3 is
        // nearer.
        diagram.mouseDown (mouseAt (diagram, c.position));

        EXPECT_EQ (reported, c.reported) << c.what;
    }
}

// The diagram reports a click and leaves the selection to its owner. A click on the node already
// selected must be reported too, so the diagram may not filter it out.
TEST (AlgorithmDiagramClicks, ReportsWithoutSelectingAndAgainOnTheSelectedNode)
{
    DiagramAtPanelSize diagram;
    diagram.setAlgorithm (2);
    diagram.layoutNodes();

    std::vector<int> reported;
    diagram.onOperatorClicked = [&] (int op) { reported.push_back (op); };

    // Stays valid for both clicks, because selecting an operator does not move the nodes.
    const auto op3 = diagram.getNodeCentre (2);
    diagram.mouseDown (mouseAt (diagram, op3));
    EXPECT_EQ (diagram.getSelectedOperator(), 0) << "the owner selects, not the diagram";

    diagram.setSelectedOperator (2);
    diagram.mouseDown (mouseAt (diagram, op3));
    EXPECT_EQ (reported, (std::vector<int> { 2, 2 }));
}

// Nothing is assigned to onOperatorClicked, and the click lands on a node so that the reporting
// path is really reached. Returning from mouseDown is the whole check.
TEST (AlgorithmDiagramClicks, ClickWithoutCallbackIsHarmless)
{
    DiagramAtPanelSize diagram;
    diagram.layoutNodes();
    diagram.mouseDown (mouseAt (diagram, diagram.getNodeCentre (0)));
    SUCCEED();
}

//==============================================================================
namespace
{
// Renders without calling layoutNodes(), so the pictures also show that the component places its
// nodes before it draws them.
juce::Image renderDiagram (int algorithm, int selected)
{
    DiagramAtPanelSize diagram;
    diagram.setAlgorithm (algorithm);
    diagram.setSelectedOperator (selected);
    return widgettest::renderOver (diagram, palette::kBackground);
}

// Finds the pixel that contains a point. Pixel 68 covers 68.0 to 69.0 and has its centre at 68.5,
// so a probe at y = 68.5 samples exactly that height.
juce::Point<int> pixelAt (juce::Point<float> p)
{
    return { (int) std::floor (p.x), (int) std::floor (p.y) };
}

// Returns the lowest brightness in the area if darkest is set, otherwise the highest. The search
// starts at the opposite end of the scale, so an empty area gives 1 or 0 respectively.
float maxBrightnessIn (const juce::Image& image, juce::Rectangle<int> area, bool darkest)
{
    float result = darkest ? 1.0f : 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const float b = image.getPixelAt (x, y).getPerceivedBrightness();
            result = darkest ? juce::jmin (result, b) : juce::jmax (result, b);
        }

    return result;
}
} // namespace

TEST (AlgorithmDiagramPixels, NodeFillsRingHaloAndOutBox)
{
    // Algorithm 2 ("4 > 3, 2 > 1"): carriers op 1 (195, 139.5) and op 3 (489, 139.5),
    // modulators op 2 (195, 50.5) and op 4 (489, 50.5); op 4 selected.
    const auto image = renderDiagram (2, 3);
    // The halo is translucent, so the expected colour is the accent at 20 % mixed over the
    // background that renderOver was given.
    const auto halo = palette::kBackground.overlaidWith (palette::kAccent.withAlpha (0.2f));

    struct Probe
    {
        const char* what;
        juce::Point<float> at;
        juce::Colour expected;
    };

    // The fill probes sit about 14 px from a centre, inside the radius of 18 but away from the
    // label in the middle. The halo probe at x = 467 samples 467.5, which is 21.5 from operator 4
    // and so beyond the ring; the same spot beside the unselected operator 2 must be plain
    // background.
    const Probe probes[] = {
        { "carrier op 1 fill", { 195.0f, 153.0f }, palette::kCarrierFill },
        { "carrier op 3 fill", { 489.0f, 126.0f }, palette::kCarrierFill },
        { "modulator op 2 fill", { 195.0f, 64.0f }, palette::kModulatorFill },
        { "selected modulator op 4 fill", { 489.0f, 64.0f }, palette::kModulatorFill },
        { "selected op 4 ring, below", { 489.0f, 68.5f }, palette::kSelectedRing },
        { "selected op 4 ring, left", { 471.0f, 50.5f }, palette::kSelectedRing },
        { "selected op 4 halo", { 467.0f, 50.5f }, halo },
        { "no halo round op 2", { 173.0f, 50.5f }, palette::kBackground },
        { "OUT box fill", { 322.0f, 182.0f }, palette::kOutBoxFill },
        { "horizontal bus", { 250.0f, 167.5f }, palette::kArrowColour },
        // The tip stops 1 px short of op 1's edge (y = 120.5); the head is 7 long.
        { "arrowhead into op 1", { 194.5f, 116.5f }, palette::kArrowColour },
        { "legend carrier dot", { 17.0f, 209.0f }, palette::kCarrierFill },
        { "legend modulator dot", { 97.0f, 209.0f }, palette::kModulatorFill },
        { "no background painted", { 5.0f, 5.0f }, palette::kBackground },
    };

    for (const auto& p : probes)
    {
        const auto px = pixelAt (p.at);
        EXPECT_TRUE (pixelIs (image, px.x, px.y, p.expected)) << p.what;
    }
}

TEST (AlgorithmDiagramPixels, CarrierLabelsDarkModulatorLabelsWhite)
{
    const auto image = renderDiagram (2, 0);
    // Both areas are 36 x 20 px round the node centres (195, 139.5) and (195, 50.5), where the
    // labels are drawn.
    const juce::Rectangle<int> op1Label (177, 130, 36, 20);
    const juce::Rectangle<int> op2Label (177, 41, 36, 20);

    EXPECT_LT (maxBrightnessIn (image, op1Label, true), 0.3f);
    EXPECT_GT (maxBrightnessIn (image, op2Label, false), 0.85f);
}

TEST (AlgorithmDiagramPixels, SingleCarrierHasTheOutBoxStraightBelowIt)
{
    // Algorithm 1: op 1 alone at the bottom (342, 161.75); the box spans 319..365
    // from y = 195.75.
    const auto image = renderDiagram (1, 1);
    EXPECT_TRUE (pixelIs (image, 322, 204, palette::kOutBoxFill));
    EXPECT_TRUE (pixelIs (image, 300, 189, palette::kBackground)) << "no horizontal bus";
}

TEST (AlgorithmDiagramPixels, SavesAllTenAlgorithms)
{
    constexpr float scale = 1.5f;
    // At 1.5 a tile is 1026 x 324 px, so the ten stacked tiles make a sheet 3240 px high.
    const int tileH = juce::roundToInt (kPanelHeight * scale);
    juce::Image sheet (juce::Image::RGB, juce::roundToInt (kPanelWidth * scale), tileH * 10, true);
    juce::Graphics g (sheet);

    for (int a = 0; a < 10; ++a)
    {
        DiagramAtPanelSize diagram;
        diagram.setAlgorithm (a);
        // Cycles through the operators, so that the sheet shows the selection on each of them at
        // least twice.
        diagram.setSelectedOperator (a % 4);
        g.drawImageAt (widgettest::renderOver (diagram, palette::kBackground, scale), 0, a * tileH);
        g.setColour (palette::kPanelBorder);
        g.drawHorizontalLine (a * tileH, 0.0f, (float) sheet.getWidth());
    }

    widgettest::savePng (sheet, "algorithm-diagram");
}

//==============================================================================
namespace
{
// What a rendered link shows: its arrowhead next to the target node and the part
// of it that lies clear of every node.
struct LinkTrace
{
    int headPixels = 0;
    // Measured between pixel centres plus 1, so a head one pixel wide has a spread of 1 and not 0.
    float headSpread = 0.0f;    // width of the head across the link, in pixels
    // The huge start value means that no head was found, which also fails the upper limit in the
    // test.
    float tipDistance = 1e9f;   // from the target's centre to the nearest head pixel
    float visibleLength = 0.0f; // extent along the link of the pixels between the nodes
};

// Finds the arrow-coloured pixels that lie clear of the nodes and sorts them by where they lie
// relative to one link. The end points must differ, and the target must be among the centres: the
// clearance test then keeps every remaining pixel over 19.5 from it, so the division by dist below
// cannot be by zero.
LinkTrace traceLink (const juce::Image& image, const std::array<juce::Point<float>, 4>& centres,
                     juce::Point<float> from, juce::Point<float> to)
{
    constexpr float nodeClearance = 19.5f; // node radius 18 and its anti-aliased edge
    const auto d = to - from;
    const float len = d.getDistanceFromOrigin();
    const auto u = d / len;
    const auto backwards = -u;

    LinkTrace trace;
    float spreadMin = 1e9f, spreadMax = -1e9f, alongMin = 1e9f, alongMax = -1e9f;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Lets through slightly blended edge pixels, but not the fills or the background.
            if (widgettest::channelDistance (image.getPixelAt (x, y), palette::kArrowColour) > 40)
                continue;

            // Distances are taken from the pixel's centre, hence the half.
            const juce::Point<float> q ((float) x + 0.5f, (float) y + 0.5f);
            bool clear = true;

            for (const auto& c : centres)
                clear = clear && c.getDistanceFrom (q) > nodeClearance;

            if (!clear)
                continue;

            const auto r = q - to;
            const float dist = r.getDistanceFromOrigin();
            // The cosine of the angle between the direction back to the source and the direction
            // to this pixel. It is 1 straight behind the tip, and the limit of 65 degrees keeps
            // out arrows that reach the node from another side.
            const float cosine = (r.x * backwards.x + r.y * backwards.y) / dist;

            // The head: near the target, on the side facing the source.
            if (dist <= 28.0f && cosine >= std::cos (juce::degreesToRadians (65.0f)))
            {
                ++trace.headPixels;
                // The cross product with the unit vector gives the signed distance from the link's
                // axis, so the two sides of the head get opposite signs.
                const float across = r.x * u.y - r.y * u.x;
                spreadMin = juce::jmin (spreadMin, across);
                spreadMax = juce::jmax (spreadMax, across);
                trace.tipDistance = juce::jmin (trace.tipDistance, dist);
            }

            // The body: between the two centres and near the line joining them.
            const auto s = q - from;
            const float along = s.x * u.x + s.y * u.y;
            // Up to 18 px to either side counts, which leaves room for a link that does not run
            // straight from centre to centre.
            const float off = std::abs (s.x * u.y - s.y * u.x);

            if (along > 0.0f && along < len && off <= 18.0f)
            {
                alongMin = juce::jmin (alongMin, along);
                alongMax = juce::jmax (alongMax, along);
            }
        }

    trace.headSpread = trace.headPixels > 0 ? spreadMax - spreadMin + 1.0f : 0.0f;
    // The extremes start crossed over, so without any matching pixel the length is 0 and not a
    // huge negative number.
    trace.visibleLength = alongMax > alongMin ? alongMax - alongMin : 0.0f;
    return trace;
}
} // namespace

TEST (AlgorithmDiagramPixels, EveryLinkShowsItsLengthAndAnArrowheadAtTheTargetsEdge)
{
    for (const auto& layout : kNodeLayouts)
    {
        const auto image = renderDiagram (layout.algorithm, 0);
        widgettest::savePng (image, "diagram-links-" + juce::String (layout.algorithm + 1));

        for (int from = 0; from < 4; ++from)
        {
            // The table gives the operator that this one modulates. A negative entry means that it
            // has no target, so there is no link to trace.
            const int to = fm::kAlgorithms[(size_t) layout.algorithm][(size_t) from];

            if (to < 0)
                continue;

            const auto trace = traceLink (image, layout.centres, layout.centres[(size_t) from],
                                          layout.centres[(size_t) to]);
            const auto what = "algorithm " + std::to_string (layout.algorithm + 1) + ", op " +
                              std::to_string (from + 1) + " -> op " + std::to_string (to + 1);

            EXPECT_GE (trace.headSpread, 3.0f) << what << ": no arrowhead shows";
            // The tip ends 1 px outside the radius of 18, but pixels within 19.5 are ignored, so
            // the nearest one that counts lies a little further out.
            EXPECT_LE (trace.tipDistance, 21.5f) << what << ": the tip stops short of the node";
            // Neighbours in the column of algorithm 1 are 44.5 apart, so a straight link would
            // show at most 44.5 - 2 * 19.5 = 5.5 px between the nodes. Reaching 20 takes pixels
            // about 15 px or more off the axis, where the node circles leave a longer gap.
            EXPECT_GE (trace.visibleLength, 20.0f) << what << ": the link is a stub";
        }
    }
}
