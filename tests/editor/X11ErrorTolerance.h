#pragma once

#include <dlfcn.h>

namespace editortest
{
// Xlib's default error handler ends the process on the first X error. JUCE puts a
// handler in its place that ignores errors, but only in standalone applications, and
// a test program is not one. On a bare X server with no window manager, atoms that
// JUCE uses on every window (WM_PROTOCOLS, _NET_WM_STATE, ...) do not exist, so the
// server refuses those requests; the windows work all the same. This installs the
// same ignoring handler into the process's Xlib, once.
inline bool tolerateX11Errors()
{
    static const bool installed = []
    {
        using ErrorHandler = int (*) (void* display, void* event);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

        // The library JUCE itself loads; kept loaded for the life of the process.
        void* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);

        if (xlib == nullptr)
            return false;

        auto setHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler"));

        if (setHandler == nullptr)
            return false;

        setHandler ([] (void*, void*) { return 0; });
        return true;
    }();

    return installed;
}
} // namespace editortest
