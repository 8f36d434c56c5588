// Writes the factory bank into the LV2 bundle as LV2 presets, so that hosts
// list and recall them: presets.ttl holds, for every factory preset, the state
// blob the real processor writes after recalling it (parameters and preset
// index), under the state property JUCE's LV2 client reads back on restore
// ("<plugin URI>:StateString", the blob in JUCE's base-64 form). manifest.ttl
// announces each preset; the single "Default" program preset that JUCE's TTL
// generator writes recalls nothing and is removed.
// Usage: velmora-lv2-presets <bundle>.lv2   (rewrites manifest.ttl, writes presets.ttl)

#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetLabel.h"

#include <iostream>

namespace
{
const juce::String kPluginUri = JucePlugin_LV2URI;

juce::String presetUri (int index)
{
    return kPluginUri + ":factory-preset-" + juce::String (index).paddedLeft ('0', 3);
}

juce::String turtleString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// JUCE's manifest with its program presets ("a pset:Preset" blocks) left out.
juce::String manifestWithoutProgramPresets (const juce::String& manifest)
{
    juce::String result;

    // Statements are separated by blank lines; each ends with " .".
    int start = 0;
    const auto text = manifest.replace ("\r\n", "\n");

    while (start < text.length())
    {
        auto end = text.indexOf (start, "\n\n");
        end = end < 0 ? text.length() : end + 2;
        const auto statement = text.substring (start, end);

        if (!statement.contains ("a pset:Preset"))
            result << statement;

        start = end;
    }

    return result.trimEnd() + "\n";
}

int run (const juce::File& bundle)
{
    const auto manifestFile = bundle.getChildFile ("manifest.ttl");
    const auto manifest = manifestFile.loadFileAsString();

    if (!manifest.contains ("<" + kPluginUri + ">"))
    {
        std::cerr << "velmora-lv2-presets: no manifest of the plug-in in "
                  << bundle.getFullPathName() << "\n";
        return 1;
    }

    // A data folder of its own, empty: the user's presets have no place in the bundle.
    const auto dataFolder = juce::File::createTempFile ("velmora-lv2-presets");
    dataFolder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

    juce::String presetsTtl, announcements;
    presetsTtl << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                  "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                  "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                  "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                  "@prefix owl:   <http://www.w3.org/2002/07/owl#> .\n"
                  "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n\n"
               << "<" << kPluginUri << ":StateString>\n"
               << "\ta rdf:Property ,\n\t\towl:DatatypeProperty ;\n"
               << "\trdfs:label \"Plug-in state\" ;\n"
               << "\trdfs:comment \"The whole state of the plug-in in JUCE's base-64 form.\" ;\n"
               << "\trdfs:range atom:String .\n\n";

    {
        FmSynthAudioProcessor processor;

        for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        {
            processor.loadPreset (i);
            juce::MemoryBlock state;
            processor.getStateInformation (state);

            const auto uri = "<" + presetUri (i) + ">";
            const auto label =
                turtleString (presets::factoryPresetLabel (presets::kFactoryPresets[(size_t) i]));

            presetsTtl << uri << "\n"
                       << "\ta pset:Preset ;\n"
                       << "\tlv2:appliesTo <" << kPluginUri << "> ;\n"
                       << "\trdfs:label " << label << " ;\n"
                       << "\tstate:state [\n"
                       << "\t\t<" << kPluginUri << ":StateString> "
                       << turtleString (state.toBase64Encoding()) << "\n"
                       << "\t] .\n\n";

            announcements << uri << "\n"
                          << "\ta pset:Preset ;\n"
                          << "\tlv2:appliesTo <" << kPluginUri << "> ;\n"
                          << "\trdfs:label " << label << " ;\n"
                          << "\trdfs:seeAlso <presets.ttl> .\n\n";
        }
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    dataFolder.deleteRecursively();

    auto newManifest = manifestWithoutProgramPresets (manifest);

    if (!newManifest.contains ("@prefix pset:"))
        newManifest = "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n" + newManifest;

    newManifest << "\n" << announcements;

    if (!bundle.getChildFile ("presets.ttl")
             .replaceWithText (presetsTtl.trimEnd() + "\n", false, false, "\n") ||
        !manifestFile.replaceWithText (newManifest.trimEnd() + "\n", false, false, "\n"))
    {
        std::cerr << "velmora-lv2-presets: cannot write into " << bundle.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: velmora-lv2-presets <bundle>.lv2\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
