#pragma once

#include "plugin/PluginProcessor.h"

#include <memory>
#include <string>

// One processor for many inputs. Building a processor costs far more than any
// check (the High quality's decimators are measured at construction), so the
// fuzz targets keep one per process and bring it back before each input to
// what a newly built processor would be with the data folder as it is then:
// everything an input can change is reset, and the saved state written after
// the reset must equal, byte for byte, the state of a processor just built.
namespace reliability
{
inline std::unique_ptr<FmSynthAudioProcessor> makePreparedProcessor()
{
    auto p = std::make_unique<FmSynthAudioProcessor>();
    p->setRateAndBufferSizeDetails (48000.0, 256);
    p->prepareToPlay (48000.0, 256);
    return p;
}

class ReusedProcessor
{
public:
    ReusedProcessor()
        : processor (makePreparedProcessor())
    {
        processor->getStateInformation (newState);
    }

    FmSynthAudioProcessor& get() { return *processor; }

    // Rereads the data folder, restores a new processor's state (parameters,
    // preset, scale, quality, tuning, A/B slots, MIDI map; the edit history
    // is cleared by a restore), silences the voices, clears the filters and
    // effects, and returns the wheels to rest. Returns what still differs
    // from a new processor, or an empty string.
    std::string reset()
    {
        auto& p = *processor;
        p.getSynth().allNotesOff (0, false);
        p.resetWheels();
        p.loadUserPresets();
        p.loadFavorites();
        p.setStateInformation (newState.getData(), (int) newState.getSize());
        p.prepareToPlay (48000.0, 256);

        juce::MemoryBlock state;
        p.getStateInformation (state);

        if (state != newState)
            return "the reused processor's state after its reset differs from a new processor's";

        return {};
    }

private:
    std::unique_ptr<FmSynthAudioProcessor> processor;
    juce::MemoryBlock newState;
};

// The processor a check works on: the reused one after its reset, or a new
// one when there is none. problem says why there is none.
class CheckedProcessor
{
public:
    explicit CheckedProcessor (ReusedProcessor* reused)
    {
        if (reused == nullptr)
        {
            own = makePreparedProcessor();
            processor = own.get();
        }
        else if ((problem = reused->reset()).empty())
        {
            processor = &reused->get();
        }
    }

    std::string problem;
    FmSynthAudioProcessor* processor = nullptr;

private:
    std::unique_ptr<FmSynthAudioProcessor> own;
};
} // namespace reliability
