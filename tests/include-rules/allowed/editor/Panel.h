#pragma once

#include "plugin/PluginProcessor.h"
#include "widgets/VelmoraKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>
