#pragma once

#include "standalone/SettingsFileWriter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The standalone's settings (audio device set-up, window place, the plug-in
// state) in JUCE's properties file format, read and written so that a good
// file is never lost (see SettingsFileWriter). The properties object never
// writes by itself; save() writes.
//
// At start:
// - a settings file that parses is read;
// - one that does not parse is moved aside, and the backup (the previous good
//   file) is put back in its place and read when it parses;
// - a path that is not a regular file is neither read nor written: the
//   defaults are used.
// getStartReport() then says what happened, for the window to show once.
class StandaloneSettings
{
public:
    // options give the format (they are JUCE's standalone options); file is
    // where the settings live.
    StandaloneSettings (const juce::File& file, const juce::PropertiesFile::Options& options);
    ~StandaloneSettings();

    juce::PropertiesFile& getProperties() { return *properties; }
    const juce::File& getFile() const { return writer.getTarget(); }

    // Writes the settings when they differ from what was last read or written.
    // Returns "" when the file holds them, else why not (the old file is kept;
    // the reason is also logged, as one line).
    juce::String save();

    // "" after a normal start; otherwise what happened to the file, in words
    // for the musician.
    const juce::String& getStartReport() const { return startReport; }

    // The settings as JUCE's properties file writes them.
    static juce::String toText (juce::PropertiesFile& properties);

private:
    // Decides which file to read at start (a file that does not exist: none).
    juce::File chooseFileToRead();

    SettingsFileWriter writer;
    bool writable = true;
    juce::String startReport;
    juce::String lastText;
    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (StandaloneSettings)
};
