// The control panel: every control of the control table at its place and bound to
// its parameter, the fixed components, the operator page, the timer's mirroring of
// algorithm and wheels, and the painted background.

#include "editor/VelmoraEditorContent.h"

#include "editor/ControlTable.h"

#include "EditorTestSupport.h"
#include "OpenPanelFixture.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

using editortest::child;
using editortest::getPlain;
using editortest::parameterValues;
using editortest::pumpMessages;
using editortest::setPlain;

namespace
{
using controltable::Kind;

// One shown parameter control as the control table places it.
struct Row
{
    // Serves as both the parameter ID and the component ID of the control; the control's label is
    // found under this ID plus ".label".
    juce::String id;
    juce::String label;
    Kind kind;
    // Together with y, the top-left corner of the label, not of the control. The control starts
    // below it, 18 pixels down for knobs and choices and 22 for macro knobs.
    int x;
    int y;
    // Checked for choice rows only; knobs and macro knobs have the fixed widths 96 and 140.
    int width;
};

// The panel's parameter controls with the given operator (1..4) on the operator
// page, read from the editor's own control table: the test checks the panel
// against the table's rows and the layout rules of each kind, never a copy.
std::vector<Row> shownControlRows (int operatorNumber)
{
    std::vector<Row> rows;

    // For placements that carry a full parameter ID and a y of their own. Operator page entries
    // have neither, so the loop below builds their rows by hand.
    const auto add = [&rows] (const controltable::Placement& p) {
        rows.push_back ({ p.parameterId, p.labelText, p.kind, p.x, p.y, p.width });
    };

    add (controltable::kMaster);
    add (controltable::kAlgorithm);

    // The page is stored once for all four operators, so the ID is put together here: operator 3
    // and the suffix "coarse" give "op3_coarse". All the page's rows share one y.
    for (const auto& p : controltable::kOperatorPage)
        rows.push_back ({ "op" + juce::String (operatorNumber) + "_" + p.suffix, p.labelText,
                          p.kind, p.x, controltable::kOperatorPageY, p.width });

    for (const auto& p : controltable::kSectionControls)
        add (p);

    return rows;
}

// The panel and processor used here come from the base fixture. Controls are looked up by ID on
// each call instead of being kept, because selecting another operator replaces the controls and
// labels of the operator page.
class ControlPanel : public editortest::OpenPanelFixture
{
public:
    // These three give null when no component of that type has the ID. moveControl relies on this
    // to tell a knob from a box, and the tests check it before they use the pointer.
    juce::Slider* slider (const juce::String& id) { return child<juce::Slider> (panel, id); }
    juce::ComboBox* box (const juce::String& id) { return child<juce::ComboBox> (panel, id); }
    juce::Label* label (const juce::String& id) { return child<juce::Label> (panel, id); }

    // The accessors that return references dereference the lookup at once, so the component must
    // exist.
    AlgorithmDiagram& diagram() { return *child<AlgorithmDiagram> (panel, "algorithmDiagram"); }
    VelmoraWheel& wheel (const char* id) { return *child<VelmoraWheel> (panel, id); }
    // Counts from 1 like the button IDs, while selectOperator and getSelectedOperator count from
    // 0: opButton (3) belongs to operator index 2.
    juce::TextButton& opButton (int number)
    {
        return *child<juce::TextButton> (panel, "opButton" + juce::String (number));
    }

