/*
 * Looks at paths and loads bounded files through POSIX calls, reporting failures as text rather
 * than exceptions. pathKind only classifies a path, while readRegularFile opens first and then
 * checks the open descriptor, so swapping the path in between cannot change what gets read. The
 * size is enforced twice, from fstat and again while reading.
 */
#include "InputFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace render
{
PathKind pathKind (const juce::File& file, bool followLinks)
{
    struct stat info
    {
    };
    const auto path = file.getFullPathName().toRawUTF8();

    // Only a path that does not exist counts as missing; a failure such as denied permission gives
    // other.
    if ((followLinks ? ::stat (path, &info) : ::lstat (path, &info)) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::missing : PathKind::other;

    return S_ISREG (info.st_mode) ? PathKind::regularFile : PathKind::other;
}

juce::String readRegularFile (const juce::File& file, juce::int64 maxBytes,
                              const juce::String& what, juce::MemoryBlock& data)
{
    const auto prefix = "cannot read " + what + " '" + file.getFullPathName() + "': ";

    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for ever.
    // The descriptor is checked with fstat, so what is read is what was checked.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return prefix + (errno == ENOENT ? juce::String ("no such file")
                                         : juce::String (std::strerror (errno)));

    struct stat info
    {
    };
    juce::String error;

    // These checks run before any read, so a device or an oversized file costs no buffer.
    if (::fstat (fd, &info) != 0)
        error = std::strerror (errno);
    else if (S_ISDIR (info.st_mode))
        error = "it is a folder";
    else if (!S_ISREG (info.st_mode))
        error = "it is not a regular file (a device, a FIFO or a socket)";
    else if ((juce::int64) info.st_size > maxBytes)
        error = "it is " + juce::String ((juce::int64) info.st_size) + " bytes, more than the " +
                juce::String (maxBytes) + " bytes such a file may have";

    if (error.isEmpty())
    {
        // Read at most one byte beyond the limit, in case the file grows meanwhile.
        data.setSize ((size_t) info.st_size + 1, false);
        size_t total = 0;

        for (;;)
        {
            const auto got =
                ::read (fd, static_cast<char*> (data.getData()) + total, data.getSize() - total);

            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
            {
                error = std::strerror (errno);
                break;
            }

            if (got == 0)
                break;

            total += (size_t) got;

            // A full buffer means the file outgrew its fstat size. For 100 bytes the buffer is
            // 101, so normally one byte stays free and the next read returns 0 at the end.
            if (total == data.getSize())
            {
                if ((juce::int64) total > maxBytes)
                {
                    error = "it is larger than the " + juce::String (maxBytes) +
                            " bytes such a file may have";
                    break;
                }

                // The new size always exceeds total, since a read of zero bytes would look like
                // the end of the file.
                data.ensureSize (std::min ((size_t) maxBytes + 1, total * 2 + 1));
            }
        }

        data.setSize (total);
    }

    ::close (fd);

    if (error.isNotEmpty())
    {
        data.reset();
        return prefix + error;
    }

    return {};
}
} // namespace render
