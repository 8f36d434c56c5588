#include "standalone/QuietJackProbe.h"

#include <dlfcn.h>

#include <initializer_list>

namespace quietjack
{
namespace
{
void ignoreMessage (const char*) {}
} // namespace

void silenceProbeMessages()
{
    // The same library JUCE loads (dlopen counts references, so JUCE's own
    // dlopen later returns this handle); it stays loaded, as JUCE keeps it.
    void* jack = dlopen ("libjack.so.0", RTLD_LAZY);
    if (jack == nullptr)
        jack = dlopen ("libjack.so", RTLD_LAZY);
    if (jack == nullptr)
        return;

    using SetMessageFunction = void (*) (void (*) (const char*));

    for (const char* name : { "jack_set_error_function", "jack_set_info_function" })
        if (auto* set = reinterpret_cast<SetMessageFunction> (dlsym (jack, name)))
            set (ignoreMessage);
}
} // namespace quietjack
