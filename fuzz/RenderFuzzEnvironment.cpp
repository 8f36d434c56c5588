#include "RenderFuzzTargets.h"

#include "render/RenderInputChecks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

namespace fuzzing
{
namespace
{
bool inInput = false;

// JUCE's assertions only log in this build; while an input is processed this
// logger turns one into a crash.
class AbortingLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());

        if (inInput && message.startsWith ("JUCE Assertion failure"))
            std::abort();
    }
};

struct Environment
{
    Environment()
    {
        juce::Logger::setCurrentLogger (&logger);

        // Every path once, so that JUCE's lazily built statics exist before
        // the exit handler below is registered.
        const char seed[] = "VelmoraPreset 1\nmaster=0.5\n";
        rendercheck::checkPresetFileData (seed, sizeof (seed) - 1);
    }

    ~Environment()
    {
        reused.reset();
        juce::Logger::setCurrentLogger (nullptr);
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    AbortingLogger logger;
    // The one processor the preset file inputs are checked on.
    std::unique_ptr<reliability::ReusedProcessor> reused;
};

Environment* environment = nullptr;

void shutDown()
{
    delete environment;
    environment = nullptr;
}

template <typename Check>
int run (Check&& check)
{
    if (environment == nullptr)
    {
        environment = new Environment();
        std::atexit (shutDown);
    }

    inInput = true;
    const std::string problem = check();
    inInput = false;

    if (!problem.empty())
    {
        std::fprintf (stderr, "velmora fuzz check failed: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}
} // namespace

int runRenderMidiFile (const std::uint8_t* data, std::size_t size)
{
    return run ([&] { return rendercheck::checkMidiData (data, size); });
}

int runRenderPresetFile (const std::uint8_t* data, std::size_t size)
{
    return run (
        [&] { return rendercheck::checkPresetFileDataReusing (data, size, &environment->reused); });
}
} // namespace fuzzing
