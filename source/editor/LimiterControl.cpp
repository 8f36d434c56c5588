// The "Limiter" control of VelmoraEditorContent, under the Quality menu: On or Off for the
// output's safety stage, which calls the processor's setLimiterEnabled.

#include "editor/VelmoraEditorContent.h"

#include "plugin/PluginProcessor.h"

namespace
{
constexpr int kLimiterY = 938;

// Menu order: On, then Off.
int menuIndexFor (bool enabled)
{
    return enabled ? 0 : 1;
}
} // namespace

void VelmoraEditorContent::createLimiterControl()
{
    SettingMenu menu;
    menu.idStem = "limiter";
    menu.title = "Limiter";
    menu.tooltip = "On keeps the output below 0 dBFS, so it never clips; quieter "
                   "passages pass untouched";
    menu.items = { "On", "Off" };
    menu.y = kLimiterY;
    menu.choose = [this] (int index) { processorRef.setLimiterEnabled (index == 0); };

    createSettingMenu (menu, limiterLabel, limiterCombo,
                       menuIndexFor (processorRef.isLimiterEnabled()));
}

void VelmoraEditorContent::updateLimiterControl()
{
    showSettingChoice (limiterCombo, menuIndexFor (processorRef.isLimiterEnabled()));
}
