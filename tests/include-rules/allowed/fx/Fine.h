#pragma once

#include "engine/Voice.h"
#include "fx/Delay.h"

#include <vector>
