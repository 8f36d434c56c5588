#pragma once

#include "engine/Voice.h"
#include "plugin/PluginProcessor.h"
