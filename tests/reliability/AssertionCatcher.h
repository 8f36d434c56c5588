#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdio>

namespace reliability
{
// JUCE assertions that JUCE's own readers raise on malformed input, inside
// calls the plug-in cannot avoid making with what a host or a user hands it.
// Each is the framework's diagnostic that the data is broken, not a
// programming error, and the data is then handled: JUCE 7.0.5's
//   juce_XmlElement.cpp:72    XmlDocument accepts an attribute name or a tag
//   juce_XmlElement.cpp:103   name that XmlElement's own name check refuses
//                             (one starting with a digit, '-' or '.'); the
//                             attribute or element is still built
// Only the checks of untrusted input allow these; everywhere else they fail.
inline bool isMalformedInputAssertion (const juce::String& message)
{
    for (const char* location : { "juce_XmlElement.cpp:72", "juce_XmlElement.cpp:103" })
        if (message == juce::String ("JUCE Assertion failure in ") + location)
            return true;

    return false;
}

// Counts the JUCE assertions raised while it exists. The plug-in is built with
// JUCE_LOG_ASSERTIONS, so an assertion in an optimised build is only a log
// line; this logger lets a test fail on it directly. Every message is still
// printed, so the location shows in the test output. When malformed input is
// expected, the assertions listed above are printed as a note instead and not
// counted.
class ScopedAssertionCatcher : private juce::Logger
{
public:
    enum class Input
    {
        trusted,
        malformed
    };

    explicit ScopedAssertionCatcher (Input input = Input::trusted)
        : previous (juce::Logger::getCurrentLogger())
        , allowMalformedInput (input == Input::malformed)
    {
        juce::Logger::setCurrentLogger (this);
    }

    ~ScopedAssertionCatcher() override { juce::Logger::setCurrentLogger (previous); }

    int count() const { return assertions.load(); }

private:
    void logMessage (const juce::String& message) override
    {
        if (allowMalformedInput && isMalformedInputAssertion (message))
        {
            std::fprintf (stderr, "(JUCE's check of malformed input: %s)\n",
                          message.fromFirstOccurrenceOf (" in ", false, false).toRawUTF8());
            return;
        }

        std::fprintf (stderr, "%s\n", message.toRawUTF8());

        if (message.startsWith ("JUCE Assertion failure"))
            ++assertions;
    }

    juce::Logger* previous;
    const bool allowMalformedInput;
    std::atomic<int> assertions { 0 };

    ScopedAssertionCatcher (const ScopedAssertionCatcher&) = delete;
    ScopedAssertionCatcher& operator= (const ScopedAssertionCatcher&) = delete;
};
} // namespace reliability
