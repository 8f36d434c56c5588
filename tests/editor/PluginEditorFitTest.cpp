// A plug-in's editor opens at the largest scale whose window, with room for the
// host's title bar and menu, fits the screen it opens on; the stored scale stays
// the musician's. These tests need a display: PluginEditorFitUnderXvfb runs them on
// a private 1920 x 1080 screen.

#include "editor/FmSynthAudioProcessorEditor.h"

#include "XvfbServer.h"
#include "plugin/PluginProcessor.h"
#include "support/HeadlessDisplay.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
bool hasDisplay()
{
    return headless::hasRealDisplay();
}
} // namespace

TEST (PluginEditorFit, OpensAtTheLargestScaleThatFitsTheScreenAndKeepsTheStoredOne)
{
    if (!hasDisplay())
        GTEST_SKIP() << "needs a display; PluginEditorFitUnderXvfb runs this on Xvfb";

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;
    const auto room = FmSynthAudioProcessorEditor::hostDecoration();

    for (const float stored : { 1.0f, 1.6f, 0.7f })
    {
        TempDataFolder folder;
        FmSynthAudioProcessor processor; // not the standalone: a plug-in in a host
        processor.setEditorScale (stored);
        FmSynthAudioProcessorEditor editor (processor);

        const auto what = "stored " + juce::String (stored) + " on " + area.toString();
        EXPECT_LE (editor.getWidth() + room.getLeftAndRight(), area.getWidth()) << what;
        EXPECT_LE (editor.getHeight() + room.getTopAndBottom(), area.getHeight()) << what;

        const auto fitting = FmSynthAudioProcessorEditor::fittingScale (stored, area, room);
        EXPECT_NEAR (editor.getCurrentScale(), fitting, 0.002f)
            << what << ": the largest that fits";
        EXPECT_NEAR (processor.getEditorScale(), stored, 0.001f)
            << what << ": the stored scale stays";
    }
}

TEST (PluginEditorFitUnderXvfb, FitsA1920x1080Screen)
{
    if (hasDisplay())
        GTEST_SKIP() << "a display is present, so PluginEditorFit ran directly";

    if (!XvfbServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";

    XvfbServer server ("1920x1080x24");
    ASSERT_TRUE (server.start());

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess tests;
    ASSERT_TRUE (tests.start (juce::StringArray { "/usr/bin/env", "DISPLAY=" + server.display(),
                                                  self.getFullPathName(),
                                                  "--gtest_filter=PluginEditorFit.*" }));

    const auto output = tests.readAllProcessOutput();
    tests.waitForProcessToFinish (60000);

    EXPECT_EQ (tests.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    EXPECT_FALSE (output.contains ("JUCE Assertion failure")) << output;
}
