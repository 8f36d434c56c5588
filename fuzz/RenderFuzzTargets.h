#pragma once

#include <cstddef>
#include <cstdint>

// The renderer's fuzz targets' entry points, compiled once in their support
// library against the renderer's code. Each runs one input through its check
// (tests/render/RenderInputChecks.h) and aborts, printing the problem, when
// the check fails; a JUCE assertion raised meanwhile aborts too.
namespace fuzzing
{
int runRenderMidiFile (const std::uint8_t* data, std::size_t size);
int runRenderPresetFile (const std::uint8_t* data, std::size_t size);
} // namespace fuzzing
