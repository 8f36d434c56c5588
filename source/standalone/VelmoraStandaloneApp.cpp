#include "standalone/VelmoraStandaloneApp.h"

#include "editor/FmSynthAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "standalone/QuietJackProbe.h"

namespace
{
// The title of the message about the settings file (tests look for it).
const char* const kSettingsMessageTitle = "Velmora Synth settings";

// The sound of the very first start: an electric piano that plays well at once
// from the computer keyboard or the on-screen keys.
constexpr const char* kFirstStartPreset = "DX Rhodes";
} // namespace

VelmoraStandaloneApp::VelmoraStandaloneApp()
{
    // JUCE's standalone settings file, unchanged: "~/.config/Velmora Synth.settings"
    // on Linux.
    settingsOptions.applicationName = getApplicationName();
    settingsOptions.filenameSuffix = ".settings";
    settingsOptions.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    settingsOptions.folderName = "~/.config";
#else
    settingsOptions.folderName = "";
#endif
}

const juce::String VelmoraStandaloneApp::getApplicationName()
{
    return juce::CharPointer_UTF8 (JucePlugin_Name);
}

const juce::String VelmoraStandaloneApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

bool VelmoraStandaloneApp::moreThanOneInstanceAllowed()
{
    return true;
}

void VelmoraStandaloneApp::anotherInstanceStarted (const juce::String&) {}

juce::StandaloneFilterWindow* VelmoraStandaloneApp::createWindow()
{
#ifdef JucePlugin_PreferredChannelConfigurations
    juce::StandalonePluginHolder::PluginInOuts channels[] = {
        JucePlugin_PreferredChannelConfigurations
    };
    const juce::Array<juce::StandalonePluginHolder::PluginInOuts> configurations (
        channels, juce::numElementsInArray (channels));
#else
    const juce::Array<juce::StandalonePluginHolder::PluginInOuts> configurations;
#endif

    return new juce::StandaloneFilterWindow (getApplicationName(),
                                             juce::LookAndFeel::getDefaultLookAndFeel().findColour (
                                                 juce::ResizableWindow::backgroundColourId),
                                             &settings->getProperties(), false, {}, nullptr,
                                             configurations);
}

void VelmoraStandaloneApp::initialise (const juce::String&)
{
    // First, so that a signal arriving while the window is built is not lost:
    // it is handled once the message loop runs.
    quitSignals = std::make_unique<QuitSignals> (
        []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });

    // No settings file yet: the very first start. It opens on a factory sound rather
    // than on the parameters' defaults with no preset.
    const bool firstStart = !settingsOptions.getDefaultFile().existsAsFile();

    // Before the window's device manager scans for devices.
    quietjack::silenceProbeMessages();
    settings =
        std::make_unique<StandaloneSettings> (settingsOptions.getDefaultFile(), settingsOptions);
    mainWindow.reset (createWindow());

    if (firstStart)
        recallFirstStartPreset();

#if JUCE_STANDALONE_FILTER_WINDOW_USE_KIOSK_MODE
    juce::Desktop::getInstance().setKioskModeComponent (mainWindow.get(), false);
#endif

    mainWindow->setVisible (true);
    autosave = std::make_unique<SettingsAutosave> (*mainWindow, *settings);

    // Said once, over the window: what was done with a settings file that
    // could not be used.
    if (settings->getStartReport().isNotEmpty())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                kSettingsMessageTitle, settings->getStartReport(),
                                                "OK", mainWindow.get());
}

void VelmoraStandaloneApp::recallFirstStartPreset()
{
    auto* processor = dynamic_cast<FmSynthAudioProcessor*> (mainWindow->getAudioProcessor());

    if (processor == nullptr)
        return;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        if (juce::String (presets::kFactoryPresets[(size_t) i].name) == kFirstStartPreset)
            processor->loadPreset (i);

    // The editor is open already: its preset bar shows the recalled preset.
    if (auto* editor = dynamic_cast<FmSynthAudioProcessorEditor*> (processor->getActiveEditor()))
        editor->getContent().rebuildPresetCombo();
}

void VelmoraStandaloneApp::shutdown()
{
    if (autosave != nullptr)
        autosave->saveNow();

    autosave = nullptr;
    mainWindow = nullptr; // puts the window's place and the audio device set-up in the settings

    if (settings != nullptr)
        settings->save();

    settings = nullptr;
    quitSignals = nullptr;
}

void VelmoraStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    // An open dialog is closed first; the quit is then asked for again.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        // The application may be gone when this fires, so the callback captures nothing and looks
        // it up again. A dialog still open by then leads to another round of 100 ms.
        juce::Timer::callAfterDelay (100,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
    }
    else
    {
        quit();
    }
}

// The wrapper's entry point creates this application instead of JUCE's own.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new VelmoraStandaloneApp();
}
