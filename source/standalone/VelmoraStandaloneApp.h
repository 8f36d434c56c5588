#pragma once

#include "standalone/QuitSignals.h"
#include "standalone/SettingsAutosave.h"
#include "standalone/StandaloneSettings.h"
#include "standalone/StandaloneWindow.h"

#include <memory>

// The standalone application: JUCE's own standalone application (the same
// settings file, window, Options menu and audio device handling), which in
// addition reads and writes its settings file so that a good one is never
// lost (StandaloneSettings, which tells the window once when it had to mend
// the file), keeps it up to date while it runs (SettingsAutosave) and saves
// and quits cleanly on SIGTERM, SIGINT and SIGHUP (QuitSignals).
class VelmoraStandaloneApp : public juce::JUCEApplication
{
public:
    VelmoraStandaloneApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void anotherInstanceStarted (const juce::String&) override;

    void initialise (const juce::String&) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    juce::StandaloneFilterWindow* createWindow();
    void recallFirstStartPreset();

    juce::PropertiesFile::Options settingsOptions;
    std::unique_ptr<StandaloneSettings> settings;
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<SettingsAutosave> autosave;
};
