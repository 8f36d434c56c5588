/*
 * Checks the colours, fonts and drawing that VelmoraLookAndFeel and the label styling functions
 * give to JUCE components. Font and colour tests ask the look-and-feel or the finished component
 * directly, while the drawing tests paint into an image and compare chosen pixels with palette
 * colours. Most tests walk a table of cases and stream a description into each expectation, so a
 * failure names its case. The last test lays all the parts out on one sheet, probes the result and
 * saves it as a PNG. A look-and-feel must outlive the components that use it, which sets the order
 * of declarations in each test.
 */
#include "style/VelmoraLookAndFeel.h"

#include "WidgetTestSupport.h"
#include "style/Fonts.h"
#include "style/LabelStyles.h"
#include "style/Palette.h"

#include <cmath>
#include <memory>

using widgettest::pixelIs;

namespace
{
// A full block (U+2588) as button text gives a solid patch of the text colour.
const juce::String kSolidGlyph = juce::String::charToString (juce::juce_wchar (0x2588));

// JUCE measures rotary angles clockwise from twelve o'clock, so 2 pi points straight up and is the
// middle of this 1.6 pi sweep. The two values equal the default rotary range of juce::Slider, and
// the style sheet test relies on that because it never sets a range of angles on its knobs.
constexpr float kStartAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float kEndAngle = juce::MathConstants<float>::pi * 2.8f;

// Components styled by one look-and-feel instance, removed before it goes.
template <typename ComponentType>
struct Styled : ComponentType
{
    // The look-and-feel comes first and the remaining arguments are forwarded to the component's
    // own constructor, so a slider style or button text can be passed as usual.
    template <typename... Args>
    explicit Styled (VelmoraLookAndFeel& lnf, Args&&... args)
        : ComponentType (std::forward<Args> (args)...)
    {
        // By now the ComponentType base is fully built, so it can react to the change. A JUCE
        // Slider or ComboBox rebuilds its text child at this point, which is why tests fetch that
        // child only after construction.
        this->setLookAndFeel (&lnf);
    }

