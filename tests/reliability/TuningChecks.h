#pragma once

// The checks run on an arbitrary Scala input by the tuning fuzz target and by
// the replay of its corpus: the bytes up to the first NUL are a scale, the
// bytes after it (if any) a keyboard map. Framework-free, like the parser.
#include "engine/Tuning.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reliability
{
// "" when the parser behaved: a refused file left its output alone and said
// why; an accepted pair gave a usable table. Otherwise what went wrong.
inline std::string checkTuningInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view all (reinterpret_cast<const char*> (data), size);
    const auto nul = all.find ('\0');
    const auto scaleText = all.substr (0, nul);
    const bool hasMap = nul != std::string_view::npos;
    const auto mapText = hasMap ? all.substr (nul + 1) : std::string_view();

    tuning::Scale scale;
    scale.description = "untouched";
    const auto scaleFault = tuning::parseScale (scaleText, scale);

    if (!scaleFault.empty())
    {
        if (scale.description != "untouched" || !scale.cents.empty())
            return "a refused scale changed the output";
        return {};
    }

    if (scale.cents.empty() || (int) scale.cents.size() > tuning::kMaxScaleNotes)
        return "an accepted scale has " + std::to_string (scale.cents.size()) + " notes";
    for (double c : scale.cents)
        if (!std::isfinite (c))
            return "an accepted scale has a pitch that is not finite";
    if (!(scale.cents.back() > 0.0))
        return "an accepted scale's period is not above the unison";

    auto map = tuning::defaultKeyboardMap();
    if (hasMap)
    {
        auto refused = map;
        refused.referenceHz = 123.0;
        if (!tuning::parseKeyboardMap (mapText, refused).empty())
            return refused.referenceHz == 123.0 ? "" : "a refused map changed the output";
        map = refused;
        if (map.first < 0 || map.last > 127 || map.first > map.last || map.size < 0 ||
            (int) map.mapping.size() > map.size || !(map.referenceHz >= 1.0) ||
            !(map.referenceHz <= 20000.0))
            return "an accepted map holds values outside its ranges";
    }

    tuning::Table table;
    if (!tuning::buildTable (scale, map, table).empty())
        return {};

    for (int key = 0; key < tuning::kNumKeys; ++key)
    {
        const float hz = table.frequency[(std::size_t) key];
        if (table.mapped[(std::size_t) key] &&
            !(std::isfinite (hz) && hz >= 1.0f && hz <= 100000.0f))
            return "key " + std::to_string (key) + " sounds at " + std::to_string (hz) + " Hz";
    }
    return {};
}
} // namespace reliability
