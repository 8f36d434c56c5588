// A closed pop-up menu leaves nothing behind: the window under it is asked to
// repaint the area the menu covered, whether the menu was hidden or deleted.
// Needs a display: PopupDismissRepaintUnderXvfb runs it on a private one.

#include "style/VelmoraLookAndFeel.h"

#include "editor/X11ErrorTolerance.h"
#include "editor/XvfbServer.h"
#include "support/HeadlessDisplay.h"
#include "widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own message pump for one message (juce_Messaging_linux.cpp), which
// its headers do not declare.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Delivers queued messages and X events for about ms milliseconds.
void pump (int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace

TEST (PopupDismissRepaint, TheWindowUnderAClosedMenuRepaintsWhereTheMenuWas)
{
    if (!headless::hasRealDisplay())
        GTEST_SKIP() << "needs a display; PopupDismissRepaintUnderXvfb runs this on Xvfb";

    ASSERT_TRUE (editortest::tolerateX11Errors());
    VelmoraLookAndFeel lookAndFeel;
    juce::Component under;
    under.setBounds (100, 100, 600, 600);
    under.addToDesktop (0);
    under.setVisible (true);
    auto& counter = widgettest::RepaintCounter::installOn (under);

    for (const bool deleted : { false, true })
    {
        auto menu = std::make_unique<juce::Component>();
        menu->setBounds (260, 240, 150, 120);
        menu->addToDesktop (0);
        menu->setVisible (true);
        lookAndFeel.preparePopupMenuWindow (*menu);
        pump (100);

        const auto covered = under.getLocalArea (nullptr, menu->getScreenBounds());
        counter.count = 0;
        counter.area.clear();

        if (deleted)
            menu.reset();
        else
            menu->setVisible (false);

        pump (150);
        EXPECT_GT (counter.count, 0) << (deleted ? "deleted" : "hidden");
        EXPECT_TRUE (counter.area.containsRectangle (covered))
            << (deleted ? "deleted" : "hidden") << ": " << covered.toString();
    }

    under.setCachedComponentImage (nullptr);
}

TEST (PopupDismissRepaintUnderXvfb, RunsOnAPrivateDisplay)
{
    if (headless::hasRealDisplay())
        GTEST_SKIP() << "a display is present, so PopupDismissRepaint ran directly";

    if (!XvfbServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";

    XvfbServer server ("1280x1024x24");
    ASSERT_TRUE (server.start());

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess tests;
    ASSERT_TRUE (tests.start (juce::StringArray { "/usr/bin/env", "DISPLAY=" + server.display(),
                                                  self.getFullPathName(),
                                                  "--gtest_filter=PopupDismissRepaint.*" }));

    const auto output = tests.readAllProcessOutput();
    tests.waitForProcessToFinish (60000);

    EXPECT_EQ (tests.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    EXPECT_FALSE (output.contains ("JUCE Assertion failure")) << output;
}