    // This body runs before the ComponentType destructor, so the component lets go while both
    // objects are still whole. Declare the look-and-feel before any Styled object in the same
    // scope, so that it is destroyed after them.
    ~Styled() override { this->setLookAndFeel (nullptr); }
};

// Finds the label that a slider or combo box creates for its text, which neither class exposes.
// Only direct children are searched and the first label wins. The component keeps ownership, and
// the result is null if it has no label, so callers assert on it before use.
juce::Label* textPartOf (juce::Component& c)
{
    for (auto* child : c.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

// Heights are compared with a small tolerance because they are floats that may have been through a
// conversion inside the font. An italic font fails whatever its height and weight.
bool sameFont (const juce::Font& f, float height, bool bold)
{
    return std::abs (f.getHeight() - height) < 1.0e-4f && f.isBold() == bold && !f.isItalic();
}
} // namespace

//==============================================================================
TEST (VelmoraPalette, AccentCopiesAndStarGlyphs)
{
    EXPECT_EQ (palette::kCarrierFill, palette::kAccent);
    EXPECT_EQ (palette::kSelectedRing, palette::kAccent);
    // The alpha is given as a byte, so 0x26 is 38 / 255, about 15 percent, and 0x40 is 64 / 255,
    // about 25 percent. The cast picks the overload taking 0 to 255 rather than the one taking a
    // float from 0 to 1.
    EXPECT_EQ (palette::kAccentWash, palette::kAccent.withAlpha ((juce::uint8) 0x26));
    EXPECT_EQ (palette::kAccentTint, palette::kAccent.withAlpha ((juce::uint8) 0x40));

    // The lengths are asserted, not just expected, so the test stops before indexing a string of
    // the wrong length.
    ASSERT_EQ (palette::kStarFilled.length(), 1);
    ASSERT_EQ (palette::kStarOutline.length(), 1);
    EXPECT_EQ (palette::kStarFilled[0], (juce::juce_wchar) 0x2605);
    EXPECT_EQ (palette::kStarOutline[0], (juce::juce_wchar) 0x2606);
}

//==============================================================================
TEST (VelmoraLookAndFeelFonts, TextButtonFontDependsOnlyOnTheName)
{
    VelmoraLookAndFeel lnf;

    struct Case
    {
        const char* name;
        int buttonHeight;
        float fontHeight;
    };

    // Each name that appears twice has two very different heights, which shows that the height is
    // ignored. The all-lower-case "favoritebutton" gets the ordinary 12 and so pins the name match
    // as case-sensitive.
    const Case cases[] = {
        { "favoriteButton", 26, 16.0f },
        { "favoriteButton", 80, 16.0f },
        { "favoritebutton", 26, 12.0f },
        { "saveButton", 26, 12.0f },
        { "", 10, 12.0f },
        { "", 200, 12.0f },
    };

    for (const auto& c : cases)
    {
        // The button needs no look-and-feel of its own, as the font is requested from lnf
        // directly.
        juce::TextButton button;
        button.setName (c.name);
        EXPECT_TRUE (sameFont (lnf.getTextButtonFont (button, c.buttonHeight), c.fontHeight, false))
            << "'" << c.name << "' at height " << c.buttonHeight;
    }
}

TEST (VelmoraLookAndFeelFonts, MenuAndComboFontsAre12Plain)
{
    VelmoraLookAndFeel lnf;
    juce::ComboBox box;
    EXPECT_TRUE (sameFont (lnf.getPopupMenuFont(), 12.0f, false));
    EXPECT_TRUE (sameFont (lnf.getComboBoxFont (box), 12.0f, false));
}

TEST (VelmoraLookAndFeelFonts, LabelsKeepTheirOwnFontOtherwise11Plain)
{
    VelmoraLookAndFeel lnf;

    Styled<juce::Label> heading (lnf);
    styleHeading (heading, "FILTER");
    Styled<juce::Label> subLabel (lnf);
    styleSubLabel (subLabel, "REVERB");
    Styled<juce::Label> title (lnf);
    title.setFont (velmoraFont (44.0f, true));
    Styled<juce::Label> controlName (lnf);
    controlName.setFont (velmoraFont (12.0f));
    Styled<juce::Label> bare (lnf);

    Styled<juce::Slider> knob (lnf, juce::Slider::RotaryHorizontalVerticalDrag,
                               juce::Slider::TextBoxBelow);
    // With a size set, the slider lays out its rotary part and its text box as it would in use.
    knob.setSize (96, 68);
    auto* readOut = textPartOf (knob);
    ASSERT_NE (readOut, nullptr);

    Styled<juce::ComboBox> combo (lnf);
    // Sizing a combo box makes it lay out its text label, the step in which JUCE hands that label
    // the combo font. Without a size the combo case below would not test that the 12 point font is
    // overruled.
    combo.setSize (132, 26);
    auto* comboText = textPartOf (combo);
    ASSERT_NE (comboText, nullptr);

    struct Case
    {
        const char* what;
        juce::Label& label;
        float height;
        bool bold;
    };

    // The first four labels were given a font and must keep it. The other three must come out at
    // 11 plain, including the combo text, even though getComboBoxFont returns 12.
    const Case cases[] = {
        { "heading", heading, 11.0f, true },
        { "sub-label", subLabel, 10.0f, true },
        { "title with its own font", title, 44.0f, true },
        { "control name with its own font", controlName, 12.0f, false },
        { "label that never set a font", bare, 11.0f, false },
        { "slider value read-out", *readOut, 11.0f, false },
        { "combo box text, though JUCE gave it the combo font", *comboText, 11.0f, false },
    };

    // The look-and-feel is looked up through the label itself, so the read-out and combo text also
    // prove that a child inherits it from its parent.
    for (const auto& c : cases)
        EXPECT_TRUE (sameFont (c.label.getLookAndFeel().getLabelFont (c.label), c.height, c.bold))
            << c.what;
}

TEST (VelmoraLookAndFeelColours, ReadOutsAndComboTextTakeThePaletteColours)
{
    VelmoraLookAndFeel lnf;
    Styled<juce::Slider> knob (lnf, juce::Slider::RotaryHorizontalVerticalDrag,
                               juce::Slider::TextBoxBelow);
    Styled<juce::ComboBox> combo (lnf);
    combo.setSize (132, 26);

    auto* readOut = textPartOf (knob);
    auto* comboText = textPartOf (combo);
    ASSERT_NE (readOut, nullptr);
    ASSERT_NE (comboText, nullptr);

    EXPECT_EQ (readOut->findColour (juce::Label::textColourId), palette::kValueText);
    // Only the alpha matters here: a fully transparent background and outline leave the read-out
    // as bare text on whatever lies behind it.
    EXPECT_EQ (readOut->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (readOut->findColour (juce::Label::outlineColourId).getAlpha(), 0);
    EXPECT_EQ (comboText->findColour (juce::Label::textColourId), palette::kLabelText);
}

//==============================================================================
TEST (LabelStyles, HeadingAndSubLabelSetTextFontColourAndJustification)
{
    struct Case
    {
        void (*style) (juce::Label&, const juce::String&);
        float fontHeight;
    };

    // Counts change notifications, so the test can tell a silent text update from one that would
    // reach an application's listeners.
    struct TextChanges : juce::Label::Listener
    {
        int count = 0;
        void labelTextChanged (juce::Label*) override { ++count; }
    };

    for (const auto& c : { Case { &styleHeading, 11.0f }, Case { &styleSubLabel, 10.0f } })
    {
        juce::Label label;
        TextChanges changes;
        label.addListener (&changes);

        c.style (label, "EFFECTS");

        EXPECT_EQ (label.getText(), "EFFECTS");
        EXPECT_EQ (changes.count, 0) << "set without a change notification";
        EXPECT_TRUE (sameFont (label.getFont(), c.fontHeight, true));
        EXPECT_EQ (label.findColour (juce::Label::textColourId), palette::kHeading);
        EXPECT_EQ (label.getJustificationType(),
                   juce::Justification (juce::Justification::centredLeft));
        // The listener was declared after the label and is destroyed first, so it has to be
        // detached before the scope ends.
        label.removeListener (&changes);
    }
}

//==============================================================================
namespace
{
// One button state and the three colours expected on screen for it. Translucent palette colours
// must be entered here already blended with what lies under them, because the test reads finished
// pixels.
struct ButtonCase
{
    const char* what;
    bool enabled;
    bool toggled;
    juce::Button::ButtonState state;
    juce::Colour fill;
    juce::Colour border;
    juce::Colour text;
};

// Puts a button into the state of the case and paints it over the palette background. The block
// glyph as its text makes the centre of the button a flat patch of text colour that a single pixel
// can sample.
juce::Image renderButton (VelmoraLookAndFeel& lnf, const ButtonCase& c)
{
    Styled<juce::TextButton> button (lnf, kSolidGlyph);
    button.setSize (80, 30);
    // The button's own colours must not show through.
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::blue);
    button.setToggleState (c.toggled, juce::dontSendNotification);
    button.setEnabled (c.enabled);
    // This comes last because a JUCE button works out its state afresh from the mouse when its
    // enablement changes, which would overwrite a state forced earlier.
    button.setState (c.state);
    return widgettest::renderOver (button, palette::kBackground);
}
} // namespace

TEST (VelmoraLookAndFeelButtons, FillBorderAndTextFollowTheState)
{
    using namespace palette;
    using B = juce::Button;
    // The toggled fill is translucent, so the expected pixel is the wash blended over the window
    // background, not over kControlFill. Disabled text is likewise the heading colour at 60
    // percent over the panel fill.
    const auto wash = kBackground.overlaidWith (kAccentWash);
    const auto dimHeading = kPanelFill.overlaidWith (kHeading.withAlpha (0.6f));

    // The table also fixes which state wins: toggled on looks the same whether pressed or not, and
    // disabled looks the same whether toggled or not.
    const ButtonCase cases[] = {
        { "normal", true, false, B::buttonNormal, kControlFill, kControlBorder, kLabelText },
        { "under the mouse", true, false, B::buttonOver, kControlFillHover, kControlBorder,
          kLabelText },
        { "pressed", true, false, B::buttonDown, kControlFillDown, kControlBorder, kLabelText },
        { "toggled on", true, true, B::buttonNormal, wash, kAccent, kAccent },
        { "toggled on and pressed", true, true, B::buttonDown, wash, kAccent, kAccent },
        { "disabled", false, false, B::buttonNormal, kPanelFill, kPanelBorder, dimHeading },
        { "disabled and toggled on", false, true, B::buttonNormal, kPanelFill, kPanelBorder,
          dimHeading },
    };

    VelmoraLookAndFeel lnf;

    for (const auto& c : cases)
    {
        const auto image = renderButton (lnf, c);
        // In the 80 x 30 button, (10, 15) lies left of the centred glyph and (40, 3) above it, so
        // both show bare fill. Column 0 and row 29 are the outermost pixels, where the border must
        // sit, and (40, 15) is inside the glyph.
        EXPECT_TRUE (pixelIs (image, 10, 15, c.fill)) << c.what << ": fill";
        EXPECT_TRUE (pixelIs (image, 40, 3, c.fill)) << c.what << ": fill above the text";
        EXPECT_TRUE (pixelIs (image, 0, 15, c.border)) << c.what << ": left border";
        EXPECT_TRUE (pixelIs (image, 40, 29, c.border)) << c.what << ": bottom border";
        EXPECT_TRUE (pixelIs (image, 40, 15, c.text)) << c.what << ": text";
    }
}

TEST (VelmoraLookAndFeelButtons, TextTakesTheButtonsOwnOffColour)
{
    VelmoraLookAndFeel lnf;
    Styled<juce::TextButton> button (lnf, kSolidGlyph);
    button.setSize (80, 30);
    // Text colour is the exception to the rule tested through renderButton: a button's own fill
    // colours are ignored, but its own off colour for text is honoured.
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::limegreen);

    const auto image = widgettest::renderOver (button, palette::kBackground);
    EXPECT_TRUE (pixelIs (image, 40, 15, juce::Colours::limegreen));
}

//==============================================================================
TEST (VelmoraLookAndFeelComboBox, FillBorderAndArrow)
{
    struct Case
    {
        bool enabled;
        juce::Colour fill;
        juce::Colour arrow;
    };

    const Case cases[] = {
        { true, palette::kControlFill, palette::kHeading },
        { false, palette::kPanelFill,
          palette::kPanelFill.overlaidWith (palette::kHeading.withAlpha (0.5f)) },
    };

    VelmoraLookAndFeel lnf;

    for (const auto& c : cases)
    {
        Styled<juce::ComboBox> box (lnf);
        box.setSize (120, 26);
        box.setEnabled (c.enabled);

        juce::Image image (juce::Image::ARGB, 120, 26, true);
        juce::Graphics g (image);
        g.fillAll (palette::kBackground);
        // Calling the draw method directly leaves out the box's child label, so only the frame and
        // arrow are painted. The four zeros are the button area, so the arrow must be placed from
        // the width and height alone.
        lnf.drawComboBox (g, 120, 26, false, 0, 0, 0, 0, box);

        const char* what = c.enabled ? "enabled" : "disabled";
        EXPECT_TRUE (pixelIs (image, 10, 13, c.fill)) << what;
        // Unlike a text button, a disabled combo box keeps the normal control border; only its
        // fill and arrow change.
        EXPECT_TRUE (pixelIs (image, 0, 13, palette::kControlBorder)) << what;
        // The arrow is sampled 15 pixels in from the right edge of the 120 pixel box. The next
        // probe, five rows lower, must already be fill again, which limits how far down the arrow
        // reaches.
        EXPECT_TRUE (pixelIs (image, 105, 12, c.arrow)) << what << ": arrow";
        EXPECT_TRUE (pixelIs (image, 106, 17, c.fill)) << what << ": below the arrow tip";
    }
}

TEST (VelmoraLookAndFeelPopupMenu, RoundedPanelWithBorder)
{
    VelmoraLookAndFeel lnf;
    juce::Image image (juce::Image::ARGB, 100, 60, true);
    juce::Graphics g (image);
    g.fillAll (palette::kBackground);
    lnf.drawPopupMenuBackground (g, 100, 60);

    EXPECT_TRUE (pixelIs (image, 50, 30, palette::kPanelFill));
    EXPECT_TRUE (pixelIs (image, 0, 30, palette::kControlBorder));
    EXPECT_TRUE (pixelIs (image, 99, 30, palette::kControlBorder));
    // The corner pixel must still hold the colour painted beforehand, so a square panel would fail
    // here.
    EXPECT_TRUE (pixelIs (image, 0, 0, palette::kBackground)) << "rounded corner";
}

//==============================================================================
namespace
{
// In an 80 x 80 knob the centre is (40, 40), the arcs have radius 34.5 and the
// pointer reaches 24 from the centre.
juce::Point<int> pixelOnArc (float angle, float distance = 34.5f)
{
    return { (int) std::floor (40.0f + distance * std::sin (angle)),
             (int) std::floor (40.0f - distance * std::cos (angle)) };
}

// Sorts a pixel blended by anti-aliasing into whichever candidate it is closer to, where an exact
// match would be too strict. The list must not be empty, and a tie goes to the earlier candidate.
juce::Colour nearestOf (juce::Colour actual, std::initializer_list<juce::Colour> candidates)
{
    auto best = *candidates.begin();

    for (auto c : candidates)
        if (widgettest::channelDistance (actual, c) < widgettest::channelDistance (actual, best))
            best = c;

    return best;
}
} // namespace

TEST (VelmoraLookAndFeelRotary, ValueArcOnlyWhenEnabledAndAboveTheMinimum)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    struct Probe
    {
        float angle;
        bool accent;
    };