    // Moves a control away from its current value, as the user would, and returns the
    // IDs of the parameters that changed.
    std::vector<juce::String> moveControl (const juce::String& id)
    {
        // All parameters are recorded, not just the one being moved, so that a control that also
        // changes a foreign parameter shows up in the result.
        const auto before = parameterValues (processor);

        if (auto* s = slider (id))
        {
            // The target lies in the other half of the range, so the value moves by at least 0.3
            // of the range wherever it stood. On a range of 0 to 1, a value of 0.7 goes to 0.2,
            // and 0.5 goes to 0.8.
            const auto range = s->getRange();
            const double target = s->getValue() > range.getStart() + range.getLength() * 0.5
                                      ? range.getStart() + range.getLength() * 0.2
                                      : range.getStart() + range.getLength() * 0.8;
            // The synchronous notification reaches the listeners before setValue returns, so the
            // parameter can be read on the next line without running the message loop.
            s->setValue (target, juce::sendNotificationSync);
            // Compared with what the slider holds now, not with the target, because a slider with
            // an interval snaps the value. The tolerance grows with the range: 0.0001 on a range
            // of length 1, 2 on a range of length 20000.
            EXPECT_NEAR (getPlain (processor, id), s->getValue(), 1.0e-4 * range.getLength()) << id;
        }
        else if (auto* b = box (id))
        {
            // Item IDs run from 1 to the number of items, and this steps to the next one with
            // wrap-around: of 4 items, ID 2 leads to 3 and ID 4 back to 1. A box needs at least
            // two items for this to change anything.
            const int next = b->getSelectedId() % b->getNumItems() + 1;
            b->setSelectedId (next, juce::sendNotificationSync);
            // The parameter holds the choice index from 0, one less than the item ID.
            EXPECT_EQ ((int) getPlain (processor, id), next - 1) << id;
        }
        else
        {
            // Does not stop the test: the failure is recorded and the comparison below still runs,
            // with nothing moved.
            ADD_FAILURE() << "no control for " << id;
        }

        return editortest::changedParameters (before, parameterValues (processor));
    }

    // Keeps the order in which the panel lists its controls, so comparing the result with
    // expectedPage checks the order as well as the IDs.
    std::vector<juce::String> operatorPageIds()
    {
        std::vector<juce::String> ids;

        // The prefix alone is not enough: "opButton1", "operatorTitle" and labels such as
        // "op1_coarse.label" start with "op" too. The type test leaves them out.
        for (auto* c : editortest::panelControls (panel))
            if (c->getComponentID().startsWith ("op") &&
                (dynamic_cast<juce::Slider*> (c) != nullptr ||
                 dynamic_cast<juce::ComboBox*> (c) != nullptr))
                ids.push_back (c->getComponentID());

        return ids;
    }

    // The operator page's IDs in table order, for an operator number counted from 1.
    static std::vector<juce::String> expectedPage (int number)
    {
        std::vector<juce::String> ids;
        for (const auto& p : controltable::kOperatorPage)
            ids.push_back ("op" + juce::String (number) + "_" + p.suffix);
        return ids;
    }

    // The control of one table row: its label and control at the row's place with
    // its kind's sizes and styles, and moving it changes its parameter only.
    void checkControlAgainstItsRow (const Row& row);
};
} // namespace

//==============================================================================
TEST_F (ControlPanel, EveryControlOfTheTableSitsAtItsPlaceAndMovesItsParameter)
{
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 1024, 1146));

    // Controls outside the operator page are checked again on each of the four passes, although
    // the earlier pass left them moved. That works because moveControl picks its target from the
    // current value: 0.8 of the range on one pass, 0.2 on the next.
    for (int op = 1; op <= 4; ++op)
    {
        // The panel counts operators from 0, the rows and parameter IDs from 1.
        panel.selectOperator (op - 1);

        for (const auto& row : shownControlRows (op))
        {
            // Names the row in each failure message, since the checks in the helper do not repeat
            // the ID.
            SCOPED_TRACE (row.id);
            // A failed ASSERT in the helper returns from the helper only, so the remaining rows
            // are still checked.
            checkControlAgainstItsRow (row);
        }
    }
}

