/*
 * Draws the editor's buttons, combo boxes, menus, knobs and alert windows in the palette and
 * settles the size of their text. The constructor fills the colour table that inherited drawing
 * and findColour read, while several draw methods here take palette colours directly, so changing
 * a colour ID does not reach everything. Each font getter passes its result through legible, which
 * applies one shared minimum height. Alert windows are adopted as they are made and remembered by
 * safe pointers, so that the destructor can detach those still alive.
 */
#include "style/VelmoraLookAndFeel.h"

#include "style/PopupDismissRepaint.h"

#include "style/Fonts.h"
#include "style/Palette.h"

#include <cmath>

namespace
{
// Clamps a negative size to zero and leaves the position alone, so that an area smaller than its
// insets gives an empty rectangle: a width of 0 less 1 for the outline becomes 0, not -1.
juce::Rectangle<float> withNonNegativeSize (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

// Looks at the direct parent alone, so a label nested deeper inside a slider or combo box does not
// count. Without a parent both casts give null and the answer is false.
bool isTextPartOfFrameworkControl (const juce::Label& label)
{
    const auto* parent = label.getParentComponent();
    return dynamic_cast<const juce::Slider*> (parent) != nullptr ||
           dynamic_cast<const juce::ComboBox*> (parent) != nullptr;
}

// Built on the first call and kept, because getLabelFont compares against it on each lookup. The
// comparison is by value: a label that was deliberately given an equal font cannot be told from an
// untouched one.
const juce::Font& fontOfAFreshLabel()
{
    static const juce::Font font = juce::Label().getFont();
    return font;
}
} // namespace

VelmoraLookAndFeel::VelmoraLookAndFeel()
{
    using namespace palette;

    // These are defaults for the components that use this look-and-feel; a colour set on a
    // component itself under the same ID takes precedence in findColour.
    setColour (juce::Slider::textBoxTextColourId, kValueText);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxHighlightColourId, kAccentTint);
    setColour (juce::TextButton::textColourOffId, kLabelText);
    setColour (juce::TextButton::textColourOnId, kAccent);
    setColour (juce::ComboBox::textColourId, kLabelText);
    setColour (juce::ComboBox::backgroundColourId, kControlFill);
    setColour (juce::ComboBox::outlineColourId, kControlBorder);
    setColour (juce::ComboBox::arrowColourId, kHeading);
    setColour (juce::ComboBox::buttonColourId, kControlFill);
    setColour (juce::PopupMenu::backgroundColourId, kPanelFill);
    setColour (juce::PopupMenu::textColourId, kLabelText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, kAccentWash);
    setColour (juce::PopupMenu::highlightedTextColourId, kTitleText);

    // Dialogs, their text fields, tooltips and windows.
    setColour (juce::AlertWindow::backgroundColourId, kPanelFill);
    setColour (juce::AlertWindow::textColourId, kLabelText);
    setColour (juce::AlertWindow::outlineColourId, kAccent.withAlpha (0.55f));
    setColour (juce::TextEditor::backgroundColourId, kControlFill);
    setColour (juce::TextEditor::textColourId, kTitleText);
    setColour (juce::TextEditor::outlineColourId, kControlBorder);
    setColour (juce::TextEditor::focusedOutlineColourId, kAccent);
    setColour (juce::TextEditor::highlightColourId, kAccentTint);
    setColour (juce::TextEditor::highlightedTextColourId, kTitleText);
    setColour (juce::CaretComponent::caretColourId, kAccent);
    setColour (juce::TooltipWindow::backgroundColourId, kPanelFill);
    setColour (juce::TooltipWindow::textColourId, kLabelText);
    setColour (juce::TooltipWindow::outlineColourId, kControlBorder);
    setColour (juce::ResizableWindow::backgroundColourId, kBackground);
    setColour (juce::DocumentWindow::textColourId, kLabelText);
    setColour (juce::ListBox::backgroundColourId, kControlFill);
    setColour (juce::ListBox::outlineColourId, kControlBorder);
    setColour (juce::ListBox::textColourId, kLabelText);
    setColour (juce::ToggleButton::textColourId, kLabelText);
    setColour (juce::ToggleButton::tickColourId, kAccent);
    setColour (juce::ToggleButton::tickDisabledColourId, kHeading);
    setColour (juce::Label::textColourId, kLabelText);
    setColour (juce::ScrollBar::thumbColourId, kKnobOutline);
    // The inherited linear slider drawing reads these three; drawRotarySlider takes its colours
    // from the palette instead.
    setColour (juce::Slider::thumbColourId, kAccent);
    setColour (juce::Slider::trackColourId, kKnobTrack);
    setColour (juce::Slider::backgroundColourId, kControlFill);
}

