#pragma once

#include "timbre/Fft.h"

// The renderer's measurements share the timbre measurement's transform.
namespace render
{
using timbre::Fft;
using timbre::hannWindow;
} // namespace render