// Returns void because the ASSERT macros leave the function with a plain return. The checks of
// place and style come before the move, which changes the parameter's value.
void ControlPanel::checkControlAgainstItsRow (const Row& row)
{
    {
        // The table's kind agrees with the parameter: choices are shown in boxes.
        auto* parameter = processor.getApvts().getParameter (row.id);
        ASSERT_NE (parameter, nullptr);
        // Compares two truths, so it fails both for a choice parameter shown as a knob and for a
        // continuous one shown in a box.
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr,
                   row.kind == Kind::choice);

        auto* name = label (row.id + ".label");
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->getText(), row.label);
        EXPECT_TRUE (name->isVisible());

        // Each case sets this and asserts it, so the checks after the switch can use it without
        // testing for null again.
        juce::Component* control = nullptr;

        switch (row.kind)
        {
            case Kind::knob:
                control = slider (row.id);
                ASSERT_NE (control, nullptr);
                // Label and slider touch without a gap: a knob at y = 100 has its label from 100
                // to 118 and its slider from 118 to 186.
                EXPECT_EQ (name->getBounds(), juce::Rectangle<int> (row.x, row.y, 96, 18));
                EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (row.x, row.y + 18, 96, 68));
                EXPECT_EQ (name->getFont().getHeight(), 12.0f);
                EXPECT_EQ (name->findColour (juce::Label::textColourId), palette::kLabelText);
                // The readout takes the full width of the slider and 18 of its 68 pixels of
                // height, which leaves 50 for the dial.
                EXPECT_EQ (slider (row.id)->getTextBoxWidth(), 96);
                EXPECT_EQ (slider (row.id)->getTextBoxHeight(), 18);
                break;
            case Kind::macroKnob:
                control = slider (row.id);
                ASSERT_NE (control, nullptr);
                // The larger form of the same stack: 22 pixels of label and 78 of slider, 100 in
                // all, against 86 for a plain knob.
                EXPECT_EQ (name->getBounds(), juce::Rectangle<int> (row.x, row.y, 140, 22));
                EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (row.x, row.y + 22, 140, 78));
                EXPECT_EQ (name->getFont().getHeight(), 15.0f);
                EXPECT_TRUE (name->getFont().isBold());
                EXPECT_EQ (name->findColour (juce::Label::textColourId), palette::kTitleText);
                EXPECT_EQ (slider (row.id)->getTextBoxWidth(), 140);
                // Takes 20 of the slider's 78 pixels, leaving 58 for the dial.
                EXPECT_EQ (slider (row.id)->getTextBoxHeight(), 20);
                break;
            case Kind::choice:
                control = box (row.id);
                ASSERT_NE (control, nullptr);
                // The only kind whose width comes from the row, as boxes differ in how much text
                // they must show. Label and box together are 44 pixels high.
                EXPECT_EQ (name->getBounds(), juce::Rectangle<int> (row.x, row.y, row.width, 18));
                EXPECT_EQ (control->getBounds(),
                           juce::Rectangle<int> (row.x, row.y + 18, row.width, 26));
                EXPECT_EQ (name->getJustificationType(), juce::Justification::centredLeft);
                break;
        }

        // Covers both knob kinds at once; for a choice the lookup gives null and the block is
        // skipped.
        if (auto* s = slider (row.id))
        {
            EXPECT_EQ (s->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (s->getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_TRUE (s->isTextBoxEditable()) << "the value can be typed";
            EXPECT_EQ (name->getJustificationType(), juce::Justification::centred);
        }

        EXPECT_TRUE (control->isVisible());
        EXPECT_EQ (control->getTitle(), row.label) << "screen readers name it by its label";
        // Comparing with a list of exactly one ID fails both when nothing moved and when a second
        // parameter moved along.
        EXPECT_EQ (moveControl (row.id), std::vector<juce::String> { row.id });
    }
}

TEST_F (ControlPanel, ChoiceBoxesListTheParameterChoicesFromIdOne)
{
    // "op1_wave" can be found without selecting an operator, because the panel opens on operator
    // 1.
    for (const auto* id : { "algorithm", "op1_wave", "lfo_wave", "filter_type" })
    {
        auto* choice =
            dynamic_cast<juce::AudioParameterChoice*> (processor.getApvts().getParameter (id));
        ASSERT_NE (choice, nullptr) << id;
        auto* b = box (id);
        ASSERT_NE (b, nullptr) << id;

        // Must hold before the loop, which uses the box's item count to index the parameter's
        // choices.
        ASSERT_EQ (b->getNumItems(), choice->choices.size()) << id;
        for (int i = 0; i < b->getNumItems(); ++i)
        {
            // IDs start at 1 because a JUCE combo box uses 0 for "nothing selected"; choice index
            // 0 therefore has ID 1.
            EXPECT_EQ (b->getItemId (i), i + 1) << id;
            EXPECT_EQ (b->getItemText (i), choice->choices[i]) << id;
        }
    }
}

