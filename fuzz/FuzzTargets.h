#pragma once

#include <cstddef>
#include <cstdint>

// The fuzz targets' entry points, compiled once in the support library so the
// targets themselves need neither JUCE's headers nor its sources. Each runs
// one input through its check (tests/reliability/InputChecks.h) and aborts,
// printing the problem, when the check fails; a JUCE assertion raised while
// the input is processed aborts too.
namespace fuzzing
{
int runStateBlob (const std::uint8_t* data, std::size_t size);
int runStateXml (const std::uint8_t* data, std::size_t size);
int runUserPresetFile (const std::uint8_t* data, std::size_t size);
int runFavoritesFile (const std::uint8_t* data, std::size_t size);

// Writes the state and preset seeds into the corpus folder; returns 0 when every
// state seed restores with the items its name lists (reliability/SeedItems.h).
int writeSeeds (const char* corpusFolder);
} // namespace fuzzing
