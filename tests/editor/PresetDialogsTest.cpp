// The preset bar's dialogs: deleting, saving, the overwrite question and the failed
// save. Alert windows are desktop windows, which JUCE cannot build without a display,
// so these tests run where DISPLAY is set; PresetDialogsUnderXvfb runs them in a
// child process on a private X server when it is not.

#include "editor/VelmoraEditorContent.h"

#include "EditorTestSupport.h"
#include "PanelFixture.h"
#include "X11ErrorTolerance.h"
#include "XvfbServer.h"
#include "style/Palette.h"
#include "style/VelmoraLookAndFeel.h"
#include "support/HeadlessDisplay.h"
#include "support/TempDataFolder.h"
#include "widgets/WidgetTestSupport.h"

#include <memory>

using editortest::child;
using editortest::pumpMessages;
using editortest::setPlain;

namespace
{
// Both the fixture and the Xvfb test at the end ask this, with opposite results: with a display
// the dialog tests run directly, and without one they run in the child process.
bool hasDisplay()
{
    return headless::hasRealDisplay();
}

// fromUTF8 is needed because juce::String takes a plain char literal as ASCII. It joins "User" and
// the preset's name in the combo box texts below.
const juce::String kDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");

// The tests share one pattern: click() posts a button click, dialog() pumps messages so that the
// window opens, and press() answers it and pumps again so that the answer takes effect. Calling
// dialog() once more then gives the follow-up question, or null when nothing is open.
class PresetDialogs : public editortest::PanelFixture
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no alert window is built without a
        // display.
        if (!hasDisplay())
            GTEST_SKIP() << "needs a display; PresetDialogsUnderXvfb runs these on Xvfb";

        ASSERT_TRUE (editortest::tolerateX11Errors());
    }

    void TearDown() override
    {
        // Never leave a dialog behind for the next test.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            // Zero is the result of a dialog that was cancelled. The pump lets its callback run
            // before the loop looks for another dialog.
            modal->exitModalState (0);
            pumpMessages (20);
        }
    }

    // The dialog on top, after the click that opened it has been delivered.
    static juce::AlertWindow* dialog()
    {
        pumpMessages (20);
        // Null when no dialog is modal, which the tests use as the sign that everything has been
        // closed.
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static std::vector<juce::String> buttonTexts (juce::AlertWindow& window)
    {
        std::vector<juce::String> texts;
        for (auto* c : window.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (c))
                texts.push_back (b->getButtonText());
        return texts;
    }

    // Answers with the key the button is bound to, as a user at the keyboard would.
    static void press (juce::AlertWindow& window, int keyCode)
    {
        // Called through Component, where keyPressed is public. It is virtual, so the alert
        // window's own key handling still runs.
        static_cast<juce::Component&> (window).keyPressed (juce::KeyPress (keyCode));
        pumpMessages (60);
    }

    void click (const char* id) { child<juce::TextButton> (*panel, id)->triggerClick(); }

    juce::ComboBox& combo() { return *child<juce::ComboBox> (*panel, "presetCombo"); }
    juce::File presetFile (const char* name) const
    {
        // The name must be given as it stands on disk: a preset saved as "A/B" is looked up as
        // "A_B".
        return dataFolder.presetsFolder().getChildFile (juce::String (name) + ".velmora");
    }

    // Opens the save dialog, types name and confirms with Return.
    void saveAs (const juce::String& name)
    {
        click ("saveButton");
        auto* save = dialog();
        // A failed ASSERT leaves only saveAs, not the test that called it.
        ASSERT_NE (save, nullptr);
        save->getTextEditor ("name")->setText (name);
        // Afterwards another dialog may be open, the overwrite question or the warning about a
        // failed save. The caller fetches it with dialog().
        press (*save, juce::KeyPress::returnKey);
    }
};
} // namespace

