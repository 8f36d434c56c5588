/*
 * Remembers where a menu window stood on the screen and repaints the other desktop windows under
 * that place once the menu is hidden or deleted. A listener on the heap follows the bounds, and
 * both closing callbacks hand them to the static repaint.
 */
#include "style/PopupDismissRepaint.h"

namespace
{
constexpr int kSecondRepaintMs = 60;

void repaintDesktopWindows (juce::Rectangle<int> area, const juce::Component* except)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* c = desktop.getComponent (i);

        if (c == nullptr || c == except || !c->isShowing())
            continue;

        // A null source means that the area is in screen coordinates.
        const auto local = c->getLocalArea (nullptr, area);

        if (c->getLocalBounds().intersects (local))
            c->repaint (local.expanded (1));
    }
}
} // namespace

void PopupDismissRepaint::watch (juce::Component& menuWindow)
{
    new PopupDismissRepaint (menuWindow); // deletes itself with the window
}

void PopupDismissRepaint::repaintUnder (juce::Rectangle<int> screenArea,
                                        const juce::Component* except)
{
    if (screenArea.isEmpty())
        return;

    repaintDesktopWindows (screenArea, except);

    // Captures only the rectangle, because the watcher and the excluded window may be gone when
    // the timer fires.
    juce::Timer::callAfterDelay (kSecondRepaintMs,
                                 [screenArea] { repaintDesktopWindows (screenArea, nullptr); });
}

PopupDismissRepaint::PopupDismissRepaint (juce::Component& menuWindow)
    : window (menuWindow)
{
    screenBounds = window.getScreenBounds();
    window.addComponentListener (this);
}

PopupDismissRepaint::~PopupDismissRepaint()
{
    window.removeComponentListener (this);
}

void PopupDismissRepaint::componentMovedOrResized (juce::Component&, bool, bool)
{
    // A move while hidden must not overwrite the last visible place.
    if (window.isShowing())
        screenBounds = window.getScreenBounds();
}

void PopupDismissRepaint::componentVisibilityChanged (juce::Component&)
{
    if (window.isVisible())
        screenBounds = window.getScreenBounds();
    else
        repaintUnder (screenBounds, &window);
}

void PopupDismissRepaint::componentBeingDeleted (juce::Component&)
{
    repaintUnder (screenBounds, &window);
    // Has to come last: the destructor still unregisters from the window.
    delete this;
}
