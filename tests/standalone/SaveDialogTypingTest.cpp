// The Save dialog as a musician uses it, through the real window: click "Save",
// type the name at once (the key strokes go through X to whatever has the focus)
// and press Return. An empty name keeps the dialog open instead of closing it
// with nothing saved.

#include "StandaloneUnderX.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kSaveX = 798; // the preset bar's Save button, in panel coordinates
constexpr int kSaveY = 47;

// Only the preset files: the browser writes a hidden timbre cache beside each saved
// preset in the background, and it may land at any moment during the test.
int countPresetFiles (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*.velmora").size();
}
} // namespace

TEST (SaveDialogTyping, TheNameFieldTakesTheTypingAtOnce)
{
    if (const auto missing = StandaloneUnderX::whatIsMissing(); missing.isNotEmpty())
        GTEST_SKIP() << missing;

    StandaloneUnderX session;
    ASSERT_TRUE (session.start());

    // Run one after the other on the same window; after a save the dialog offers
    // the saved name, selected, so typing replaces it.
    const struct
    {
        const char* what;
        const char* typed;     // nullptr: the offered name is deleted with BackSpace
        const char* savedFile; // nullptr: nothing is saved and the dialog stays open
    } cases[] = {
        { "a name typed straight after the click", "My Pad", "My Pad.velmora" },
        { "typing over the offered name", "Warm Keys", "Warm Keys.velmora" },
        { "Return with the field emptied", nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto filesBefore = countPresetFiles (session.getUserPresetsFolder());
        session.clickPanel (kSaveX, kSaveY);
        ASSERT_TRUE (session.waitForWindow ("^Save Preset$", true)) << c.what << ": no dialog";
        ASSERT_TRUE (session.waitForFocus ("^Save Preset$"))
            << c.what << ": the dialog has no focus";

        if (c.typed != nullptr)
            session.type (c.typed);
        else
            session.key ("BackSpace");

        session.key ("Return");

        if (c.savedFile != nullptr)
        {
            EXPECT_TRUE (session.waitForWindow ("^Save Preset$", false)) << c.what;
            const auto file = session.getUserPresetsFolder().getChildFile (c.savedFile);
            for (int i = 0; i < 20 && !file.existsAsFile(); ++i)
                juce::Thread::sleep (100);
            EXPECT_TRUE (file.existsAsFile()) << c.what << ": " << file.getFullPathName();
        }
        else
        {
            juce::Thread::sleep (700);
            EXPECT_TRUE (session.findWindow ("^Save Preset$").isNotEmpty())
                << c.what << ": the dialog must stay open and say why";
            EXPECT_EQ (countPresetFiles (session.getUserPresetsFolder()), filesBefore) << c.what;

            session.key ("Escape");
            EXPECT_TRUE (session.waitForWindow ("^Save Preset$", false)) << c.what;
        }
    }
}
