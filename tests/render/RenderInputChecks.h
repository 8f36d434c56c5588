#pragma once

#include "MidiFileInput.h"
#include "PresetFileInput.h"
#include "reliability/ReusedProcessor.h"

#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// What must hold after the renderer has been handed one untrusted input: the
// bytes of a MIDI file (--midi) or of a preset file (--preset-file). The fuzz
// targets run these on generated inputs and abort on a problem; the render
// tests replay the seed corpus and every reported input. Each returns an empty
// string when everything holds, otherwise what went wrong.
namespace rendercheck
{
inline std::string oneLineError (const juce::String& error)
{
    if (error.isEmpty())
        return "an empty error";

    if (error.containsAnyOf ("\r\n"))
        return "an error of more than one line: " + error.toStdString();

    return {};
}

inline std::string checkMidiData (const void* data, size_t size)
{
    constexpr double rate = 48000.0;
    constexpr double maxSeconds = 600.0;
    render::MidiFileEvents events;
    const auto error = render::readMidiData (data, size, "the input", rate, maxSeconds, events);

    if (error.isNotEmpty())
        return oneLineError (error);

    // In order, inside the allowed length, and counted as reported.
    int previous = 0, notes = 0;
    juce::int64 last = 0;

    for (const auto m : events.midi)
    {
        if (m.samplePosition < previous)
            return "events out of order";

        if (m.samplePosition > (int) (maxSeconds * rate) + 1)
            return "an event beyond the length limit";

        if (m.getMessage().isMetaEvent())
            return "a meta event reached the processor's events";

        previous = m.samplePosition;
        last = m.samplePosition;
        notes += m.getMessage().isNoteOn() ? 1 : 0;
    }

    if (last != events.lastEventSample)
        return "the last event is at " + std::to_string (last) + ", reported " +
               std::to_string (events.lastEventSample);

    if (notes != events.numNotes)
        return "note count differs";

    // The one-pass tempo conversion equals the framework's, bit for bit, and
    // the appended buffer equals one built with MidiBuffer::addEvent.
    juce::MidiFile ours, theirs;
    {
        juce::MemoryInputStream a (data, size, false), b (data, size, false);
        ours.readFrom (a, false);
        theirs.readFrom (b, false);
    }
    // The framework's conversion is the reference only where every tempo event
    // is whole (it reads a cut one from beyond its data).
    bool wholeTempoEvents = true;

    for (int t = 0; t < theirs.getNumTracks(); ++t)
        for (const auto* e : *theirs.getTrack (t))
            wholeTempoEvents = wholeTempoEvents && render::isWholeMetaEvent (e->message);

    render::convertTicksToSeconds (ours);

    if (wholeTempoEvents)
        theirs.convertTimestampTicksToSeconds();
    else
        render::convertTicksToSeconds (theirs); // at least deterministic

    juce::MidiBuffer reference;

    for (int t = 0; t < ours.getNumTracks(); ++t)
    {
        const auto& x = *ours.getTrack (t);
        const auto& y = *theirs.getTrack (t);

        for (int i = 0; i < x.getNumEvents(); ++i)
        {
            const double tx = x.getEventPointer (i)->message.getTimeStamp();
            const double ty = y.getEventPointer (i)->message.getTimeStamp();

            if (std::memcmp (&tx, &ty, sizeof (double)) != 0)
                return "the tempo conversion differs from the framework's at track " +
                       std::to_string (t) + " event " + std::to_string (i);
        }
    }

    for (const auto m : events.midi)
        reference.addEvent (m.data, m.numBytes, m.samplePosition);

    if (reference.data.size() != events.midi.data.size() ||
        (reference.data.size() > 0 && std::memcmp (reference.data.begin(), events.midi.data.begin(),
                                                   (size_t) reference.data.size()) != 0))
        return "the appended events differ from MidiBuffer::addEvent's";

    return {};
}

// The preset file is handed over as a file that lives only in memory, so a
// crashing input leaves nothing on disk; its data folder is the renderer's own
// temporary folder, removed afterwards (or by the next run after a crash).
// reused, when given, holds the one processor all inputs are checked on
// (built at the first, inside the renderer's data folder, then reset before
// each); without it every input gets a new processor.
inline std::string
checkPresetFileDataReusing (const void* data, size_t size,
                            std::unique_ptr<reliability::ReusedProcessor>* reused)
{
    const int fd = memfd_create ("velmora-preset", MFD_CLOEXEC);

    if (fd < 0)
        return "memfd_create failed";

    const bool written = size == 0 || ::write (fd, data, size) == (ssize_t) size;
    const juce::File file ("/proc/self/fd/" + juce::String (fd));
    std::string problem;

    if (!written)
        problem = "could not write the input";

    if (problem.empty())
    {
        render::ScopedDataFolder folder;
        render::PresetFileSetup setup;
        const auto error = render::preparePresetFile (file, folder, setup);

        if (error.isNotEmpty())
        {
            problem = oneLineError (error);
        }
        else if (setup.values.empty())
        {
            problem = "a preset file setting nothing was accepted";
        }
        else
        {
            std::unique_ptr<FmSynthAudioProcessor> own;
            FmSynthAudioProcessor* reusedOne = nullptr;

            if (reused != nullptr)
            {
                if (*reused == nullptr)
                    *reused = std::make_unique<reliability::ReusedProcessor>();

                problem = (*reused)->reset();
                reusedOne = &(*reused)->get();
            }
            else
            {
                own = std::make_unique<FmSynthAudioProcessor>();
            }

            auto& processor = reusedOne != nullptr ? *reusedOne : *own;
            const auto selectError = render::selectPresetFile (processor, setup, "'input'");

            if (!problem.empty())
            {
            }
            else if (selectError.isNotEmpty())
            {
                problem = oneLineError (selectError);
            }
            else
            {
                const int index = processor.getNumPresets() - 1;

                if (processor.getCurrentPresetIndex() < FmSynthAudioProcessor::kNumFactoryPresets ||
                    processor
                            .getUserPresets()[(size_t) (processor.getCurrentPresetIndex() -
                                                        FmSynthAudioProcessor::kNumFactoryPresets)]
                            .file != setup.copy)
                    problem = "the preset file was accepted but not selected (" +
                              std::to_string (processor.getCurrentPresetIndex()) + " of " +
                              std::to_string (index) + ")";
                else if (processor.isCurrentPresetModified())
                    problem = "the selected preset file shows as modified";
            }
        }
    }

    ::close (fd);
    return problem;
}

inline std::string checkPresetFileData (const void* data, size_t size)
{
    return checkPresetFileDataReusing (data, size, nullptr);
}
} // namespace rendercheck