VelmoraLookAndFeel::~VelmoraLookAndFeel()
{
    // JUCE expects that no component still refers to a look-and-feel when it is destroyed. Windows
    // that were deleted earlier have turned their safe pointers null and are skipped.
    for (auto& window : adoptedWindows)
        if (auto* w = window.getComponent())
            w->setLookAndFeel (nullptr);
}

void VelmoraLookAndFeel::adoptWindow (juce::Component& window)
{
    // Drops the entries of windows that have gone, so the list does not grow with each dialog
    // opened.
    adoptedWindows.removeIf ([] (const auto& w) { return w == nullptr; });
    adoptedWindows.add (&window);
    window.setLookAndFeel (this);
}

// Returns a new window that the caller has to manage. The button results follow the number of
// buttons: one gives 0, two give 1 and 0, three give 1, 2 and 0. The last button thus returns 0
// and answers to Escape in each layout, and callers can treat 0 as the cancelling choice.
juce::AlertWindow* VelmoraLookAndFeel::createAlertWindow (
    const juce::String& title, const juce::String& message, const juce::String& button1,
    const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
    int numButtons, juce::Component* associatedComponent)
{
    // The look-and-feel goes on before the buttons, so they are sized by it too.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    adoptWindow (*window);

    if (numButtons <= 1)
    {
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey),
                           juce::KeyPress (juce::KeyPress::returnKey));
        return window;
    }

    // Each button also answers to its first letter, unless two share one.
    auto letterOf = [] (const juce::String& text)
    { return juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (text[0]), 0, 0); };
    // An empty button text yields character 0, and JUCE treats a key press with key code 0 as no
    // key, so unused button texts do no harm here.
    const auto key1 = letterOf (button1);
    auto key2 = letterOf (button2);
    auto key3 = letterOf (button3);

    // The earlier button keeps a shared letter: with "Yes", "No" and "Never", N belongs to "No"
    // and the third button gets no letter. Clearing key2 first hides no clash, since a key3 equal
    // to the old key2 also equals key1.
    if (key2 == key1)
        key2 = {};

    if (key3 == key1 || key3 == key2)
        key3 = {};

    if (numButtons == 2)
    {
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), key1);
        window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), key2);
    }
    else
    {
        // Unlike the smaller layouts, this one binds Return to none of the buttons; the first two
        // have just their letters.
        window->addButton (button1, 1, key1);
        window->addButton (button2, 2, key2);
        window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey), key3);
    }

    return window;
}

void VelmoraLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                       const juce::Rectangle<int>& textArea,
                                       juce::TextLayout& textLayout)
{
    using namespace palette;

    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    // A 1-wide stroke is centred on its path, so the half-pixel inset keeps it wholly inside the
    // window.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // A small badge in the top-right corner instead of the framework's large icon:
        // "?" for questions, "!" for warnings, "i" for information.
        const auto type = alert.getAlertType();
        const bool warning = type == juce::MessageBoxIconType::WarningIcon;
        const juce::String glyph = warning                                      ? "!"
                                   : type == juce::MessageBoxIconType::InfoIcon ? "i"
                                                                                : "?";
        // Fixed size, anchored to the right edge: in a window 300 wide the badge spans x 268 to
        // 288, which leaves 12 free on the right.
        const juce::Rectangle<float> badge (bounds.getRight() - 32.0f, 10.0f, 20.0f, 20.0f);
        g.setColour (warning ? kAccent : kAccentWash);
        g.fillEllipse (badge);
        g.setColour (kAccent);
        g.drawEllipse (badge.reduced (0.5f), 1.0f);
        // A warning badge is filled with the solid accent, so its glyph takes the background
        // colour; on the translucent wash of the other types the accent itself stays readable.
        g.setColour (warning ? kBackground : kAccent);
        g.setFont (legible (velmoraFont (13.0f, true)));
        g.drawText (glyph, badge, juce::Justification::centred, false);
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.toFloat());
}

juce::Font VelmoraLookAndFeel::getAlertWindowTitleFont()
{
    return legible (velmoraFont (15.0f, true));
}

juce::Font VelmoraLookAndFeel::getAlertWindowMessageFont()
{
    return legible (velmoraFont (13.0f));
}

juce::Font VelmoraLookAndFeel::getAlertWindowFont()
{
    return legible (velmoraFont (12.0f));
}

int VelmoraLookAndFeel::getAlertWindowButtonHeight()
{
    return 26;
}

