#include "WavFileOutput.h"

#include "InputFiles.h"

namespace render
{
namespace
{
juce::String cannotWrite (const juce::File& target, const juce::String& why)
{
    return "cannot write '" + target.getFullPathName() + "': " + why;
}
} // namespace

WavFileOutput::WavFileOutput (const juce::File& targetFile, double sampleRate, int numChannels)
    : target (targetFile)
    , temp (targetFile, juce::TemporaryFile::useHiddenFile)
{
    if (target.isDirectory())
    {
        error = cannotWrite (target, "it is a folder");
        return;
    }

    // Only a new file or an existing regular file is replaced: never a device
    // node, a FIFO or a socket (as root, moving a file over /dev/null works).
    if (pathKind (target, true) == PathKind::other)
    {
        error = cannotWrite (target, "it exists and is not a regular file");
        return;
    }

    if (!target.getParentDirectory().isDirectory())
    {
        error =
            cannotWrite (target, "the folder '" + target.getParentDirectory().getFullPathName() +
                                     "' does not exist");
        return;
    }

    auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());

    if (stream->failedToOpen())
    {
        error = cannotWrite (target, stream->getStatus().getErrorMessage());
        return;
    }

    juce::WavAudioFormat wav;
    writer.reset (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, {}, 0));

    if (writer == nullptr)
    {
        error = cannotWrite (target, "no WAV writer for " + juce::String (numChannels) +
                                         " channels at " + juce::String (sampleRate) + " Hz");
        return;
    }

    stream.release(); // the writer owns it now
}

bool WavFileOutput::write (const juce::AudioBuffer<float>& block, int numSamples)
{
    return writer != nullptr && writer->writeFromAudioSampleBuffer (block, 0, numSamples);
}

juce::String WavFileOutput::commit()
{
    if (writer == nullptr)
        return error;

    const bool flushed = writer->flush();
    writer.reset(); // closes the file and completes its header

    if (!flushed)
        return cannotWrite (target, "writing the samples failed (is the disk full?)");

    if (!temp.overwriteTargetFileWithTemporary())
        return cannotWrite (target, "the finished file could not be moved into place");

    return {};
}

juce::String writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio,
                           double sampleRate)
{
    WavFileOutput out (target, sampleRate, audio.getNumChannels());

    if (out.getError().isNotEmpty())
        return out.getError();

    if (!out.write (audio, audio.getNumSamples()))
        return cannotWrite (target, "writing the samples failed");

    return out.commit();
}

bool writeFileAtomically (const juce::File& target, const juce::MemoryBlock& data)
{
    if (pathKind (target, true) == PathKind::other || !target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    // Written and checked here: juce::File::replaceWithData ignores a failed
    // write, and so would move an empty or cut file into place on a full disk.
    {
        juce::FileOutputStream out (temp.getFile());

        if (out.failedToOpen() || !out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temp.getFile().getSize() == (juce::int64) data.getSize() &&
           temp.overwriteTargetFileWithTemporary();
}
} // namespace render
