#include "synth/ProcessorTuning.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

ProcessorTuning::~ProcessorTuning() = default;

ProcessorTuning::AudioBlock::AudioBlock (ProcessorTuning& t) noexcept
    : tuning (t)
{
    // Sequentially consistent, as are the block's reads of the table pointer
    // (FmVoice, VelmoraSynthesiser) and the replacement's store and count: a
    // replacement that did not see this block counted had stored its new
    // table first, and the block then reads the new one.
    tuning.blocksStarted.fetch_add (1, std::memory_order_seq_cst);
}

ProcessorTuning::AudioBlock::~AudioBlock()
{
    tuning.blocksEnded.fetch_add (1, std::memory_order_release);
}

void ProcessorTuning::replaceTable (std::unique_ptr<tuning::Table> next)
{
    table.store (next.get(), std::memory_order_seq_cst);
    // Blocks counted from here on read the new table; those already counted
    // may still hold the old one.
    const auto started = blocksStarted.load (std::memory_order_seq_cst);

    if (current != nullptr)
        retired.push_back ({ std::move (current), started });

    current = std::move (next);
    freeRetiredTables();
}

void ProcessorTuning::freeRetiredTables()
{
    const auto ended = blocksEnded.load (std::memory_order_acquire);
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [ended] (const Retired& r)
                                   { return ended >= r.blocksStartedThen; }),
                   retired.end());
}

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

    replaceTable (std::move (next));
    return {};
}

void ProcessorTuning::reset()
{
    replaceTable (nullptr);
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
    // A NUL byte would end the text there (a string stops at it), and the
    // file would seem cut short: it is reported where it is.
    if (const auto* nul =
            size > 0 ? static_cast<const char*> (std::memchr (data, 0, (size_t) size)) : nullptr)
    {
        const auto offset = (int) (nul - data);
        const auto line = 1 + (int) std::count (data, nul, '\n');
        return name + " has a NUL byte at line " + juce::String (line) + " (byte " +
               juce::String (offset + 1) + ")";
    }
    auto read = juce::String::fromUTF8 (data, size);
    if (read.trim().isEmpty())
        return name + " is empty";
    text = std::move (read);
    return {};
}
