// Pictures of the editor with the preset browser open, at scales 0.6, 1.0 and
// 1.6, written as PNG files into the test output folder for a person to look at.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>

TEST (PresetBrowserScreenshot, OpenOverThePanelAtThreeScales)
{
    TempDataFolder dataFolder;
    editortest::writeUserPreset (dataFolder.presetsFolder(), "My Bell");
    FmSynthAudioProcessor processor;
    processor.toggleFavorite (50);
    std::unique_ptr<juce::AudioProcessorEditor> base (processor.createEditor());
    auto* editor = dynamic_cast<FmSynthAudioProcessorEditor*> (base.get());
    ASSERT_NE (editor, nullptr);

    auto& content = editor->getContent();
    content.loadPreset (48); // FM Bell
    content.togglePresetBrowser();
    auto& browser = content.getPresetBrowser();
    browser.setCategory ("All");
    browser.setSearchText ("bell");
    ASSERT_TRUE (browser.isVisible());

    for (const auto& [scale, name] :
         { std::pair { 0.6f, "velmora-browser-0.6" }, std::pair { 1.0f, "velmora-browser-1.0" },
           std::pair { 1.6f, "velmora-browser-1.6" } })
    {
        const auto size = FmSynthAudioProcessorEditor::sizeForScale (scale);
        editor->setSize (size.x, size.y);
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());

        // The current preset's name in the list is drawn in the accent colour: its
        // row (the cursor's) lies in view and holds accent-coloured strokes.
        const auto& list = browser.getList();
        const int row = list.rowOf (48);
        ASSERT_GE (row, 0);
        const auto rowArea =
            juce::Rectangle<int> (PresetBrowser::kX + list.getX() + PresetBrowserList::kStarWidth,
                                  PresetBrowser::kY + list.getY() +
                                      row * PresetBrowserList::kRowHeight,
                                  200, PresetBrowserList::kRowHeight)
                .toFloat()
                .transformedBy (juce::AffineTransform::scale (scale))
                .toNearestInt();
        int accent = 0;

        for (int y = rowArea.getY(); y < rowArea.getBottom(); ++y)
            for (int x = rowArea.getX(); x < rowArea.getRight(); ++x)
                accent +=
                    widgettest::channelDistance (image.getPixelAt (x, y), palette::kAccent) < 60
                        ? 1
                        : 0;

        EXPECT_GT (accent, 10) << name;
        widgettest::savePng (image, name);
    }
}