    struct Case
    {
        const char* what;
        float position;
        bool enabled;
        std::vector<Probe> probes;
    };

    // At a tenth the arc should end at 1.2 pi + 0.1 x 1.6 pi = 1.36 pi, so the probe at 1.25 pi is
    // lit and the one at 2 pi is not. The 0.0005 case shows that a tiny value still counts as the
    // minimum and draws no arc.
    const Case cases[] = {
        { "at the minimum",
          0.0f,
          true,
          { { kStartAngle, false }, { 1.25f * pi, false }, { 2.0f * pi, false } } },
        { "within the minimum's threshold", 0.0005f, true, { { kStartAngle, false } } },
        { "a tenth",
          0.1f,
          true,
          { { kStartAngle, true }, { 1.25f * pi, true }, { 2.0f * pi, false } } },
        { "full", 1.0f, true, { { kStartAngle, true }, { 2.0f * pi, true }, { 2.7f * pi, true } } },
        { "disabled, full",
          1.0f,
          false,
          { { kStartAngle, false }, { 2.0f * pi, false }, { 2.7f * pi, false } } },
    };

    VelmoraLookAndFeel lnf;

    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setEnabled (c.enabled);

        juce::Image image (juce::Image::ARGB, 80, 80, true);
        juce::Graphics g (image);
        g.fillAll (palette::kBackground);
        // The position is passed in as a proportion from 0 to 1, so the slider needs no value; it
        // supplies only the enabled state.
        lnf.drawRotarySlider (g, 0, 0, 80, 80, c.position, kStartAngle, kEndAngle, slider);

