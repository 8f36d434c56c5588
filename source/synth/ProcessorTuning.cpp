#include "synth/ProcessorTuning.h"

#include <sys/stat.h>

juce::String ProcessorTuning::load (const juce::String& newScaleText,
                                    const juce::String& newMapText)
{
    const auto scaleBytes = newScaleText.toStdString();
    tuning::Scale scale;
    if (auto fault = tuning::parseScale (scaleBytes, scale); !fault.empty())
        return "Scale: " + juce::String (fault);

    auto map = tuning::defaultKeyboardMap();
    if (newMapText.isNotEmpty())
        if (auto fault = tuning::parseKeyboardMap (newMapText.toStdString(), map); !fault.empty())
            return "Keyboard map: " + juce::String (fault);

    auto next = std::make_unique<tuning::Table>();
    if (auto fault = tuning::buildTable (scale, map, *next); !fault.empty())
        return juce::String (fault);

    scaleText = newScaleText;
    mapText = newMapText;
    description = juce::String::fromUTF8 (scale.description.c_str());
    if (description.isEmpty())
        description = "Scala scale";

    table.store (next.get());
    tables.push_back (std::move (next));
    return {};
}

void ProcessorTuning::reset()
{
    table.store (nullptr);
    scaleText.clear();
    mapText.clear();
    description.clear();
}

juce::String ProcessorTuning::readFile (const juce::File& file, juce::String& text)
{
    const auto name = file.getFileName();

    // stat follows links: a link to a device or a pipe is refused too, as
    // reading one could block or never end.
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return name + " does not exist";
    if (!S_ISREG (info.st_mode))
        return name + " is not a regular file";
    if (info.st_size > (off_t) tuning::kMaxFileBytes)
        return name + " is larger than 64 kB";

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return name + " could not be opened";

    // One byte more than allowed, in case the file grew since it was looked at.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) tuning::kMaxFileBytes + 1);
    if (bytes.getSize() > tuning::kMaxFileBytes)
        return name + " is larger than 64 kB";

    // A text that is not UTF-8 is reported, not converted into something else.
    const auto* data = static_cast<const char*> (bytes.getData());
    const int size = (int) bytes.getSize();
    if (!juce::CharPointer_UTF8::isValidString (data, size))
        return name + " is not valid UTF-8 text";
    auto read = juce::String::fromUTF8 (data, size);
    if (read.trim().isEmpty())
        return name + " is empty";
    text = std::move (read);
    return {};
}
