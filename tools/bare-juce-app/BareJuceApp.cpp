// One JUCE window of the editor's size with a plain panel in it and nothing else:
// what the framework's own window machinery costs, for comparison with the
// standalone instrument (tools/measure-editor-cpu.sh).

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class Panel : public juce::Component
{
public:
    Panel() { setSize (1024, 1146); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1f1f25)); }
};

class BareJuceApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JUCE_APPLICATION_NAME_STRING; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }

    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> (
            getApplicationName(), juce::Colour (0xff1f1f25), juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (false);
        window->setContentOwned (new Panel(), true);
        window->setResizable (true, false);
        window->setVisible (true);
    }

    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

START_JUCE_APPLICATION (BareJuceApp)