        for (const auto& p : c.probes)
        {
            const auto px = pixelOnArc (p.angle);
            const auto colour = nearestOf (image.getPixelAt (px.x, px.y),
                                           { palette::kKnobTrack, palette::kAccent });
            EXPECT_EQ (colour, p.accent ? palette::kAccent : palette::kKnobTrack)
                << c.what << ", angle " << p.angle / pi << " pi";
        }

        // At the top the arc runs almost level, so a pixel beside the centre line can be held to
        // the colour itself rather than to the nearer of two. Comparing floats exactly works
        // because the table holds the literal 1.0f.
        if (c.position == 1.0f)
        {
            EXPECT_TRUE (pixelIs (image, 39, 5, c.enabled ? palette::kAccent : palette::kKnobTrack))
                << c.what;
        }
    }
}

TEST (VelmoraLookAndFeelRotary, PointerShowsTheValueEvenWhenDisabled)
{
    VelmoraLookAndFeel lnf;

    for (bool enabled : { true, false })
    {
        juce::Slider slider;
        slider.setEnabled (enabled);

        juce::Image image (juce::Image::ARGB, 80, 80, true);
        juce::Graphics g (image);
        g.fillAll (palette::kBackground);
        lnf.drawRotarySlider (g, 0, 0, 80, 80, 1.0f, kStartAngle, kEndAngle, slider);

        // Both probes sit 17.3 from the centre, well inside the pointer's reach of 24. At full
        // value the pointer must cross (50, 53), while its mirror image (29, 53), towards the
        // minimum, must show only the dark body.
        const auto onPointer = pixelOnArc (kEndAngle, 17.3f);
        const auto towardsMinimum = pixelOnArc (kStartAngle, 17.3f);
        EXPECT_GT (image.getPixelAt (onPointer.x, onPointer.y).getPerceivedBrightness(), 0.6f);
        EXPECT_LT (image.getPixelAt (towardsMinimum.x, towardsMinimum.y).getPerceivedBrightness(),
                   0.3f);
        // The middle of row 27 is at y = 27.5, which is 15.5 below y = 12, the top of a 56 pixel
        // body centred on 40. The pointer aims downwards here and stays clear of this pixel. The
        // last argument allows a small difference in the blended colour.
        EXPECT_TRUE (pixelIs (
            image, 40, 27,
            palette::kKnobBodyTop.interpolatedWith (palette::kKnobBodyBottom, 15.5f / 56.0f), 3))
            << "body gradient near its top";
    }
}