TEST_F (ControlPanel, EveryParameterButBendRangeHasAControlOverTheFourPages)
{
    // Collected over all four pages. Controls outside the operator page turn up on every pass but
    // count once in the set, while each pass adds the IDs of its own operator.
    std::set<juce::String> controlled;

    for (int op = 0; op < 4; ++op)
    {
        panel.selectOperator (op);
        int controlsOnPage = 0;

        for (auto* c : editortest::panelControls (panel))
        {
            if (dynamic_cast<juce::Slider*> (c) == nullptr &&
                dynamic_cast<juce::ComboBox*> (c) == nullptr)
                continue;

            // Leaves out boxes that belong to no parameter, such as "presetCombo".
            if (processor.getApvts().getParameter (c->getComponentID()) != nullptr)
            {
                controlled.insert (c->getComponentID());
                // Counted separately from the set, where a control seen on an earlier page would
                // no longer add to the size.
                ++controlsOnPage;
            }
        }

        EXPECT_EQ (controlsOnPage, 42) << "operator " << op + 1;
    }

    // Built from the processor's own parameter list, so a parameter added later without a control
    // makes this test fail.
    std::set<juce::String> expected;
    // The list holds the general parameter type, which has no ID to read; the cast gives access to
    // paramID.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            expected.insert (ranged->paramID);
    expected.erase ("bend_range");

    // Equality works in both directions: no parameter may lack a control, and "bend_range" may not
    // have gained one.
    EXPECT_EQ (controlled, expected);
    // Searches for a component of whatever type, where the loop above looked at sliders and boxes
    // only.
    EXPECT_EQ (editortest::findControl (panel, "bend_range"), nullptr);
}

TEST_F (ControlPanel, FixedComponentsSitAtTheirBoundsWithTheirTexts)
{
    struct Fixed
    {
        const char* id;
        // In panel coordinates, compared with boundsInPanel.
        juce::Rectangle<int> bounds;
        const char* text; // label or button text; nullptr for other components
    };

    // The positions depend on each other. The operator buttons are 64 wide and start 72 apart,
    // which leaves gaps of 8. In the preset bar each control starts 6 after the one before it
    // ends, for example 330 + 32 + 6 = 368, except the modified indicator, which follows after 4.
    // A changed width therefore shifts the entries after it.
    const Fixed fixed[] = {
        { "titleLabel", { 544, 596, 440, 72 }, "VELMORA SYNTH" },
        { "sizeLabel", { 20, 14, 98, 18 }, "Size" },
        { "presetLabel", { 330, 14, 70, 18 }, "Preset" },
        { "prevButton", { 330, 34, 32, 26 }, "<" },
        { "presetCombo", { 368, 34, 330, 26 }, nullptr },
        { "nextButton", { 704, 34, 32, 26 }, ">" },
        { "favoriteButton", { 742, 34, 30, 26 }, nullptr },
        { "saveButton", { 778, 34, 40, 26 }, "Save" },
        { "deleteButton", { 824, 34, 44, 26 }, "Delete" },
        { "modifiedIndicator", { 872, 34, 20, 26 }, "*" },
        { "algorithmHeading", { 20, 66, 200, 20 }, "ALGORITHM" },
        { "algorithmDiagram", { 440, 60, 564, 216 }, nullptr },
        { "opButton1", { 20, 150, 64, 30 }, "Op 1" },
        { "opButton2", { 92, 150, 64, 30 }, "Op 2" },
        { "opButton3", { 164, 150, 64, 30 }, "Op 3" },
        { "opButton4", { 236, 150, 64, 30 }, "Op 4" },
        { "operatorTitle", { 20, 294, 300, 20 }, "Operator 1" },
        { "pitchEnvelopeHeading", { 20, 434, 300, 20 }, "PITCH ENVELOPE" },
        { "filterHeading", { 560, 434, 200, 20 }, "FILTER" },
        { "lfoHeading", { 20, 574, 400, 20 }, "LFO  (depth: its amount, plus the mod wheel)" },
        { "effectsHeading", { 20, 714, 300, 20 }, "EFFECTS" },
        { "reverbSubLabel", { 20, 740, 100, 16 }, "REVERB" },
        { "delaySubLabel", { 340, 740, 100, 16 }, "DELAY" },
        { "chorusSubLabel", { 660, 740, 100, 16 }, "CHORUS" },
        { "pressureSubLabel", { 624, 876, 196, 16 }, "PRESSURE" },
        { "macrosHeading",
          { 20, 870, 590, 20 },
          "MACROS  (0.5 = neutral \xe2\x80\x94 turn up or down to shape the sound)" },
        { "bendWheel", { 18, 1010, 36, 120 }, nullptr },
        { "modWheel", { 58, 1010, 36, 120 }, nullptr },
        { "keyboard", { 100, 1010, 906, 120 }, nullptr },
    };

    for (const auto& f : fixed)
    {
        auto* c = editortest::findControl (panel, f.id);
        ASSERT_NE (c, nullptr) << f.id;
        EXPECT_EQ (editortest::boundsInPanel (panel, *c), f.bounds) << f.id;

        // Components without a fixed text are checked for their place only.
        if (f.text == nullptr)
            continue;

        // The macros heading holds a dash written as UTF-8 bytes, which the plain juce::String
        // constructor would not decode, as it expects ASCII.
        const auto text = juce::String::fromUTF8 (f.text);

        // Labels and buttons keep their text in different members. An entry that names a text for
        // some other component type is reported as a failure instead of being skipped.
        if (auto* l = dynamic_cast<juce::Label*> (c))
            EXPECT_EQ (l->getText(), text) << f.id;
        else if (auto* b = dynamic_cast<juce::Button*> (c))
            EXPECT_EQ (b->getButtonText(), text) << f.id;
        else
            ADD_FAILURE() << f.id << " has no text";
    }

    // The bend wheel runs from -1 to 1 around a centre, the mod wheel from 0 to 1.
    EXPECT_EQ (wheel ("bendWheel").isBipolar(), true);
    EXPECT_EQ (wheel ("modWheel").isBipolar(), false);
    EXPECT_FALSE (label ("modifiedIndicator")->isVisible()) << "no preset, nothing modified";
}

