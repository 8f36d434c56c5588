#pragma once

// Helpers shared by the editor tests: running queued messages, finding the panel's
// children by component ID, setting and reading parameters, and the preset menu's
// items as a list.

#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>
#include <vector>

namespace juce
{
// JUCE's own message dispatch for one pending message (defined in juce_events on
// Linux; the plug-in wrappers use it to run their message loop). The tests are built
// without modal loops, so MessageManager::runDispatchLoopUntil does not exist.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
// Delivers queued messages (button clicks, asynchronous updates, modal callbacks,
// X events) for about the given time.
inline void pumpMessages (int milliseconds = 60)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

// The component with that ID below parent: a direct child first, else the first
// match at any depth (the preset bar's controls sit inside the bar), or nullptr.
inline juce::Component* findControl (juce::Component& parent, const juce::String& componentID)
{
    if (auto* direct = parent.findChildWithID (componentID))
        return direct;

    for (auto* c : parent.getChildren())
        if (auto* found = findControl (*c, componentID))
            return found;

    return nullptr;
}

// findControl's match as a T, or nullptr.
template <typename T>
T* child (juce::Component& parent, const juce::String& componentID)
{
    return dynamic_cast<T*> (findControl (parent, componentID));
}

// The panel's controls in stacking order, bottom first: its children, with the
// preset bar ("presetBar") standing for its own controls in their order.
inline std::vector<juce::Component*> panelControls (juce::Component& panel)
{
    std::vector<juce::Component*> controls;

    for (auto* c : panel.getChildren())
    {
        if (c->getComponentID() == "presetBar")
            for (auto* inBar : c->getChildren())
                controls.push_back (inBar);
        else
            controls.push_back (c);
    }

    return controls;
}

// A control's bounds in the coordinates of panel (one of its ancestors).
inline juce::Rectangle<int> boundsInPanel (juce::Component& panel, const juce::Component& c)
{
    return panel.getLocalArea (c.getParentComponent(), c.getBounds());
}

// The panel's own children with the given IDs lie inside it and overlap no other visible
// control; where names the panel's state (the operator page) in the failure messages.
inline void expectInsideAndClear (juce::Component& panel, const juce::StringArray& ids,
                                  const juce::String& where)
{
    for (const auto& ownId : ids)
    {
        auto* own = panel.findChildWithID (ownId);
        ASSERT_NE (own, nullptr) << ownId;
        EXPECT_TRUE (panel.getLocalBounds().contains (own->getBounds())) << ownId;

        for (auto* other : panelControls (panel))
        {
            const auto id = other->getComponentID();

            if (ids.contains (id) || !other->isVisible())
                continue;

            EXPECT_FALSE (own->getBounds().intersects (boundsInPanel (panel, *other)))
                << ownId << " overlaps " << id << " " << where;
        }
    }
}

inline juce::RangedAudioParameter& parameter (FmSynthAudioProcessor& p, const juce::String& id)
{
    auto* param = p.getApvts().getParameter (id);
    EXPECT_NE (param, nullptr) << id;
    return *param;
}

inline void setPlain (FmSynthAudioProcessor& p, const juce::String& id, float value)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (value));
}

inline float getPlain (FmSynthAudioProcessor& p, const juce::String& id)
{
    return p.getApvts().getRawParameterValue (id)->load();
}

// Every parameter's normalised value, by ID.
inline std::map<juce::String, float> parameterValues (FmSynthAudioProcessor& p)
{
    std::map<juce::String, float> values;

    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            values[ranged->paramID] = ranged->getValue();

    return values;
}

// The IDs whose value differs between two snapshots.
inline std::vector<juce::String> changedParameters (const std::map<juce::String, float>& before,
                                                    const std::map<juce::String, float>& after)
{
    std::vector<juce::String> changed;

    for (const auto& [id, value] : after)
        if (std::abs (before.at (id) - value) > 1.0e-6f)
            changed.push_back (id);

    return changed;
}

// One line of a menu: a separator, or an item's ID and text.
struct MenuLine
{
    bool separator = false;
    int id = 0;
    juce::String text;

    bool operator== (const MenuLine& other) const
    {
        return separator == other.separator && id == other.id && text == other.text;
    }
};

inline std::ostream& operator<< (std::ostream& os, const MenuLine& line)
{
    if (line.separator)
        return os << "----";

    return os << line.id << " " << line.text.toStdString();
}

inline MenuLine separator()
{
    return { true, 0, {} };
}

inline std::vector<MenuLine> menuLines (juce::ComboBox& box)
{
    std::vector<MenuLine> lines;

    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.isSeparator, item.itemID, item.text });
    }

    return lines;
}

// Writes a user preset file of a few values straight into the data folder.
inline void writeUserPreset (const juce::File& presetsFolder, const juce::String& name,
                             const juce::String& body = "algorithm=3\r\nop1_level=0.5\r\n")
{
    presetsFolder.createDirectory();
    presetsFolder.getChildFile (name + ".velmora")
        .replaceWithText ("VelmoraPreset 1\r\n" + body, false, false, "\r\n");
}
} // namespace editortest
