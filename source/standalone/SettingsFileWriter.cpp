#include "standalone/SettingsFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String describeErrno (const juce::String& what)
{
    return what + ": " + juce::String (std::strerror (errno));
}

// Writes every byte to a new file and flushes it to the disk.
juce::String writeNewFile (const juce::File& file, const void* data, size_t size)
{
    const int fd =
        ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return describeErrno ("cannot create " + file.getFileName());

    const auto* bytes = static_cast<const char*> (data);
    size_t done = 0;
    juce::String fault;

    while (done < size && fault.isEmpty())
    {
        const auto n = ::write (fd, bytes + done, size - done);

        if (n > 0)
            done += (size_t) n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            fault = describeErrno ("cannot write " + file.getFileName());
    }

    if (fault.isEmpty() && ::fsync (fd) != 0)
        fault = describeErrno ("cannot flush " + file.getFileName());
    if (::close (fd) != 0 && fault.isEmpty())
        fault = describeErrno ("cannot close " + file.getFileName());

    return fault;
}

// Makes a rename in the folder durable.
void syncFolder (const juce::File& folder)
{
    const int fd =
        ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

bool renameFile (const juce::File& from, const juce::File& to)
{
    return ::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

juce::String readParsableTarget (const juce::File& file)
{
    juce::String text;
    if (SettingsFileWriter::kindOf (file) != SettingsFileWriter::Kind::regular ||
        SettingsFileWriter::read (file, text).isNotEmpty() || !SettingsFileWriter::parses (text))
        return {};
    return text;
}
} // namespace

SettingsFileWriter::SettingsFileWriter (const juce::File& t)
    : target (t.isSymbolicLink() ? t.getLinkedTarget() : t)
{
}

juce::File SettingsFileWriter::getBackup() const
{
    return target.getSiblingFile (target.getFileName() + ".backup");
}

bool SettingsFileWriter::parses (const juce::String& text)
{
    // The whole document, and its end: JUCE's reader accepts elements left
    // open at the end of the text, so a file cut short would still read.
    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();
    if (root == nullptr || !root->hasTagName ("PROPERTIES") ||
        document.getLastParseError().isNotEmpty())
        return false;

    const auto end = text.trimEnd();
    return end.endsWith ("</PROPERTIES>") ||
           (root->getNumChildElements() == 0 && end.endsWith ("/>"));
}

SettingsFileWriter::Kind SettingsFileWriter::kindOf (const juce::File& file)
{
    struct stat info;
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT ? Kind::missing : Kind::other;
    return S_ISREG (info.st_mode) ? Kind::regular : Kind::other;
}

juce::String SettingsFileWriter::read (const juce::File& file, juce::String& text)
{
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (kindOf (file) != Kind::regular)
        return file.getFileName() + " is not a regular file";
    if (file.getSize() > kMaxBytes)
        return file.getFileName() + " is larger than 64 MB";

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return file.getFileName() + " cannot be opened";

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, (ssize_t) kMaxBytes + 1);
    const auto* data = static_cast<const char*> (bytes.getData());

    if (!juce::CharPointer_UTF8::isValidString (data, (int) bytes.getSize()))
        return file.getFileName() + " is not UTF-8 text";

    text = juce::String::fromUTF8 (data, (int) bytes.getSize());
    return {};
}

juce::String SettingsFileWriter::write (const juce::String& text) const
{
    if (kindOf (target) == Kind::other)
        return target.getFullPathName() + " is not a regular file";

    const auto folder = target.getParentDirectory();
    if (!folder.createDirectory())
        return "cannot create the folder " + folder.getFullPathName();

    const auto temporary = target.getSiblingFile ("." + target.getFileName() + ".new-" +
                                                  juce::String ((int) ::getpid()));
    temporary.deleteFile(); // left over from a process that ended mid-write

    const auto bytes = text.toStdString();
    auto fault = writeNewFile (temporary, bytes.data(), bytes.size());

    juce::String readBack;
    if (fault.isEmpty() && temporary.getSize() != (juce::int64) bytes.size())
        fault = "the written file has " + juce::String (temporary.getSize()) + " of " +
                juce::String ((juce::int64) bytes.size()) + " bytes";
    if (fault.isEmpty() && read (temporary, readBack).isNotEmpty())
        fault = "the written file cannot be read back";
    if (fault.isEmpty() && (readBack != text || !parses (readBack)))
        fault = "the written file does not read back as written";

    if (fault.isEmpty())
    {
        // The current file becomes the backup when it is a good one. A hard
        // link takes no space (on a full disk a copy could fail). One that does
        // not parse is kept under another name.
        const bool exists = kindOf (target) == Kind::regular;
        const auto current = exists ? readParsableTarget (target) : juce::String();

        if (exists && current.isEmpty())
        {
            if (!moveAside().exists())
                fault = "cannot move the unreadable " + target.getFileName() + " aside";
        }
        else if (exists)
        {
            const auto backup = getBackup();
            const auto next = backup.getSiblingFile ("." + backup.getFileName() + ".new");
            next.deleteFile();

            // A copy where the file system has no hard links.
            const auto copy = current.toStdString();
            const bool made = ::link (target.getFullPathName().toRawUTF8(),
                                      next.getFullPathName().toRawUTF8()) == 0 ||
                              writeNewFile (next, copy.data(), copy.size()).isEmpty();

            if (!made || !renameFile (next, backup))
            {
                next.deleteFile();
                fault = describeErrno ("cannot keep the previous file as " + backup.getFileName());
            }
        }
    }

    if (fault.isEmpty() && !renameFile (temporary, target))
        fault = describeErrno ("cannot rename the new file to " + target.getFileName());

    if (fault.isNotEmpty())
    {
        temporary.deleteFile();
        return fault;
    }

    syncFolder (folder);
    return {};
}

juce::Array<juce::File> SettingsFileWriter::findMovedAside() const
{
    auto found = target.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                             target.getFileName() + ".broken-*");

    // The dates in the names sort as the times do.
    std::sort (found.begin(), found.end(),
               [] (const juce::File& a, const juce::File& b)
               { return a.getFileName() < b.getFileName(); });
    return found;
}

juce::File SettingsFileWriter::moveAside() const
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    const auto stem = target.getFileName() + ".broken-" + stamp;

    // Within one second the names go on counting after the highest there is,
    // so that a newer file never takes the (older) name of one removed below.
    int highest = 0;
    for (const auto& f : findMovedAside())
        if (f.getFileName() == stem)
            highest = juce::jmax (highest, 1);
        else if (f.getFileName().startsWith (stem + "-"))
            highest = juce::jmax (
                highest, f.getFileName().fromLastOccurrenceOf ("-", false, false).getIntValue());

    const auto aside = target.getSiblingFile (
        highest == 0 ? stem : stem + "-" + juce::String (highest + 1).paddedLeft ('0', 3));

    if (aside.exists() || !renameFile (target, aside))
        return {};

    auto all = findMovedAside();
    for (int i = 0; i < all.size() - kMovedAsideKept; ++i)
        all.getReference (i).deleteFile();

    syncFolder (target.getParentDirectory());
    return aside;
}
