/*
 * Picks the settings file to read at start, mending it from the backup when needed, then turns the
 * loaded properties into text that is written only when it changed. The choice made in the
 * constructor also decides whether later saves may write at all. Every write goes through the one
 * writer, and the text last read or written is kept for comparison.
 */
#include "standalone/StandaloneSettings.h"

namespace
{
juce::PropertiesFile::Options neverSavingByItself (juce::PropertiesFile::Options options)
{
    // Stops the properties object from writing on its own, also when it is destroyed; otherwise it
    // would bypass the writer's checks and backup.
    options.doNotSave = true;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
} // namespace

StandaloneSettings::StandaloneSettings (const juce::File& file,
                                        const juce::PropertiesFile::Options& options)
    : writer (file)
{
    // Must come before the properties are opened: it may rename or restore the file, and it sets
    // writable and startReport.
    const auto source = chooseFileToRead();
    properties = std::make_unique<juce::PropertiesFile> (source, neverSavingByItself (options));
    // Made from the loaded values, not the file's raw text, so a difference in layout alone causes
    // no save. With no file it stays empty, which toText() never returns, so the first save
    // writes.
    lastText = source.existsAsFile() ? toText (*properties) : juce::String();

    if (startReport.isNotEmpty())
        juce::Logger::writeToLog ("Velmora Synth: " + startReport);
}

StandaloneSettings::~StandaloneSettings() = default;

juce::File StandaloneSettings::chooseFileToRead()
{
    const auto& target = writer.getTarget();
    const auto kind = SettingsFileWriter::kindOf (target);

    if (kind == SettingsFileWriter::Kind::missing)
        return target;

    if (kind == SettingsFileWriter::Kind::other)
    {
        writable = false;
        startReport = "The settings path " + target.getFullPathName() +
                      " is not a regular file, so it is neither read nor written: Velmora Synth "
                      "starts with its default settings and will not save them.";
        return {};
    }

    juce::String text;
    // An empty result from read() means success, and only then is text worth parsing.
    if (SettingsFileWriter::read (target, text).isEmpty() && SettingsFileWriter::parses (text))
        return target;

    const auto aside = writer.moveAside();

    if (!aside.exists())
    {
        // Kept where it is, and never overwritten.
        writable = false;
        startReport = "The settings file " + target.getFullPathName() +
                      " cannot be read and could not be moved aside: Velmora Synth starts with "
                      "its default settings and will not save them.";
        return {};
    }

    startReport =
        "The settings file could not be read; it is kept as " + aside.getFullPathName() + ". ";

    juce::String backupText;
    const auto backup = writer.getBackup();

    if (SettingsFileWriter::read (backup, backupText).isNotEmpty() ||
        !SettingsFileWriter::parses (backupText))
    {
        startReport += "There is no usable backup, so Velmora Synth starts with its default "
                       "settings.";
        // writable stays true here: the broken file has left the target path, so a later save can
        // create a new one.
        return {};
    }

    startReport += "The previous settings were restored from " + backup.getFileName() + ".";

    // Back in place at once, so that the next start finds it even if this
    // one never saves; read from the backup if that cannot be written.
    return writer.write (backupText).isEmpty() ? target : backup;
}

juce::String StandaloneSettings::toText (juce::PropertiesFile& properties)
{
    // As juce::PropertiesFile::saveAsXml writes it.
    const juce::ScopedLock sl (properties.getLock());
    juce::XmlElement doc ("PROPERTIES");
    const auto& all = properties.getAllProperties();

    for (int i = 0; i < all.size(); ++i)
    {
        auto* e = doc.createNewChildElement ("VALUE");
        e->setAttribute ("name", all.getAllKeys()[i]);

        // A value that is itself XML is nested as a child element, while a plain one such as "12"
        // becomes val="12".
        if (auto child = juce::parseXML (all.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute ("val", all.getAllValues()[i]);
    }

    return doc.toString();
}

juce::String StandaloneSettings::save()
{
    if (!writable)
        return "the settings path is not used";

    const auto text = toText (*properties);

    // Writing the same text again would also replace the backup with a copy of the current
    // settings.
    if (text == lastText)
        return {};

    if (auto fault = writer.write (text); fault.isNotEmpty())
    {
        juce::Logger::writeToLog ("Velmora Synth: the settings were not saved (" + fault + "); " +
                                  writer.getTarget().getFullPathName() + " is unchanged.");
        return fault;
    }

    // Updated only after a successful write, so a failed save is tried again on the next call even
    // if no setting has changed.
    lastText = text;
    return {};
}