//==============================================================================
TEST (VelmoraLookAndFeelPicture, SavesAStyleSheet)
{
    VelmoraLookAndFeel lnf;
    // Only the sheet is given the look-and-feel; its children inherit it as they are added, so
    // Styled is not needed here.
    juce::Component sheet;
    sheet.setLookAndFeel (&lnf);
    sheet.setSize (520, 300);

    // The array owns the parts, since a JUCE parent does not delete its children. It is declared
    // after the sheet, so the parts also go first if the test is left early.
    juce::OwnedArray<juce::Component> parts;
    // Hands ownership to the array and returns the same pointer as a plain Component. The casts at
    // the call sites are valid because each names the type just created.
    auto add = [&] (juce::Component* c, juce::Rectangle<int> bounds)
    {
        parts.add (c);
        c->setBounds (bounds);
        sheet.addAndMakeVisible (c);
        return c;
    };

    auto* heading = static_cast<juce::Label*> (add (new juce::Label(), { 20, 10, 200, 20 }));
    styleHeading (*heading, "BUTTONS");

    const char* names[] = { "Normal", "Hover", "Pressed", "Op 1", "Disabled" };
    const juce::Button::ButtonState states[] = { juce::Button::buttonNormal,
                                                 juce::Button::buttonOver, juce::Button::buttonDown,
                                                 juce::Button::buttonNormal,
                                                 juce::Button::buttonNormal };

    for (int i = 0; i < 5; ++i)
    {
        auto* b = static_cast<juce::TextButton*> (
            add (new juce::TextButton (names[i]), { 20 + 82 * i, 36, 74, 30 }));
        b->setToggleState (i == 3, juce::dontSendNotification);
        b->setEnabled (i != 4);
        // Set after the enablement, for the same reason as in renderButton.
        b->setState (states[i]);
    }

    auto* star = static_cast<juce::TextButton*> (
        add (new juce::TextButton (palette::kStarFilled), { 440, 36, 30, 26 }));
    // A text button takes its text as its name, so the name has to be replaced afterwards for the
    // star to get the larger font.
    star->setName ("favoriteButton");

    auto* sub = static_cast<juce::Label*> (add (new juce::Label(), { 20, 80, 200, 16 }));
    styleSubLabel (*sub, "COMBO BOXES");

    for (int i = 0; i < 2; ++i)
    {
        auto* box = static_cast<juce::ComboBox*> (
            add (new juce::ComboBox(), { 20 + 200 * i, 100, 180, 26 }));
        // The item ids start at 1 because JUCE reserves 0 for no selection. The ids chosen below
        // therefore show "Low-pass" in the first box and "High-pass" in the second.
        box->addItemList ({ "Low-pass", "High-pass" }, 1);
        box->setSelectedId (1 + i, juce::dontSendNotification);
        box->setEnabled (i == 0);
    }

    auto* knobs = static_cast<juce::Label*> (add (new juce::Label(), { 20, 140, 200, 20 }));
    styleHeading (*knobs, "KNOBS");

    const double values[] = { 0.0, 0.35, 1.0, 0.7 };

    for (int i = 0; i < 4; ++i)
    {
        auto* name = static_cast<juce::Label*> (add (
            new juce::Label ({}, i == 3 ? "Disabled" : "Level"), { 20 + 104 * i, 166, 96, 18 }));
        name->setJustificationType (juce::Justification::centred);
        name->setFont (velmoraFont (12.0f));
        name->setColour (juce::Label::textColourId, palette::kLabelText);

        auto* knob = static_cast<juce::Slider*> (
            add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag,
                                   juce::Slider::TextBoxBelow),
                 { 20 + 104 * i, 184, 96, 68 }));
        // The text box takes 18 of the knob's 68 pixels in height, which leaves the 50 pixel
        // rotary area that the probes below depend on.
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 96, 18);
        // The range goes first, as it decides which angle a value maps to. Under the slider's
        // default range of 0 to 10, a value of 1.0 would turn the pointer only a tenth of the way.
        knob->setRange (0.0, 1.0);
        knob->setValue (values[i], juce::dontSendNotification);
        knob->setEnabled (i != 3);
    }

    const auto picture = widgettest::renderOver (sheet, palette::kBackground, 2.0f);

    // What the sheet must show, at twice its size: the toggled button's accent
    // border beside a normal button's plain one, and each knob's pointer at its
    // value's angle (bright), with the body dark on the opposite side. A knob's
    // rotary area is its top 96 x 50, so its centre lies at (48, 25).
    EXPECT_TRUE (pixelIs (picture, 2 * (20 + 82 * 3), 2 * 51, palette::kAccent))
        << "toggled button's border";
    // Row 51 is halfway down the buttons, 36 + 15, and x = 20 is the left edge of the first one.
    // Doubled for the scale, that is pixel (40, 102).
    EXPECT_TRUE (pixelIs (picture, 2 * 20, 2 * 51, palette::kControlBorder))
        << "normal button's border";

    for (int i = 0; i < 4; ++i)
    {
        // Repeats the mapping from value to angle: 0.35 gives 1.2 pi + 0.35 x 1.6 pi = 1.76 pi.
        // This holds only while the knobs keep the range 0 to 1.
        const float angle = kStartAngle + (float) values[i] * (kEndAngle - kStartAngle);
        const float cx = (float) (20 + 104 * i) + 48.0f;
        const float cy = 184.0f + 25.0f;
        // Samples 6 units from the knob's centre, close enough in for the pointer of these small
        // knobs. Scaling happens before truncation: for the first knob at 1.2 pi, the point
        // (64.47, 213.85) becomes pixel (128, 427).
        const auto brightnessAt = [&] (float a)
        {
            return picture
                .getPixelAt ((int) (2.0f * (cx + 6.0f * std::sin (a))),
                             (int) (2.0f * (cy - 6.0f * std::cos (a))))
                .getPerceivedBrightness();
        };

        EXPECT_GT (brightnessAt (angle), 0.6f) << "knob " << i << "'s pointer";
        EXPECT_LT (brightnessAt (angle + juce::MathConstants<float>::pi), 0.3f)
            << "knob " << i << " opposite its pointer";
    }

    // The checks above are EXPECTs, which do not end the test, so the picture is saved even when
    // one fails and can be used to see what went wrong.
    widgettest::savePng (picture, "look-and-feel");

    // Deletes the parts while the sheet they are attached to, and the look-and-feel they inherit
    // from it, still exist.
    parts.clear();
    sheet.setLookAndFeel (nullptr);
}
