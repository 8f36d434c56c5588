// Pictures of the whole editor with a preset loaded, at scales 0.6, 1.0 and 1.6,
// written as PNG files into the test output folder for a person to look at. The
// 1.0 picture is the README's picture of the instrument (docs/velmora-synth.png).

#include "editor/FmSynthAudioProcessorEditor.h"

#include "EditorTestSupport.h"
#include "style/Palette.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <cmath>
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

// How far the area leans towards the amber accent: the mean of red minus blue
// (the panel's greys and dark blues have red at most a little above blue).
float warmth (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            sum += juce::jmax (0, c.getRed() - c.getBlue());
        }

    return (float) (sum / juce::jmax (1, area.getWidth() * area.getHeight()));
}

// A point of the panel (1024 x 1146 coordinates) in a picture at the given scale.
juce::Point<int> inPicture (float scale, float x, float y)
{
    return { (int) (x * scale), (int) (y * scale) };
}

// The brightness of the picture where a rotary knob's pointer would reach at the
// given proportion of its travel: the knob's rotary area is its top, above the
// 18-high value box.
float brightnessOnPointer (const juce::Image& image, float scale, const juce::Slider& knob,
                           double proportion, float distance)
{
    const auto rotary = knob.getRotaryParameters();
    const auto angle = rotary.startAngleRadians +
                       (float) proportion * (rotary.endAngleRadians - rotary.startAngleRadians);
    const auto area = knob.getBounds().toFloat().withTrimmedBottom (18.0f);
    const auto p = inPicture (scale, area.getCentreX() + distance * std::sin (angle),
                              area.getCentreY() - distance * std::cos (angle));
    return image.getPixelAt (p.x, p.y).getPerceivedBrightness();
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

        // The key parts show: operator 1's button lit with the accent border, the
        // others plain; the bend wheel's thumb in the middle, the mod wheel's at the
        // bottom; the master knob's pointer at its value, the body dark opposite it.
        const auto& content = editor->getContent();
        const auto at = [&] (float x, float y) { return inPicture (shot.scale, x, y); };
        const auto inScale = [&] (juce::Rectangle<float> r)
        { return r.transformedBy (juce::AffineTransform::scale (shot.scale)).toNearestInt(); };
        const auto op1 = inScale ({ 20.0f, 150.0f, 64.0f, 30.0f });
        const auto op2 = inScale ({ 92.0f, 150.0f, 64.0f, 30.0f });
        EXPECT_GT (warmth (image, op1), warmth (image, op2) + 20.0f) << shot.name;

        const auto bendThumb = at (18.0f + 10.0f, 1010.0f + 52.0f);
        const auto bendAbove = at (18.0f + 10.0f, 1010.0f + 30.0f);
        const auto modThumb = at (58.0f + 10.0f, 1010.0f + 98.0f);
        EXPECT_LT (widgettest::channelDistance (image.getPixelAt (bendThumb.x, bendThumb.y),
                                                palette::kAccent),
                   40)
            << shot.name;
        EXPECT_GT (widgettest::channelDistance (image.getPixelAt (bendAbove.x, bendAbove.y),
                                                palette::kAccent),
                   60)
            << shot.name;
        EXPECT_LT (widgettest::channelDistance (image.getPixelAt (modThumb.x, modThumb.y),
                                                palette::kAccent),
                   40)
            << shot.name;

        auto* master = dynamic_cast<juce::Slider*> (content.findChildWithID ("master"));
        ASSERT_NE (master, nullptr);
        const auto proportion = master->valueToProportionOfLength (master->getValue());
        EXPECT_GT (brightnessOnPointer (image, shot.scale, *master, proportion, 7.0f), 0.5f)
            << shot.name;
        EXPECT_LT (brightnessOnPointer (image, shot.scale, *master, proportion + 0.5, 7.0f), 0.3f)
            << shot.name;

        widgettest::savePng (image, shot.name);
    }
}
