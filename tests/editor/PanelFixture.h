#pragma once

// A test fixture with the control panel over a new processor, in a data folder of the
// test's own into which named user presets can be written before the panel opens (the
// library reads the folder when the processor is made).

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace editortest
{
class PanelFixture : public testing::Test
{
protected:
    // Builds the processor and the panel, after writing the named user presets.
    void open (std::initializer_list<const char*> userPresets = {})
    {
        for (auto* name : userPresets)
            writeUserPreset (dataFolder.presetsFolder(), name);

        processor = std::make_unique<FmSynthAudioProcessor>();
        panel = std::make_unique<VelmoraEditorContent> (*processor);
    }

    // Declared in this order so that the panel goes before its processor, and both before
    // the data folder they use.
    TempDataFolder dataFolder;
    std::unique_ptr<FmSynthAudioProcessor> processor;
    std::unique_ptr<VelmoraEditorContent> panel;
};
} // namespace editortest
