// The seed corpus of the fuzz targets, written by the processor itself so the
// seeds are exactly what the plug-in writes: state blobs (and their XML text)
// for a fresh processor and for recalled presets, and preset files saved by
// the processor.
#include "FuzzTargets.h"

#include "plugin/PluginProcessor.h"
#include "reliability/SeedItems.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
// Seeds that did not restore with the items their names promise.
int faultySeeds = 0;

void writeState (FmSynthAudioProcessor& p, const juce::File& corpus, const juce::String& name)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);

    if (const auto fault = reliability::checkSeedRestores (blob, name); !fault.empty())
    {
        std::fprintf (stderr, "seed %s: %s\n", name.toRawUTF8(), fault.c_str());
        ++faultySeeds;
    }

    corpus.getChildFile ("state_blob/" + name + ".bin")
        .replaceWithData (blob.getData(), blob.getSize());

    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    // The state_xml target's first byte chooses the framing; 0x01 is the
    // framing the processor writes (exact length, terminating zero).
    juce::MemoryOutputStream framed;
    framed.writeByte (1);
    framed << xml->toString();
    corpus.getChildFile ("state_xml/" + name + ".xml")
        .replaceWithData (framed.getData(), framed.getDataSize());
}

void setPlain (FmSynthAudioProcessor& p, const char* id, float value)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}
} // namespace

namespace fuzzing
{
int writeSeeds (const char* corpusFolder)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (corpusFolder));

    for (const char* target : { "state_blob", "state_xml", "user_preset", "favorites" })
        corpus.getChildFile (target).createDirectory();

    const auto dataFolder = juce::File::createTempFile ("velmora-seeds");
    dataFolder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

    {
        FmSynthAudioProcessor p;
        writeState (p, corpus, "default");

        for (int index : { 0, 20, 56, 127 })
        {
            p.loadPreset (index);
            writeState (p, corpus, "preset-" + juce::String (index));
        }

        // Extremes of the ranges and of the editor scale.
        p.loadPreset (30);
        setPlain (p, "dly_fdbk", 0.95f);
        setPlain (p, "dly_mix", 1.0f);
        setPlain (p, "filter_type", 1.0f);
        setPlain (p, "filter_reso", 10.0f);
        setPlain (p, "filter_cutoff", 20.0f);
        p.setEditorScale (1.6f);
        writeState (p, corpus, "extremes");

        // A user preset selected: its index lies past the factory bank.
        p.loadPreset (48);
        p.saveUserPreset ("Bell Copy");
        p.setEditorScale (0.6f);
        writeState (p, corpus, "user-preset-selected");

        // Everything else a state can hold: High quality, a tuning (scale
        // and keyboard map, one key of five unmapped; key 69, the reference,
        // must be mapped), both A/B slots and a MIDI map.
        p.loadPreset (64);
        p.setQuality (FmSynthAudioProcessor::Quality::high);
        const auto tuningFault =
            p.getTuning().load ("! seed.scl\nFive steps\n5\n240.\n480.\n720.\n960.\n2/1\n",
                                "! seed.kbm\n5\n0\n127\n60\n69\n440.0\n5\n0\n1\n2\nx\n3\n");
        if (tuningFault.isNotEmpty())
        {
            std::fprintf (stderr, "seed tuning: %s\n", tuningFault.toRawUTF8());
            ++faultySeeds;
        }
        p.toggleAbCompare();
        setPlain (p, "filter_cutoff", 2000.0f);
        p.getMidiLearn().setMapping (74, 2);
        p.getMidiLearn().setMapping (71, 5);
        writeState (p, corpus, "quality-tuning-ab-midimap");
        p.getTuning().reset();
        p.setQuality (FmSynthAudioProcessor::Quality::standard);
        p.getMidiLearn().forgetAll();

        // Preset files as the processor writes them.
        for (int index : { 10, 40 })
        {
            p.loadPreset (index);
            p.saveUserPreset ("Seed " + juce::String (index));
        }

        for (const auto& preset : p.getUserPresets())
            preset.file.copyFileTo (
                corpus.getChildFile ("user_preset/" + preset.file.getFileName()));
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    dataFolder.deleteRecursively();
    return faultySeeds == 0 ? 0 : 1;
}
} // namespace fuzzing
