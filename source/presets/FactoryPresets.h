#pragma once

#include <array>

// The factory preset bank: 128 constant sounds compiled into the program. A
// preset lists only the parameters it changes; recall first returns every
// parameter to its default and then applies the list in order.
namespace presets
{
// One parameter setting: a parameter ID and its plain value in the parameter's
// own units (seconds, hertz, semitones, a level, or a choice index).
struct ParamOverride
{
    const char* paramId;
    float value;
};

// One factory sound: its display name, its category, and its overrides as a
// start pointer and a count into a constant list.
struct FactoryPreset
{
    const char* name;
    const char* category;
    const ParamOverride* overrides;
    int numOverrides;
};

// A preset's overrides as a range, so they can be walked with a range-for.
struct OverrideRange
{
    const ParamOverride* first;
    int count;

    const ParamOverride* begin() const { return first; }
    const ParamOverride* end() const { return first + count; }
    int size() const { return count; }
};

inline OverrideRange getOverrides (const FactoryPreset& preset)
{
    return { preset.overrides, preset.numOverrides };
}

inline constexpr int kNumFactoryPresets = 128;

// Position = factory preset index. Indexes 0-63 are bank version 1, 64-127
// bank version 2; both halves hold the categories in the same order.
extern const std::array<FactoryPreset, kNumFactoryPresets> kFactoryPresets;
} // namespace presets
