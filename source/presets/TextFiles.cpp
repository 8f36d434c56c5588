#include "presets/TextFiles.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace presets
{
TextFileStatus readTextFile (const juce::File& file, juce::StringArray& lines,
                             juce::String& problem)
{
#if JUCE_WINDOWS
    if (!file.exists())
        return TextFileStatus::missing;

    if (!file.existsAsFile())
    {
        problem = "it is not a regular file";
        return TextFileStatus::unreadable;
    }
#else
    struct stat info;

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        // ENOTDIR: a folder on the way is a file, so nothing can be there.
        if (errno == ENOENT || errno == ENOTDIR)
            return TextFileStatus::missing;

        problem = "it cannot be looked at (" + juce::String (std::strerror (errno)) + ")";
        return TextFileStatus::unreadable;
    }

    if (!S_ISREG (info.st_mode))
    {
        problem = "it is not a regular file";
        return TextFileStatus::unreadable;
    }
#endif

    const auto tooLarge = [&]
    {
        problem = "it is larger than " + juce::String (kMaxTextFileBytes) + " bytes";
        return TextFileStatus::unreadable;
    };

    if (file.getSize() > kMaxTextFileBytes)
        return tooLarge();

    juce::FileInputStream in (file);

    if (!in.openedOk())
    {
        problem = "it cannot be opened (" + in.getStatus().getErrorMessage() + ")";
        return TextFileStatus::unreadable;
    }

    // At most one byte more than allowed, in case the file grew since its size was read.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) kMaxTextFileBytes + 1);
    const auto size = bytes.getSize();

    if ((juce::int64) size > kMaxTextFileBytes)
        return tooLarge();

    // JUCE 7.0.5's decoder reads past the end of its input in some cases (a
    // file that holds nothing but a UTF-8 byte-order mark); zero bytes after
    // the text keep any such read inside our own buffer, where it meets the
    // end of a string.
    bytes.setSize (size + 4, true);
    auto* start = static_cast<const juce::uint8*> (bytes.getData());
    const bool onlyAByteOrderMark = size == 3 && juce::CharPointer_UTF8::isByteOrderMark (start);

    if (size > 0 && !onlyAByteOrderMark)
        lines.addLines (juce::String::createStringFromData (start, (int) size));

    return TextFileStatus::read;
}

bool readTextFileLines (const juce::File& file, juce::StringArray& lines)
{
    juce::String problem;
    return readTextFile (file, lines, problem) == TextFileStatus::read;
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
