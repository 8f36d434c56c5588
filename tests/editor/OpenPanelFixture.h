#pragma once

// A test fixture with the control panel open over a processor of its own, built at once
// in a data folder of the test's own (PanelFixture is the one that writes user presets
// first and opens on request).

#include "editor/VelmoraEditorContent.h"

#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace editortest
{
class OpenPanelFixture : public testing::Test
{
protected:
    // In this order: the processor reads the data folder when it is made, and the panel
    // goes before the processor it shows.
    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
    VelmoraEditorContent panel { processor };
};
} // namespace editortest
