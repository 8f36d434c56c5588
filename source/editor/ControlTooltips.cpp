/*
 * Builds a control's tooltip from its help text in the control tables and from the choices or
 * range of its parameter. tooltipFor() starts with describe(), falls back to a name when there is
 * no text, then adds the values and a note on what they mean. Operator IDs are reduced to their
 * suffix first, so one table row or note serves the same control of every operator.
 */
#include "editor/ControlTooltips.h"

#include "editor/ControlTable.h"
#include "engine/ParameterTable.h"

namespace
{
// What a range means where the parameter's own text has no unit.
struct RangeNote
{
    const char* key; // a parameter ID, or "op_" + suffix for every operator's control
    const char* note;
};

constexpr RangeNote kRangeNotes[] = {
    { "op_coarse", "times the note's frequency" },
    { "filter_reso", "the filter's Q; 0.71 is flat" },
    { "macro_brightness", "0.5 = neutral" },
    { "macro_movement", "0.5 = neutral" },
    { "macro_body", "0.5 = neutral" },
    { "macro_space", "0.5 = neutral" },
};

// "op3_level" -> "level"; "" for IDs that are not an operator's.
juce::String operatorSuffix (const juce::String& parameterID)
{
    // Expects one digit and at least one character after the underscore: "op3_level" passes,
    // "op3_" and "op12_level" don't.
    if (parameterID.startsWith ("op") && parameterID.length() > 4 &&
        juce::CharacterFunctions::isDigit (parameterID[2]) && parameterID[3] == '_')
        return parameterID.substring (4);

    return {};
}

const char* tableTooltip (const juce::String& parameterID)
{
    if (const auto suffix = operatorSuffix (parameterID); suffix.isNotEmpty())
    {
        for (const auto& row : controltable::kOperatorPage)
            if (suffix == row.suffix)
                return row.tooltip;

        // An operator ID with an unknown suffix ends here; the other tables are not searched for
        // it.
        return nullptr;
    }

    for (const auto* row : { &controltable::kMaster, &controltable::kAlgorithm })
        if (parameterID == row->parameterId)
            return row->tooltip;

    for (const auto& row : controltable::kSectionControls)
        if (parameterID == row.parameterId)
            return row.tooltip;

    return nullptr;
}

const char* rangeNote (const juce::String& parameterID)
{
    const auto suffix = operatorSuffix (parameterID);
    // "op3_coarse" becomes "op_coarse", the form used in the note table; other IDs are looked up
    // unchanged.
    const auto key = suffix.isNotEmpty() ? "op_" + suffix : parameterID;

    for (const auto& n : kRangeNotes)
        if (key == n.key)
            return n.note;

    return nullptr;
}

// 0.25, 16, 0.001, 20000: no trailing zeros.
juce::String number (float v)
{
    auto text = juce::String (v, 3);

    // Zeros go before the point: "0.250" becomes "0.25", and "20000.000" becomes "20000." and then
    // "20000". Without the check for a point, the zeros of a whole number would be trimmed too.
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}
} // namespace

namespace controltooltips
{
juce::String describe (const juce::String& parameterID)
{
    const auto* text = tableTooltip (parameterID);
    // A missing text becomes an empty string, which tooltipFor() takes as its cue to fall back.
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}

// The parameter may be null; the range then comes from the table row's plain start and end instead
// of the parameter's text at normalised 0 and 1.
juce::String tooltipFor (const juce::String& parameterID,
                         const juce::RangedAudioParameter* parameter)
{
    const auto* row = params::findParameterRow (parameterID.toRawUTF8());
    auto text = describe (parameterID);

    // The row's name comes next, and the bare ID is the last resort.
    if (text.isEmpty())
        text = row != nullptr ? juce::String (row->name) : parameterID;

    if (row == nullptr)
        return text;

    // Choices are listed by name and return early, so they get neither a range nor a note.
    if (row->type == params::ValueType::choice)
    {
        juce::StringArray choices;
        for (int i = 0; i < row->numChoices; ++i)
            choices.add (row->choices[i]);
        return text + "\nChoices: " + choices.joinIntoString (", ");
    }

    // The ends in the parameter's own text form, as the knob shows its value.
    if (parameter != nullptr)
        text << "\nRange: " << parameter->getText (0.0f, 32) << " to "
             << parameter->getText (1.0f, 32);
    else
        text << "\nRange: " << number (row->start) << " to " << number (row->end);

    // The note follows the range on the same line, as in "(0.5 = neutral)" for a macro.
    if (const auto* note = rangeNote (parameterID))
        text << " (" << note << ")";

    return text;
}
} // namespace controltooltips
