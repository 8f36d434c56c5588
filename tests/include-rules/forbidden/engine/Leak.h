#pragma once

#include <cmath>
#include <juce_core/juce_core.h>