TEST_F (ControlPanel, LabelStylesFollowTheirRoles)
{
    struct Style
    {
        const char* id;
        float height;
        bool bold;
        juce::Colour colour;
    };

    // A selection that covers each role with its own size or colour, not every label of the panel.
    const Style styles[] = {
        { "titleLabel", 44.0f, true, palette::kAccent },
        { "operatorTitle", 15.0f, true, palette::kTitleText },
        { "presetLabel", 11.0f, true, palette::kHeading },
        { "modifiedIndicator", 18.0f, true, palette::kSelectedRing },
        { "algorithmHeading", 11.0f, true, palette::kHeading },
        { "macrosHeading", 11.0f, true, palette::kHeading },
        { "reverbSubLabel", 10.0f, true, palette::kHeading },
    };

    for (const auto& s : styles)
    {
        auto* l = label (s.id);
        // Ends the whole test at the first missing label, as the checks below need the pointer.
        ASSERT_NE (l, nullptr) << s.id;
        EXPECT_EQ (l->getFont().getHeight(), s.height) << s.id;
        EXPECT_EQ (l->getFont().isBold(), s.bold) << s.id;
        EXPECT_EQ (l->findColour (juce::Label::textColourId), s.colour) << s.id;
    }
}

TEST_F (ControlPanel, ControlsAreStackedInConstructionOrder)
{
    // A subsequence of the constructor's order of children.
    const char* order[] = {
        "titleLabel",       "master",        "presetLabel",      "presetCombo",
        "prevButton",       "deleteButton",  "favoriteButton",   "modifiedIndicator",
        "algorithmHeading", "algorithm",     "algorithmDiagram", "opButton1",
        "opButton4",        "operatorTitle", "macrosHeading",    "chorusSubLabel",
        "op1_wave",         "op1_release",   "pitch_attack",     "macro_space",
        "keyboard",         "bendWheel",     "modWheel"
    };

    // JUCE paints later children over earlier ones, so this order decides which component lies on
    // top where two meet.
    const auto stack = editortest::panelControls (panel);
    // Starts below the first valid index, so a component at index 0 passes the comparison.
    int previous = -1;

    for (auto* id : order)
    {
        auto* c = editortest::findControl (panel, id);
        ASSERT_NE (c, nullptr) << id;
        const auto found = std::find (stack.begin(), stack.end(), c);
        ASSERT_NE (found, stack.end()) << id;
        // The distance from the start of the list is the component's place in the stack.
        const int index = (int) (found - stack.begin());
        // Only the relative order counts. Components left out of the list above may stand in
        // between, so the indices may jump but never fall or repeat.
        EXPECT_GT (index, previous) << id;
        previous = index;
    }
}