//==============================================================================
TEST_F (PresetDialogs, DeleteAsksAndThenDeletesTheCurrentUserPreset)
{
    open ({ "Alpha" });
    // "Alpha" is the only user preset, so it has the first index after the 128 factory presets.
    panel->loadPreset (128);

    click ("deleteButton");
    auto* question = dialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question, panel->getOpenDialog());
    EXPECT_EQ (question->getName(), "Delete Preset?");
    EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    // JUCE joins the title and the message with a full stop, which gives the "?." in the text.
    EXPECT_EQ (question->getDescription(),
               "Delete Preset?. Delete the user preset \"Alpha\"? This can't be undone.");
    EXPECT_EQ (buttonTexts (*question), (std::vector<juce::String> { "Delete", "Cancel" }));

    // Escape answers Cancel, and Return below answers Delete.
    press (*question, juce::KeyPress::escapeKey);
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (presetFile ("Alpha").existsAsFile()) << "Cancel deletes nothing";
    EXPECT_EQ (processor->getCurrentPresetIndex(), 128);

    click ("deleteButton");
    // The first window has been dismissed, so its pointer must not be used for the second
    // question.
    question = dialog();
    ASSERT_NE (question, nullptr);
    press (*question, juce::KeyPress::returnKey);

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (presetFile ("Alpha").exists());
    // -1 means no current preset. The selection does not move on to a neighbour.
    EXPECT_EQ (processor->getCurrentPresetIndex(), -1);
    EXPECT_EQ (combo().getSelectedId(), 0) << "nothing is selected afterwards";
    EXPECT_EQ (combo().getNumItems(), 128) << "the user block is gone";
    EXPECT_FALSE (child<juce::TextButton> (*panel, "deleteButton")->isEnabled());
    auto* star = child<juce::TextButton> (*panel, "favoriteButton");
    EXPECT_FALSE (star->isEnabled());
    EXPECT_EQ (star->getButtonText(), juce::String::fromUTF8 ("\xe2\x98\x86"));
}

TEST_F (PresetDialogs, DeleteDoesNothingForFactoryPresets)
{
    open ({ "Alpha" });
    panel->loadPreset (3);

    // Called directly and not through the button, so this tests the method's own check whatever
    // state the button is in.
    panel->confirmDeleteCurrentPreset();
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetDialogs, SaveDialogOffersTheCurrentUserPresetsName)
{
    struct Case
    {
        int current;
        const char* initialName;
    };

    open ({ "Alpha" });

    // A user preset, a factory preset and no preset at all. Only the first has a name to offer,
    // since saving under it would overwrite the user's own file.
    for (const auto c : { Case { 128, "Alpha" }, Case { 7, "" }, Case { -1, "" } })
    {
        // Cleared in each round, because the last case loads nothing and would otherwise still
        // have factory preset 7 as the current one.
        processor->setCurrentPresetIndex (-1);
        if (c.current >= 0)
            panel->loadPreset (c.current);

        click ("saveButton");
        auto* save = dialog();
        ASSERT_NE (save, nullptr) << c.current;
        EXPECT_EQ (save->getName(), "Save Preset");
        EXPECT_EQ (save->getDescription(), "Save Preset. Name your preset:");
        EXPECT_EQ (save->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
        EXPECT_EQ (buttonTexts (*save), (std::vector<juce::String> { "Save", "Cancel" }));
        ASSERT_NE (save->getTextEditor ("name"), nullptr);
        EXPECT_EQ (save->getTextEditorContents ("name"), c.initialName) << c.current;
        // A password character of 0 means that the text is shown as typed.
        EXPECT_EQ ((int) save->getTextEditor ("name")->getPasswordCharacter(), 0);

        press (*save, juce::KeyPress::escapeKey);
        EXPECT_EQ (dialog(), nullptr);
    }
}

TEST_F (PresetDialogs, SavingUnderTheCurrentNameOverwritesWithoutAQuestion)
{
    open ({ "Alpha" });
    panel->loadPreset (128);
    // An edit that can be found again in the saved file, which proves that the file was really
    // written.
    setPlain (*processor, "op4_level", 0.25f);

    // The spaces around the name are dropped. If they counted, this would be a new preset and not
    // the one in use.
    saveAs ("  Alpha  ");

    EXPECT_EQ (dialog(), nullptr) << "no question for the preset in use";
    EXPECT_TRUE (presetFile ("Alpha").loadFileAsString().contains ("op4_level=0.25"));
    EXPECT_EQ (processor->getCurrentPresetIndex(), 128);
    // Item id 129 is index 128 plus one.
    EXPECT_EQ (combo().getSelectedId(), 129);
    EXPECT_FALSE (processor->isCurrentPresetModified());
}

TEST_F (PresetDialogs, SavingOverAnotherPresetsFileAsksFirst)
{
    open ({ "A_B" });
    panel->loadPreset (3);
    const auto original = presetFile ("A_B").loadFileAsString();

    // A slash can't be part of a file name and becomes an underscore, so "A/B" leads to the file
    // of "A_B". The question therefore has to compare files, not the names as typed.
    saveAs ("A/B");
    auto* question = dialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Overwrite Preset?");
    EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (question->getDescription(),
               "Overwrite Preset?. A preset called \"A_B\" already exists. Overwrite it?");
    EXPECT_EQ (buttonTexts (*question), (std::vector<juce::String> { "Overwrite", "Cancel" }));

    press (*question, juce::KeyPress::escapeKey);
    EXPECT_EQ (dialog(), nullptr);
    // Cancel leaves the file as it was, and preset 3 stays current.
    EXPECT_EQ (presetFile ("A_B").loadFileAsString(), original);
    EXPECT_EQ (processor->getCurrentPresetIndex(), 3);

    saveAs ("A/B");
    question = dialog();
    ASSERT_NE (question, nullptr);
    press (*question, juce::KeyPress::returnKey);

    EXPECT_EQ (dialog(), nullptr);
    // The file now holds the sound of factory preset 3.
    EXPECT_NE (presetFile ("A_B").loadFileAsString(), original);
    EXPECT_EQ (processor->getCurrentPresetIndex(), 128);
    // The name shown is the one on disk, not the "A/B" that was typed.
    EXPECT_EQ (combo().getText(), "User" + kDash + "A_B");
    EXPECT_TRUE (child<juce::TextButton> (*panel, "deleteButton")->isEnabled());
}

TEST_F (PresetDialogs, NewNameSavesAtOnceAndAnEmptyNameKeepsTheDialogOpen)
{
    open();
    panel->loadPreset (40);

    // An empty name keeps the dialog open and says why, for Return and for a click.
    for (const bool byClick : { false, true })
    {
        click ("saveButton");
        auto* save = dialog();
        ASSERT_NE (save, nullptr);
        save->getTextEditor ("name")->setText ("   ");

        if (byClick)
        {
            // The button is found by its label and clicked, so this round does not pass through
            // the window's key handling.
            for (auto* c : save->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (c);
                    b != nullptr && b->getButtonText() == "Save")
                    b->triggerClick();
            pumpMessages (60);
        }
        else
        {
            press (*save, juce::KeyPress::returnKey);
        }

        // The same window must still be open. A new dialog opened in its place would fail here.
        ASSERT_EQ (dialog(), save) << (byClick ? "Save clicked" : "Return");
        EXPECT_TRUE (save->getDescription().contains ("Type a name")) << save->getDescription();
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), save->getTextEditor ("name"))
            << "the field keeps the focus for the name";
        // Not even the preset folder may be created for an empty name.
        EXPECT_FALSE (dataFolder.presetsFolder().exists()) << "three spaces save nothing";
        EXPECT_EQ (processor->getCurrentPresetIndex(), 40);

        press (*save, juce::KeyPress::escapeKey);
        EXPECT_EQ (dialog(), nullptr);
    }

    // The dialogs before this were cancelled, so "Beta" is the first user preset and gets index
    // 128.
    saveAs ("Beta");
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (presetFile ("Beta").existsAsFile());
    EXPECT_EQ (processor->getCurrentPresetIndex(), 128);
    EXPECT_EQ (combo().getText(), "User" + kDash + "Beta");
}

