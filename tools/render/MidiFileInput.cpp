#include "MidiFileInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render
{
juce::String readMidiFile (const juce::File& file, double sampleRate, MidiFileEvents& out)
{
    const auto quoted = "'" + file.getFullPathName() + "'";

    if (file.isDirectory())
        return "cannot read MIDI file " + quoted + ": it is a folder";

    if (!file.existsAsFile())
        return "cannot read MIDI file " + quoted + ": no such file";

    juce::FileInputStream stream (file);

    if (stream.failedToOpen())
        return "cannot read MIDI file " + quoted + ": " + stream.getStatus().getErrorMessage();

    juce::MidiFile midiFile;

    if (!midiFile.readFrom (stream, true))
        return quoted + " is not a Standard MIDI File";

    midiFile.convertTimestampTicksToSeconds();

    struct Event
    {
        juce::int64 sample;
        bool isNoteOff;
        juce::MidiMessage message;
    };

    std::vector<Event> events;
    juce::int64 last = 0;

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
    {
        const auto& track = *midiFile.getTrack (t);

        for (const auto* holder : track)
        {
            const auto& message = holder->message;
            const auto sample = (juce::int64) std::llround (message.getTimeStamp() * sampleRate);
            last = std::max (last, sample);

            // Meta events (tempo, names, end of track) are the file's own; only
            // messages a MIDI cable carries go to the processor.
            if (message.isMetaEvent())
                continue;

            events.push_back ({ sample, message.isNoteOff(), message });
        }
    }

    // Tracks merged in time order; at the same sample note-offs go first, so a
    // note that ends where the same note starts again does not cut the new one.
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& a, const Event& b)
                      {
                          if (a.sample != b.sample)
                              return a.sample < b.sample;
                          return a.isNoteOff && !b.isNoteOff;
                      });

    out = {};

    for (const auto& e : events)
    {
        out.midi.addEvent (e.message, (int) e.sample);
        out.numNotes += e.message.isNoteOn() ? 1 : 0;
    }

    out.lastEventSample = last;
    return {};
}
} // namespace render