TEST_F (ControlPanel, SliderReadoutsUseThePanelStyle)
{
    // The value box is built in the panel's look-and-feel, not in the default one.
    auto* s = slider ("filter_cutoff");
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->findColour (juce::Slider::textBoxOutlineColourId),
               juce::Colours::transparentBlack);

    // The value box is a child label which the look-and-feel creates and colours for the slider,
    // so its colours have to be read from the child itself.
    for (auto* c : s->getChildren())
    {
        if (auto* readout = dynamic_cast<juce::Label*> (c))
        {
            EXPECT_EQ (readout->findColour (juce::Label::textColourId), palette::kValueText);
            EXPECT_EQ (readout->findColour (juce::Label::outlineColourId),
                       juce::Colours::transparentBlack);
        }
    }

    auto* b = box ("filter_type");
    ASSERT_NE (b, nullptr);
    // A combo box likewise shows its selected text in a child label.
    for (auto* c : b->getChildren())
    {
        if (auto* text = dynamic_cast<juce::Label*> (c))
        {
            EXPECT_EQ (text->findColour (juce::Label::textColourId), palette::kLabelText);
        }
    }
}

//==============================================================================
TEST_F (ControlPanel, OperatorThreeSelectedByButtonOrByNodeBindsThePageToItsParameters)
{
    // Both ways of selecting must lead to the same state, so they share one set of checks and
    // differ only in this function.
    struct Way
    {
        const char* what;
        std::function<void (ControlPanel&)> select;
    };

    const Way ways[] = {
        { "operator button",
          [] (ControlPanel& t)
          {
              // triggerClick only posts the click; the button acts on it once the message loop
              // runs.
              t.opButton (3).triggerClick();
              pumpMessages (20);
          } },
        { "diagram node",
          [] (ControlPanel& t)
          {
              auto& d = t.diagram();
              // The nodes are laid out before a centre is asked for, so the click lands on a
              // current position. Node 2, counted from 0, is operator 3.
              d.layoutNodes();
              d.mouseDown (widgettest::mouseAt (d, d.getNodeCentre (2)));
          } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);
        // Goes back to operator 1 first, otherwise the second way would find operator 3 already
        // selected by the first and prove nothing.
        panel.selectOperator (0);
        // Set while operator 1 is on the page, so no visible control takes part. The page has to
        // pick these values up when it is bound. They also undo the moves made at the end of the
        // previous pass.
        setPlain (processor, "op3_coarse", 7.0f);
        setPlain (processor, "op3_wave", 2.0f);

        way.select (*this);

        EXPECT_EQ (panel.getSelectedOperator(), 2);
        EXPECT_EQ (label ("operatorTitle")->getText(), "Operator 3");
        // Checks all four buttons, so that a previously selected one that stays down is noticed
        // too.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ (opButton (n).getToggleState(), n == 3) << "button " << n;
        EXPECT_EQ (diagram().getSelectedOperator(), 2);

        EXPECT_EQ (operatorPageIds(), expectedPage (3));
        EXPECT_EQ (slider ("op3_coarse")->getValue(), 7.0) << "the page shows operator 3's values";
        // Choice index 2 was stored above, which is item ID 3.
        EXPECT_EQ (box ("op3_wave")->getSelectedId(), 3);
        EXPECT_EQ (label ("op3_coarse.label")->getText(), "Ratio Coarse");
        EXPECT_EQ (editortest::findControl (panel, "op1_coarse.label"), nullptr)
            << "old labels are gone";

        // Moving the controls shows that the binding also works from control to parameter, and
        // that operator 1's parameters no longer follow the page.
        EXPECT_EQ (moveControl ("op3_coarse"), std::vector<juce::String> { "op3_coarse" });
        EXPECT_EQ (moveControl ("op3_release"), std::vector<juce::String> { "op3_release" });
        EXPECT_EQ (moveControl ("op3_wave"), std::vector<juce::String> { "op3_wave" });
    }
}

TEST_F (ControlPanel, ReselectingTheShownOperatorChangesNoValue)
{
    panel.selectOperator (1);
    setPlain (processor, "op2_fine", 12.0f);
    setPlain (processor, "op2_sustain", 0.25f);
    // Taken after the two values are set, so only the effect of selecting the operator again can
    // appear as a change.
    const auto before = parameterValues (processor);

    // Binding controls to parameters must read the values and never write them back, even when the
    // same operator is selected again.
    panel.selectOperator (1);

    EXPECT_TRUE (editortest::changedParameters (before, parameterValues (processor)).empty());
    EXPECT_EQ (operatorPageIds(), expectedPage (2));
    // The value has passed through the parameter's float form, so a small rounding difference is
    // allowed.
    EXPECT_NEAR (slider ("op2_fine")->getValue(), 12.0, 1.0e-4);
    EXPECT_NEAR (slider ("op2_sustain")->getValue(), 0.25, 1.0e-4);
}

