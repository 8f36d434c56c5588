#pragma once

#include <cstdlib>
#include <cstring>

// Without DISPLAY, JUCE falls back to the X server ":0". On a test machine that
// may be another test's private Xvfb, and when that server goes away it takes
// this process with it. Test programs therefore point DISPLAY at a display that
// never exists when none was given; hasRealDisplay() tells the two apart.
namespace headless
{
inline constexpr const char* kNoDisplay = ":59999";

inline void avoidStrayDisplays()
{
    const char* display = std::getenv ("DISPLAY");

    if (display == nullptr || *display == '\0')
        setenv ("DISPLAY", kNoDisplay, 1);
}

inline bool hasRealDisplay()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != '\0' && std::strcmp (display, kNoDisplay) != 0;
}
} // namespace headless
