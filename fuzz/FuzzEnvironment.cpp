#include "FuzzTargets.h"

#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzzing
{
namespace
{
bool inInput = false;

constexpr const char* kFolderPrefix = "velmora-fuzz-";

juce::File temporaryFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

// The data folder is removed at a normal exit and before a failed check or
// assertion aborts; a process killed by a sanitizer, a timeout or a signal
// cannot remove its own, so every fuzzer first removes the folders of fuzz
// processes that no longer run.
void removeFoldersOfEndedRuns()
{
    for (const auto& folder : temporaryFolder().findChildFiles (juce::File::findDirectories, false,
                                                                juce::String (kFolderPrefix) + "*"))
    {
        const auto pidText =
            folder.getFileName().fromFirstOccurrenceOf (kFolderPrefix, false, false);

        if (!pidText.containsOnly ("0123456789") || pidText.isEmpty())
            continue;

        const auto pid = (pid_t) pidText.getLargeIntValue();

        if (pid != getpid() && ::kill (pid, 0) != 0 && errno == ESRCH)
            folder.deleteRecursively();
    }
}

juce::File* activeDataFolder = nullptr;

[[noreturn]] void abortAfterCleaningUp()
{
    if (activeDataFolder != nullptr)
        activeDataFolder->deleteRecursively();

    std::abort();
}

// With JUCE_LOG_ASSERTIONS the framework's assertions only log in optimised
// builds; while an input is processed this logger turns one into a crash,
// except JUCE's own checks of malformed input (reliability/AssertionCatcher.h).
class AbortingLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (inInput && reliability::isMalformedInputAssertion (message))
            return;

        std::fprintf (stderr, "%s\n", message.toRawUTF8());

        if (inInput && message.startsWith ("JUCE Assertion failure"))
            abortAfterCleaningUp();
    }
};

// JUCE initialised once per process, and a private data folder for the
// processors the checks build.
struct Environment
{
    Environment()
        : dataFolder (
              temporaryFolder().getChildFile (kFolderPrefix + juce::String ((int) getpid())))
    {
        juce::Logger::setCurrentLogger (&logger);
        removeFoldersOfEndedRuns();
        dataFolder.deleteRecursively();
        dataFolder.createDirectory();
        activeDataFolder = &dataFolder;
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

        // One processor through every path the checks take, so that JUCE's
        // lazily built statics (the timer thread, the list of objects deleted
        // at shut-down) exist before the exit handler below is registered.
        auto p = reliability::makePreparedProcessor();
        juce::MemoryBlock state;
        p->getStateInformation (state);
        p->setStateInformation (state.getData(), (int) state.getSize());
        p->saveUserPreset ("Warm-up");
        p->toggleFavorite (0);
        reliability::findAudioProblem (*p);
        p.reset();

        // Every input is checked on this one processor, reset before each.
        reused = std::make_unique<reliability::ReusedProcessor>();
    }

    ~Environment()
    {
        reused.reset();
        activeDataFolder = nullptr;
        FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
        dataFolder.deleteRecursively();
        juce::Logger::setCurrentLogger (nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    AbortingLogger logger;
    juce::File dataFolder;
    std::unique_ptr<reliability::ReusedProcessor> reused;
};

Environment* environment = nullptr;

void shutDown()
{
    delete environment;
    environment = nullptr;
}

// Built on first use and shut down by an exit handler registered after JUCE's
// own statics exist: exit handlers run before the statics built earlier than
// them are destroyed, so JUCE shuts down while everything it uses is alive.
const juce::File& dataFolder()
{
    if (environment == nullptr)
    {
        environment = new Environment();
        std::atexit (shutDown);
    }

    return environment->dataFolder;
}

reliability::ReusedProcessor* reusedProcessor()
{
    dataFolder();
    return environment->reused.get();
}

template <typename Check>
int run (Check&& check)
{
    dataFolder();
    inInput = true;
    const std::string problem = check();
    inInput = false;

    if (!problem.empty())
    {
        std::fprintf (stderr, "velmora fuzz check failed: %s\n", problem.c_str());
        abortAfterCleaningUp();
    }

    return 0;
}
} // namespace

int runStateBlob (const std::uint8_t* data, std::size_t size)
{
    return run ([&] { return reliability::checkStateBlob (data, size, reusedProcessor()); });
}

int runStateXml (const std::uint8_t* data, std::size_t size)
{
    return run ([&] { return reliability::checkStateXml (data, size, reusedProcessor()); });
}

int runUserPresetFile (const std::uint8_t* data, std::size_t size)
{
    return run (
        [&]
        { return reliability::checkUserPresetFile (dataFolder(), data, size, reusedProcessor()); });
}

int runFavoritesFile (const std::uint8_t* data, std::size_t size)
{
    return run (
        [&]
        { return reliability::checkFavoritesFile (dataFolder(), data, size, reusedProcessor()); });
}
} // namespace fuzzing