//==============================================================================
TEST_F (ControlPanel, ExternalAlgorithmChangeReachesTheDiagramOnTheNextTick)
{
    // Brings the diagram in line with the parameter first, so the later change from 0 to 7 can
    // come only from the second tick.
    panel.timerCallback();
    ASSERT_EQ (diagram().getAlgorithm(), 0);

    setPlain (processor, "algorithm", 7.0f);
    // No message is pumped since the change, so the real timer, which runs on the message thread,
    // cannot have fired in between.
    EXPECT_EQ (diagram().getAlgorithm(), 0) << "only the timer pushes the algorithm";

    // Called directly, so the test does not depend on how long the timer takes.
    panel.timerCallback();
    EXPECT_EQ (diagram().getAlgorithm(), 7);
}

TEST_F (ControlPanel, WheelCallbacksStoreClampedValues)
{
    struct Case
    {
        const char* wheelId;
        float input;
        float stored;
    };

    // Each wheel gets a value beyond either end of its range and one inside it: -1.7 becomes -1
    // for the bend wheel, -0.2 becomes 0 for the mod wheel, and 0.25 and 0.4 pass unchanged.
    const Case cases[] = {
        { "bendWheel", 1.5f, 1.0f }, { "bendWheel", -1.7f, -1.0f }, { "bendWheel", 0.25f, 0.25f },
        { "modWheel", -0.2f, 0.0f }, { "modWheel", 1.3f, 1.0f },    { "modWheel", 0.4f, 0.4f },
    };

    for (const auto& c : cases)
    {
        auto& w = wheel (c.wheelId);
        // Calling an empty std::function throws, so a missing callback is caught here first.
        ASSERT_TRUE (w.onValueChange != nullptr) << c.wheelId;
        // Invoked directly with the raw number, past any limits of the wheel itself, so the
        // clamping must happen on the way into the processor.
        w.onValueChange (c.input);

        const float stored = juce::String (c.wheelId) == "bendWheel"
                                 ? processor.getPitchBendAmount()
                                 : processor.getModWheelAmount();
        EXPECT_EQ (stored, c.stored) << c.wheelId << " " << c.input;
    }
}