TEST_F (PresetDialogs, FailedSaveShowsAWarningAndChangesNothing)
{
    open();
    panel->loadPreset (40);

    // A regular file where the preset folder belongs: creating the folder fails, root or not.
    dataFolder.presetsFolder().replaceWithText ("not a folder");

    saveAs ("Gamma");
    auto* warning = dialog();
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "Could Not Save Preset");
    EXPECT_EQ (warning->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (warning->getDescription(),
               "Could Not Save Preset. The preset could not be saved. Check the preset name and "
               "try again.");
    EXPECT_EQ (warning->getNumButtons(), 1);

    EXPECT_EQ (processor->getCurrentPresetIndex(), 40);
    // Preset 40 is still selected, as id 41, and the 128 items below show that no user preset was
    // added.
    EXPECT_EQ (combo().getSelectedId(), 41);
    EXPECT_EQ (combo().getNumItems(), 128);

    press (*warning, juce::KeyPress::returnKey);
    EXPECT_EQ (dialog(), nullptr);
}

TEST_F (PresetDialogs, ClosingThePanelTakesItsQuestionAlong)
{
    open ({ "Alpha" });
    panel->loadPreset (128);
    click ("deleteButton");
    ASSERT_NE (dialog(), nullptr);

    // Destroys the panel while its question is open. The pump after it lets callbacks still in the
    // queue run with the panel gone, so one that touched the panel would show up here.
    panel.reset();
    pumpMessages (60);

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (presetFile ("Alpha").existsAsFile()) << "an abandoned question deletes nothing";
}

TEST_F (PresetDialogs, TypingGoesIntoTheNameFieldAndReturnSaves)
{
    open();
    panel->loadPreset (3);
    click ("saveButton");
    auto* save = dialog();
    ASSERT_NE (save, nullptr);

    auto* field = save->getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), field)
        << "the name field has the keyboard focus as soon as the dialog opens";

    // Keys as the window receives them from the system, delivered to the focus.
    auto* peer = save->getPeer();
    ASSERT_NE (peer, nullptr);

    // The key code is the upper-case letter and the text character is the one typed: "e" arrives
    // as key E with the text "e". The field takes the text, so it reads "Zed" and not "ZED".
    for (auto c : juce::String ("Zed"))
        peer->handleKeyPress (juce::KeyPress (juce::CharacterFunctions::toUpperCase (c), {}, c));

    EXPECT_EQ (field->getText(), "Zed");
    // Return goes to the focused field, so this also shows that the field passes it on to the
    // dialog.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (60);

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_TRUE (presetFile ("Zed").existsAsFile());
}

