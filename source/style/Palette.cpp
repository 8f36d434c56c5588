/*
 * Holds the values behind the palette's extern names, with colours written as alpha, red, green,
 * blue. They are globals of this translation unit, so a global in another one cannot count on them
 * being initialised before it.
 */
#include "style/Palette.h"

// Defined in one translation unit, in this order, so that the copies of the accent
// are initialised after the accent itself.
namespace palette
{
const juce::Colour kBackground { 0xff1f1f25 };
const juce::Colour kPanelFill { 0xff26262c };
const juce::Colour kPanelBorder { 0xff33333d };
const juce::Colour kHeading { 0xff8e8e98 };
const juce::Colour kTitleText { 0xffececf0 };
const juce::Colour kLabelText { 0xffb8b8c0 };
const juce::Colour kValueText { 0xffd8d8de };
const juce::Colour kAccent { 0xffe8a33d };
// A copy of the accent, so it follows when the accent's value is edited.
const juce::Colour kCarrierFill { kAccent };
const juce::Colour kModulatorFill { 0xff4e6e8c };
const juce::Colour kSelectedRing { kAccent };
const juce::Colour kArrowColour { 0xff6e6e78 };
const juce::Colour kKnobTrack { 0xff3a3a44 };
const juce::Colour kKnobBodyTop { 0xff30303a };
const juce::Colour kKnobBodyBottom { 0xff232329 };
const juce::Colour kKnobOutline { 0xff43434e };
const juce::Colour kPointer { 0xffe8e8ec };
const juce::Colour kControlFill { 0xff2a2a31 };
const juce::Colour kControlBorder { 0xff3f3f49 };
const juce::Colour kControlFillHover { 0xff32323c };
const juce::Colour kControlFillDown { 0xff232329 };
const juce::Colour kOutBoxFill { 0xff2e2e36 };
const juce::Colour kOutBoxBorder { 0xff3f3f49 };
const juce::Colour kWhiteKey { 0xffe6e6ea };
const juce::Colour kWhiteKeyEdge { 0xffb9b9c2 };
const juce::Colour kBlackKey { 0xff17171d };
const juce::Colour kBlackKeyTop { 0xff2c2c36 };

// These two repeat the accent's e8a33d and have to be edited along with it. Alpha 0x26 is 38 of
// 255, about 15 percent; 0x40 is about 25 percent.
const juce::Colour kAccentWash { 0x26e8a33d };
const juce::Colour kAccentTint { 0x40e8a33d };

const juce::String kStarFilled = juce::String::charToString (juce::juce_wchar (0x2605));
const juce::String kStarOutline = juce::String::charToString (juce::juce_wchar (0x2606));
} // namespace palette