// Ignores the background colour passed in and picks fill and border from the button's state. The
// order of the tests is the ranking: disabled, toggled on, pressed, hovered. A toggled-on button
// therefore looks the same while it is hovered or pressed.
void VelmoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                               const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted,
                                               bool shouldDrawButtonAsDown)
{
    using namespace palette;

    const auto bounds = button.getLocalBounds().toFloat();
    const auto r = withNonNegativeSize (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                        bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f);

    juce::Colour fill = kControlFill;
    juce::Colour border = kControlBorder;

    if (!button.isEnabled())
    {
        fill = kPanelFill;
        border = kPanelBorder;
    }
    else if (button.getToggleState())
    {
        fill = kAccentWash;
        border = kAccent;
    }
    else if (shouldDrawButtonAsDown)
    {
        fill = kControlFillDown;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        fill = kControlFillHover;
    }

    constexpr float cornerSize = 5.0f;
    g.setColour (fill);
    g.fillRoundedRectangle (r, cornerSize);
    g.setColour (border);
    g.drawRoundedRectangle (r, cornerSize, 1.0f);
}

// The favourite button is recognised by its component name, whereas drawButtonText recognises the
// scale buttons by component ID. The height argument plays no part.
juce::Font VelmoraLookAndFeel::getTextButtonFont (juce::TextButton& button, int)
{
    // The star glyph of the favourite button needs a larger size to read as an icon.
    return legible (velmoraFont (button.getName() == "favoriteButton" ? 16.0f : 12.0f));
}

void VelmoraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A colour set on the button itself counts only in the plain state; the disabled and toggled
    // states below replace it with palette colours.
    juce::Colour colour = button.findColour (juce::TextButton::textColourOffId);

    if (!button.isEnabled())
        colour = palette::kHeading.withAlpha (0.6f);
    else if (button.getToggleState())
        colour = palette::kAccent;

    // Leaves before the text is drawn, so the button text of the two scale buttons never appears
    // on them.
    if (button.getComponentID() == kSmallerButtonID || button.getComponentID() == kBiggerButtonID)
    {
        drawZoomGlyph (g, button, colour, button.getComponentID() == kBiggerButtonID);
        return;
    }

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred,
                false);
}

void VelmoraLookAndFeel::drawZoomGlyph (juce::Graphics& g, juce::TextButton& button,
                                        juce::Colour colour, bool plus)
{
    // One stroke for "-", two for "+", of one length and weight, both in proportion
    // to the button so the glyph keeps its size relative to the panel at every scale.
    // The strokes sit on whole pixels (the buttons are not transformed), so they stay
    // crisp when small; length and weight share their parity so "+" is symmetric.
    const auto bounds = button.getLocalBounds();
    // For a button 24 high the thickness is round(2.04) = 2 and the length is 2 + 2 * round(4.04)
    // = 10. The inner minimum of 1 keeps the stroke at least 2 longer than it is thick, so a tiny
    // button still shows a "-" and not a dot.
    const int thickness = juce::jmax (1, juce::roundToInt (0.085f * (float) bounds.getHeight()));
    const int length =
        thickness +
        2 * juce::jmax (1, juce::roundToInt (
                               (0.42f * (float) bounds.getHeight() - (float) thickness) * 0.5f));
    // Integer halving puts an odd leftover pixel on the right: width 25 and length 10 give x = 7,
    // with 8 pixels free after the stroke.
    const int x = bounds.getX() + (bounds.getWidth() - length) / 2;
    const int y = bounds.getY() + (bounds.getHeight() - thickness) / 2;

    g.setColour (colour);
    g.fillRect (x, y, length, thickness);

    // The same rectangle turned upright about its centre. With a 24 by 24 button the horizontal
    // stroke starts at (7, 11) and this one at (11, 7), measuring 2 by 10. The difference of
    // length and thickness is even, so both halvings are exact.
    if (plus)
        g.fillRect (x + (length - thickness) / 2, y - (length - thickness) / 2, thickness, length);
}

void VelmoraLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    constexpr float cornerSize = 6.0f;
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (palette::kPanelFill);
    g.fillRoundedRectangle (withNonNegativeSize (0.0f, 0.0f, w, h), cornerSize);
    g.setColour (palette::kControlBorder);
    g.drawRoundedRectangle (withNonNegativeSize (0.5f, 0.5f, w - 1.0f, h - 1.0f), cornerSize, 1.0f);
}

void VelmoraLookAndFeel::preparePopupMenuWindow (juce::Component& newWindow)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (newWindow);
    // No pointer to the watcher is kept: it belongs to the window's lifetime and does not use this
    // look-and-feel.
    PopupDismissRepaint::watch (newWindow);
}

juce::Font VelmoraLookAndFeel::getPopupMenuFont()
{
    return legible (velmoraFont (12.0f));
}

void VelmoraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int,
                                       int, int, juce::ComboBox& box)
{
    using namespace palette;

    constexpr float cornerSize = 5.0f;
    const auto w = (float) width;
    const auto h = (float) height;
    const auto r = withNonNegativeSize (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const bool enabled = box.isEnabled();

    g.setColour (enabled ? kControlFill : kPanelFill);
    g.fillRoundedRectangle (r, cornerSize);
    g.setColour (kControlBorder);
    g.drawRoundedRectangle (r, cornerSize, 1.0f);

    // The arrow is placed from the right edge and not from the button rectangle that JUCE passes
    // in. In a box 100 by 24 it spans x 82 to 90 and y 10.5 to 14.5.
    const float cx = w - 14.0f;
    const float cy = h * 0.5f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.0f, cy - 1.5f, cx + 4.0f, cy - 1.5f, cx, cy + 2.5f);
    g.setColour (enabled ? kHeading : kHeading.withAlpha (0.5f));
    g.fillPath (arrow);
}

juce::Font VelmoraLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return legible (velmoraFont (12.0f));
}

juce::Font VelmoraLookAndFeel::getLabelFont (juce::Label& label)
{
    // The parent has to be tested as well as the font, because the text parts of sliders and combo
    // boxes carry a font from JUCE that need not equal the fresh label's.
    if (isTextPartOfFrameworkControl (label) || label.getFont() == fontOfAFreshLabel())
        return legible (velmoraFont (11.0f));

    // Raises a copy for drawing; the label keeps the font it was given, so its own height returns
    // once the minimum drops.
    return legible (label.getFont());
}

// Paints from the outside in: the full track, the accent arc up to the value, the round body, then
// the pointer on top. All radii derive from the smaller side of the area. In a 48 by 48 area the
// radius is 20, the arc runs at 18.5, the body has radius 12 and the pointer is 8 long.
void VelmoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    using namespace palette;

    const auto bounds = withNonNegativeSize ((float) x + 4.0f, (float) y + 4.0f,
                                             (float) width - 8.0f, (float) height - 8.0f);
    const float radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 0.5f;
    const float cx = bounds.getCentreX();
    const float cy = bounds.getCentreY();
    // Half of the 2.5-wide stroke lies outside the arc's path, so the inset of 1.5 keeps it within
    // the radius.
    const float arcRadius = radius - 1.5f;
    const juce::PathStrokeType arcStroke (2.5f, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle,
                         true);
    g.setColour (kKnobTrack);
    g.strokePath (track, arcStroke);

    // Linear between the two end angles: from -2 to 2 radians, a position of 0.25 gives -1.
    const float valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // Close to the start the arc would be shorter than its own rounded ends and show as a dot, so
    // it is left out. A disabled knob shows no arc, but its pointer still tells the value.
    if (slider.isEnabled() && sliderPos > 0.001f)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, valueAngle,
                                true);
        g.setColour (kAccent);
        g.strokePath (valueArc, arcStroke);
    }

    const float bodyRadius = radius - 8.0f;

    // True once the smaller side of the area exceeds 24; below that the knob is drawn without a
    // body.
    if (bodyRadius > 0.0f)
    {
        const juce::Rectangle<float> body (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius,
                                           2.0f * bodyRadius);
        g.setGradientFill (juce::ColourGradient (kKnobBodyTop, cx, body.getY(), kKnobBodyBottom, cx,
                                                 body.getBottom(), false));
        g.fillEllipse (body);
        g.setColour (kKnobOutline);
        g.drawEllipse (body, 1.0f);
    }

    const float d = radius - 12.0f;
    g.setColour (kPointer);
    // Angles run clockwise from the top and y grows downwards, hence sine for x and minus cosine
    // for y: angle 0 points straight up, a quarter turn points right.
    g.drawLine (cx, cy, cx + d * std::sin (valueAngle), cy - d * std::cos (valueAngle), 2.0f);
}

// Only ever enlarges: with a minimum of 14, a 12-high font becomes 14 and a 15-high one stays. The
// other properties of the font are kept.
juce::Font VelmoraLookAndFeel::legible (juce::Font font) const
{
    return font.getHeight() < minimumFontHeight ? font.withHeight (minimumFontHeight) : font;
}

// The look-and-feel is looked up through the component's parents, so the answer can change when
// the component is added to the editor. Before that the cast may fail and the height comes back
// unraised, which is why a widget should ask while painting and not store the font from its
// constructor.
juce::Font VelmoraLookAndFeel::fontFor (const juce::Component& component, float height, bool bold)
{
    const auto font = velmoraFont (height, bold);

    if (const auto* lf = dynamic_cast<const VelmoraLookAndFeel*> (&component.getLookAndFeel()))
        return lf->legible (font);

    return font;
}