TEST_F (PresetDialogs, EscapeInTheNameFieldCancels)
{
    open();
    click ("saveButton");
    auto* save = dialog();
    ASSERT_NE (save, nullptr);
    auto* peer = save->getPeer();
    ASSERT_NE (peer, nullptr);

    peer->handleKeyPress (juce::KeyPress ('Q', {}, 'q'));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (60);

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (presetFile ("q").existsAsFile());
    // Counting files also covers a preset saved under some other name. The count is 0 too when the
    // folder does not exist.
    EXPECT_EQ (dataFolder.presetsFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (PresetDialogs, EveryDialogDrawsInTheInstrumentsStyle)
{
    open ({ "Alpha", "Beta" });

    // The four dialogs of the bar, each opened the way a user opens it.
    struct Case
    {
        const char* what;
        std::function<void()> openIt;
    };

    // The order matters: the last case deletes the preset folder, which the delete and overwrite
    // cases need.
    const Case cases[] = {
        { "save", [&] { click ("saveButton"); } },
        { "delete",
          [&]
          {
              panel->loadPreset (128);
              click ("deleteButton");
          } },
        { "overwrite",
          [&]
          {
              panel->loadPreset (128);
              // "Alpha" is current and "Beta" belongs to another preset, so this save brings up
              // the overwrite question.
              saveAs ("Beta");
          } },
        { "could not save",
          [&]
          {
              panel->loadPreset (5);
              // The folder has to go first, so that a regular file can take its path and make the
              // save fail.
              dataFolder.presetsFolder().deleteRecursively();
              dataFolder.presetsFolder().replaceWithText ("not a folder");
              saveAs ("Gamma");
          } },
    };

    for (const auto& c : cases)
    {
        c.openIt();
        auto* window = dialog();
        ASSERT_NE (window, nullptr) << c.what;

        EXPECT_NE (dynamic_cast<VelmoraLookAndFeel*> (&window->getLookAndFeel()), nullptr)
            << c.what;

        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        widgettest::savePng (image, juce::String ("dialog-") + c.what);

        // Inside the panel, away from text: the palette's panel fill, not the
        // framework's grey-teal; and no large icon in the top-left corner.
        EXPECT_TRUE (widgettest::pixelIs (image, image.getWidth() - 6, image.getHeight() / 2,
                                          palette::kPanelFill, 4))
            << c.what;
        // This point is where a large icon would be drawn, so the plain fill here shows that there
        // is none.
        EXPECT_TRUE (widgettest::pixelIs (image, 12, 24, palette::kPanelFill, 4)) << c.what;

        for (auto* b : window->getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (b))
            {
                // The buttons are checked one by one, because a child component can have a look of
                // its own, different from the window's.
                EXPECT_NE (dynamic_cast<VelmoraLookAndFeel*> (&button->getLookAndFeel()), nullptr)
                    << c.what;
            }
        }

        // Closed as if cancelled, so "Alpha" is not deleted and "Beta" not overwritten, and the
        // next case finds both.
        window->exitModalState (0);
        pumpMessages (40);
    }
}

//==============================================================================
TEST (PresetDialogsUnderXvfb, DialogTestsPassOnAPrivateDisplay)
{
    if (hasDisplay())
        GTEST_SKIP() << "a display is present, so the PresetDialogs tests ran directly";

    if (!XvfbServer::isInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";

    // Declared before the child process and alive until the test ends, so the display lasts as
    // long as the child needs it.
    XvfbServer server;
    ASSERT_TRUE (server.start());

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess tests;
    // Runs this same program again. DISPLAY is set through env for the child alone. The filter's
    // dot matters: "PresetDialogs.*" does not match PresetDialogsUnderXvfb, so the child can't
    // start itself again.
    ASSERT_TRUE (tests.start (juce::StringArray { "/usr/bin/env", "DISPLAY=" + server.display(),
                                                  self.getFullPathName(),
                                                  "--gtest_filter=PresetDialogs.*" }));

    // The output is read before the wait. A child that filled the pipe with nobody reading would
    // stall and never finish.
    const auto output = tests.readAllProcessOutput();
    tests.waitForProcessToFinish (60000);

    EXPECT_EQ (tests.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ]")) << output;
    // Skipped tests also end with exit code 0, so without this check a child that found no display
    // would count as a success.
    EXPECT_FALSE (output.contains ("[  SKIPPED ]")) << output;
    // A JUCE assertion prints a message but does not fail a test by itself, so the output is
    // searched for it.
    EXPECT_FALSE (output.contains ("JUCE Assertion failure")) << output;
}
