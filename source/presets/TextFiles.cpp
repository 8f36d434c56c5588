#include "presets/TextFiles.h"

#include <climits>
#include <cstdint>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace presets
{
bool readTextFileLines (const juce::File& file, juce::StringArray& lines)
{
#if JUCE_WINDOWS
    if (!file.existsAsFile())
        return false;
#else
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG (info.st_mode))
        return false;
#endif

    if (file.getSize() > kMaxTextFileBytes)
        return false;

    juce::FileInputStream in (file);

    if (!in.openedOk())
        return false;

    // At most one byte more than allowed, in case the file grew since its size was read.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) kMaxTextFileBytes + 1);

    if ((juce::int64) bytes.getSize() > kMaxTextFileBytes)
        return false;

    lines.addLines (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
    return true;
}

bool replaceTextFile (const juce::File& file, const juce::String& text)
{
    if (file.isDirectory())
        return false;

    juce::MemoryOutputStream encoded;
    encoded.writeText (text, false, false, "\r\n");

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen())
            return false;

        out.write (encoded.getData(), encoded.getDataSize());
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A write cut short by a full disk or a size limit leaves the stream
    // without an error, so the bytes that arrived are counted instead.
    if (temporary.getFile().getSize() != (juce::int64) encoded.getDataSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

int readLeadingInt (const juce::String& text) noexcept
{
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';

    if (negative)
        ++s;

    std::uint32_t v = 0;

    for (;;)
    {
        const auto c = s.getAndAdvance();

        if (c < '0' || c > '9')
            break;

        v = v * 10u + (std::uint32_t) (c - '0');
    }

    if (negative)
        v = 0u - v;

    return v <= (std::uint32_t) INT_MAX ? (int) v : -(int) ~v - 1;
}
} // namespace presets
