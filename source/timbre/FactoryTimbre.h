#pragma once

#include "timbre/TimbreFeatures.h"
#include "timbre/TimbreSpace.h"

#include <array>

// The factory bank's features, measured by velmora-render --timbre-table from
// the bank's own renders and compiled in (FactoryTimbreTable.cpp, generated).
namespace timbre
{
inline constexpr int kNumFactoryTimbres = 128;

extern const std::array<Features, kNumFactoryTimbres> kFactoryTimbre;

// Names the table's contents (a hash of its text): cached measurements of
// user presets made against another table are measured again.
extern const char* const kFactoryTimbreKey;

// The distances every ranking uses: scaled by the spreads of the factory table.
const TimbreSpace& factoryTimbreSpace();

// The factory presets as candidates of a ranking (indexes 0..127).
std::vector<Candidate> factoryCandidates();
} // namespace timbre
