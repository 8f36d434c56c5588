// tools/start.sh without a display: it builds the instrument and the offline
// renderer, and the render command its message suggests works as printed.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
const juce::File kSourceDir (VELMORA_SOURCE_DIR);
} // namespace

TEST (StartScript, NoDisplayMessageSuggestsACommandThatRuns)
{
    // The script builds build/release; run it only from that build, where the
    // build it does is a no-op after this test program was built.
    const juce::File render (VELMORA_RENDER_EXECUTABLE);
    if (render != kSourceDir.getChildFile ("build/release/tools/render/velmora-render"))
        GTEST_SKIP() << "start.sh builds build/release; this test program lives elsewhere";

    juce::ChildProcess script;
    ASSERT_TRUE (script.start (
        juce::StringArray { "/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "bash",
                            kSourceDir.getChildFile ("tools/start.sh").getFullPathName() }));
    const auto output = script.readAllProcessOutput();
    ASSERT_TRUE (script.waitForProcessToFinish (300000));
    EXPECT_EQ (script.getExitCode(), 2u) << output;
    ASSERT_TRUE (output.contains ("needs a display")) << output;

    // The suggested command is the indented line naming velmora-render.
    juce::StringArray lines;
    lines.addLines (output);
    juce::String command;

    for (const auto& line : lines)
        if (line.startsWith ("  ") && line.contains ("velmora-render"))
            command = line.trim();

    ASSERT_TRUE (command.isNotEmpty()) << output;

    const auto folder = juce::File::createTempFile ("velmora-start-message");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    juce::ChildProcess run;
    ASSERT_TRUE (run.start (juce::StringArray { "/bin/sh", "-c",
                                                "cd '" + folder.getFullPathName() + "' && HOME='" +
                                                    folder.getFullPathName() + "' " + command }));
    const auto runOutput = run.readAllProcessOutput();
    ASSERT_TRUE (run.waitForProcessToFinish (120000));
    EXPECT_EQ (run.getExitCode(), 0u) << command << "\n" << runOutput;

    const auto wav = folder.getChildFile ("warm-pad.wav");
    EXPECT_TRUE (wav.existsAsFile()) << command;
    EXPECT_GT (wav.getSize(), 10000) << command;
    folder.deleteRecursively();
}