TEST_F (ControlPanel, WheelsFollowMidiOnTheNextTick)
{
    // The processor has to be prepared before it is given a block.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Pitch wheel values run from 0 to 16383 with the centre at 8192, so (12288 - 8192) / 8192 =
    // 0.5.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12288), 0); // half-way up
    // Controller 1 is the mod wheel, and its highest value, 127, stands for 1.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    // The processor takes in the wheel positions here; the panel learns of them only when it asks
    // on its next tick.
    processor.processBlock (buffer, midi);

    EXPECT_EQ (wheel ("bendWheel").getValue(), 0.0f) << "only the timer moves the wheels";

    panel.timerCallback();
    EXPECT_FLOAT_EQ (wheel ("bendWheel").getValue(), 0.5f);
    EXPECT_FLOAT_EQ (wheel ("modWheel").getValue(), 1.0f);

    // A panel opened later shows the wheels where they are.
    VelmoraEditorContent reopened (processor);
    // No tick is run on this second panel, so its wheels must have been set while it was being
    // constructed.
    EXPECT_FLOAT_EQ (child<VelmoraWheel> (reopened, "bendWheel")->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (child<VelmoraWheel> (reopened, "modWheel")->getValue(), 1.0f);
    processor.releaseResources();
}

//==============================================================================
TEST_F (ControlPanel, PaintDarkensThePictureAndDrawsTheAccentRule)
{
    // The bright background gives away gaps: magenta has full red and blue, so a spot the panel
    // left unpainted or translucent would exceed the dark limit checked below.
    const auto image = widgettest::renderOver (panel, juce::Colours::magenta);

    // Away from every child: the picture under black at 0.62 leaves at most 38 %.
    std::set<juce::uint32> seen;
    // Samples 80 points, 4 rows by 20 columns, in the strip above the header's controls, which
    // begin at y = 14.
    for (int y = 1; y < 5; ++y)
        for (int x = 400; x < 900; x += 25)
        {
            const auto c = image.getPixelAt (x, y);
            EXPECT_EQ (c.getAlpha(), 255);
            // 38 % of 255 is 96.9; the limit of 99 leaves about two levels for rounding.
            EXPECT_LE (juce::jmax (c.getRed(), c.getGreen(), c.getBlue()), 99) << x << ", " << y;
            seen.insert (c.getARGB());
        }
    // A plain fill would give a single colour at every point.
    EXPECT_GT (seen.size(), 3u) << "the picture shows through the overlay";

    // The rule: the accent at 0.55 over the darkened picture, under the header row
    // from x = 20 to the Master knob.
    const auto rule = VelmoraEditorContent::headerRuleBounds();
    const int ruleY = (int) rule.getY();

    // Just inside the left end, in the middle part, and close to the right end.
    for (int x : { 21, 200, 880 })
    {
        const auto c = image.getPixelAt (x, ruleY);
        // 0xe8 is 232, and 232 * 0.55 = 127.6, cut to 127. The darkened picture underneath can
        // only add to that, so this is a lower bound.
        EXPECT_GE (c.getRed(), (int) (0xe8 * 0.55f)) << x;
        // Red above green above blue is the accent's order of channels; a grey line of the same
        // brightness would fail here.
        EXPECT_GT (c.getRed(), c.getGreen()) << x;
        EXPECT_GT (c.getGreen(), c.getBlue()) << x;
    }
    // Uses the limit of the darkened picture again, well below the 127 that the rule reaches at
    // least.
    EXPECT_LE (image.getPixelAt (10, ruleY).getRed(), 99) << "the rule stops 20 px from the edge";

    // It runs through no control of the header: the window's "-" and "+" (in panel
    // coordinates), the preset bar's controls, the Master knob and its label, nor
    // the algorithm heading below it.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> header {
        { "smallerButton", { 20, 35, 46, 24 } },
        { "biggerButton", { 72, 35, 46, 24 } },
    };
    for (const char* id : { "sizeLabel", "presetLabel", "prevButton", "presetCombo", "nextButton",
                            "favoriteButton", "saveButton", "deleteButton", "modifiedIndicator",
                            "master", "master.label", "algorithmHeading" })
    {
        auto* c = editortest::findControl (panel, id);
        ASSERT_NE (c, nullptr) << id;
        // Read from the live components, so the test keeps its meaning when the header's layout
        // changes.
        header.emplace_back (id, editortest::boundsInPanel (panel, *c));
    }

    // Rectangles that merely touch do not intersect in JUCE, so a control may end exactly where
    // the rule begins.
    for (const auto& [id, bounds] : header)
        EXPECT_FALSE (rule.intersects (bounds.toFloat())) << id << " " << bounds.toString();
}

// Properties of the layout as a whole, whatever the table says: every visible
// parameter control and its label lie inside the panel, and no two of them overlap.
TEST_F (ControlPanel, VisibleControlsLieInsideThePanelAndNeverOverlap)
{
    const juce::Rectangle<int> whole (0, 0, VelmoraEditorContent::kWidth,
                                      VelmoraEditorContent::kHeight);
    std::vector<juce::Component*> controls;

    for (auto* c : editortest::panelControls (panel))
    {
        const bool isControl = dynamic_cast<juce::Slider*> (c) != nullptr ||
                               dynamic_cast<juce::ComboBox*> (c) != nullptr;
        // The dot matters: it separates the labels of parameter controls from fixed ones such as
        // "presetLabel".
        const bool isLabel = c->getComponentID().endsWith (".label");

        // Cutting at ".label" turns "op1_coarse.label" into "op1_coarse" and leaves a control's
        // own ID whole, so one lookup serves both. Components whose ID leads to no parameter drop
        // out.
        if (c->isVisible() && (isControl || isLabel) &&
            processor.getApvts().getParameter (
                c->getComponentID().upToFirstOccurrenceOf (".label", false, false)) != nullptr)
            controls.push_back (c);
    }

    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_EQ (controls.size(), 2 * shownControlRows (1).size())
        << "each shown control and its label";

    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto a = editortest::boundsInPanel (panel, *controls[i]);
        EXPECT_TRUE (whole.contains (a)) << controls[i]->getComponentID() << " " << a.toString();

        // Starting after i compares each pair once and never a component with itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            const auto b = editortest::boundsInPanel (panel, *controls[j]);
            // Touching edges are allowed, which the layout needs: each control begins exactly
            // where its label ends.
            EXPECT_FALSE (a.intersects (b))
                << controls[i]->getComponentID() << " " << a.toString() << " overlaps "
                << controls[j]->getComponentID() << " " << b.toString();
        }
    }
}
