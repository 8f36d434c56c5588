// Pictures of the whole editor with a preset loaded, at scales 0.6, 1.0 and 1.6,
// written as PNG files into the test output folder for a person to look at. The
// 1.0 picture is the README's picture of the instrument (docs/velmora-synth.png).

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>

namespace
{
// Pixels close to the amber accent: the title is drawn in it.
int countAccentPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (widgettest::channelDistance (image.getPixelAt (x, y), palette::kAccent) < 40)
                ++count;

    return count;
}
} // namespace

TEST (EditorScreenshot, WholeEditorWithAPresetAtThreeScales)
{
    TempDataFolder dataFolder;
    FmSynthAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> base (processor.createEditor());
    auto* editor = dynamic_cast<FmSynthAudioProcessorEditor*> (base.get());
    ASSERT_NE (editor, nullptr);

    // Glass Keys: a stacked algorithm, so the diagram shows modulators and carriers.
    editor->getContent().loadPreset (16);
    editor->getContent().timerCallback();

    struct Shot
    {
        float scale;
        int width;
        int height;
        const char* name;
    };

    const Shot shots[] = {
        { 1.0f, 1024, 1146, "velmora-editor-1.0" },
        { 0.6f, 614, 688, "velmora-editor-0.6" },
        { 1.6f, 1638, 1834, "velmora-editor-1.6" },
    };

    for (const auto& shot : shots)
    {
        const auto size = FmSynthAudioProcessorEditor::sizeForScale (shot.scale);
        editor->setSize (size.x, size.y);
        ASSERT_EQ (editor->getWidth(), shot.width) << shot.name;
        ASSERT_EQ (editor->getHeight(), shot.height) << shot.name;

        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        ASSERT_EQ (image.getWidth(), shot.width);
        ASSERT_EQ (image.getHeight(), shot.height);

        // Text renders: the 44-high title "VELMORA SYNTH" fills part of its box with
        // accent-coloured strokes (no fonts would leave the box dark).
        const auto title = juce::Rectangle<float> (520.0f, 596.0f, 464.0f, 72.0f)
                               .transformedBy (juce::AffineTransform::scale (shot.scale))
                               .toNearestInt();
        const int accent = countAccentPixels (image, title);
        EXPECT_GT (accent, title.getWidth() * title.getHeight() / 40) << shot.name;

        widgettest::savePng (image, shot.name);
    }
}
