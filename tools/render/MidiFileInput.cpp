#include "MidiFileInput.h"

#include "InputFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace render
{
namespace
{
// JUCE's MIDI file reader takes a message that starts with the byte F7 (a
// Standard MIDI File's escape) for a short message and asserts that it is not
// one, then reads it as a single byte. While a file is parsed this logger
// notes that assertion, so the file can be refused with a clear reason
// instead; every other message goes on to the logger that was set before.
class EscapeAssertionLogger : private juce::Logger
{
public:
    EscapeAssertionLogger()
        : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (this);
    }

    ~EscapeAssertionLogger() override { juce::Logger::setCurrentLogger (previous); }

    bool sawEscape() const noexcept { return escapes > 0; }

private:
    void logMessage (const juce::String& message) override
    {
        if (message == "JUCE Assertion failure in juce_MidiMessage.cpp:107")
        {
            ++escapes;
            return;
        }

        juce::Logger::setCurrentLogger (previous);
        juce::Logger::writeToLog (message);
        juce::Logger::setCurrentLogger (this);
    }

    juce::Logger* previous;
    int escapes = 0;
};
} // namespace

namespace
{
// The meta event type, read only from the message's own bytes (the
// framework's type checks look at a second byte that a cut event lacks).
int metaTypeOf (const juce::MidiMessage& m)
{
    const auto* raw = m.getRawData();
    return m.getRawDataSize() >= 2 && raw[0] == 0xff ? raw[1] : -1;
}
} // namespace

bool isWholeMetaEvent (const juce::MidiMessage& m)
{
    const auto* raw = m.getRawData();

    if (m.getRawDataSize() < 1 || raw[0] != 0xff)
        return true; // not a meta event

    if (m.getRawDataSize() < 3)
        return false;

    double unused = 0.0;
    return metaTypeOf (m) != 0x51 || readTempo (m, unused);
}

bool readTempo (const juce::MidiMessage& m, double& secondsPerQuarterNote)
{
    // The framework's tempo reader takes three data bytes whatever the event's
    // length, so a cut tempo event would be read from beyond its data.
    const int size = m.getRawDataSize();
    const auto* raw = m.getRawData();

    if (size < 3 || metaTypeOf (m) != 0x51)
        return false;

    const auto length = juce::MidiMessage::readVariableLengthValue (raw + 2, size - 2);

    if (!length.isValid() || length.value < 3 || size - 2 - length.bytesUsed < 3)
        return false;

    const auto* d = raw + 2 + length.bytesUsed;
    secondsPerQuarterNote =
        (((unsigned int) d[0] << 16) | ((unsigned int) d[1] << 8) | d[2]) / 1000000.0;
    return true;
}

void convertTicksToSeconds (juce::MidiFile& file)
{
    // The tempo and time signature events, in the order the framework's
    // findAllTempoEvents and findAllTimeSigEvents collect them.
    juce::MidiMessageSequence tempoEvents;

    for (const int type : { 0x51, 0x58 })
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* holder : *file.getTrack (t))
                if (metaTypeOf (holder->message) == type)
                    tempoEvents.addEvent (holder->message);

    const int timeFormat = file.getTimeFormat();

    if (timeFormat == 0)
        return;

    // Every event's tick time, visited in increasing order; the tempo walk below
    // is then carried from one event to the next instead of restarting.
    std::vector<juce::MidiMessage*> events;

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        auto& track = *const_cast<juce::MidiMessageSequence*> (file.getTrack (t));

        for (int j = 0; j < track.getNumEvents(); ++j)
            events.push_back (&track.getEventPointer (j)->message);
    }

    std::stable_sort (events.begin(), events.end(),
                      [] (const juce::MidiMessage* a, const juce::MidiMessage* b)
                      { return a->getTimeStamp() < b->getTimeStamp(); });

    if (timeFormat < 0)
    {
        for (auto* m : events)
            m->setTimeStamp (m->getTimeStamp() / (-(timeFormat >> 8) * (timeFormat & 0xff)));

        return;
    }

    // The state of the framework's walk through the tempo events: it stops at
    // the first tempo event at or after the time asked for, so for increasing
    // times it only ever moves forward.
    double lastTime = 0, correctedTime = 0;
    const auto tickLen = 1.0 / (timeFormat & 0x7fff);
    auto secsPerTick = 0.5 * tickLen;
    const int numTempoEvents = tempoEvents.getNumEvents();
    int i = 0;

    for (auto* m : events)
    {
        const double time = m->getTimeStamp();

        for (; i < numTempoEvents; ++i)
        {
            const auto& tempo = tempoEvents.getEventPointer (i)->message;
            const auto eventTime = tempo.getTimeStamp();

            if (eventTime >= time)
                break;

            correctedTime += (eventTime - lastTime) * secsPerTick;
            lastTime = eventTime;

            double secondsPerQuarterNote = 0.0;

            if (readTempo (tempo, secondsPerQuarterNote))
                secsPerTick = tickLen * secondsPerQuarterNote;

            while (i + 1 < numTempoEvents)
            {
                const auto& next = tempoEvents.getEventPointer (i + 1)->message;

                if (next.getTimeStamp() != eventTime)
                    break;

                if (readTempo (next, secondsPerQuarterNote))
                    secsPerTick = tickLen * secondsPerQuarterNote;

                ++i;
            }
        }

        m->setTimeStamp (correctedTime + (time - lastTime) * secsPerTick);
    }
}

bool appendInOrder (juce::MidiBuffer& buffer, const juce::MidiMessage& message, int samplePosition)
{
    return appendInOrder (buffer, message.getRawData(), message.getRawDataSize(), samplePosition);
}

bool appendInOrder (juce::MidiBuffer& buffer, const juce::uint8* data, int numBytes,
                    int samplePosition)
{
    if (numBytes <= 0)
        return true;

    if (numBytes > 0xffff)
        return false;

    // The buffer's stored form: the sample position, the size, then the bytes.
    const auto position = (juce::int32) samplePosition;
    const auto size = (juce::uint16) numBytes;
    juce::uint8 header[sizeof (position) + sizeof (size)];
    std::memcpy (header, &position, sizeof (position));
    std::memcpy (header + sizeof (position), &size, sizeof (size));

    buffer.data.addArray (static_cast<const juce::uint8*> (header), (int) sizeof (header));
    buffer.data.addArray (data, numBytes);
    return true;
}

juce::String readMidiData (const void* data, size_t size, const juce::String& name,
                           double sampleRate, double maxSeconds, MidiFileEvents& out)
{
    out = {};
    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile midiFile;
    bool read = false, escape = false;

    {
        EscapeAssertionLogger logger;
        // No note-offs are invented for notes the file never ends: such a note
        // sounds until the tail ends the render. (The framework's matching
        // is quadratic in the notes, and asserts on note numbers above 127.)
        read = midiFile.readFrom (stream, false);
        escape = logger.sawEscape();
    }

    if (!read)
        return name + " is not a Standard MIDI File";

    if (escape)
        return name + " holds an F7 escape message, which is not read here";

    convertTicksToSeconds (midiFile);

    struct Event
    {
        juce::int64 sample;
        bool isNoteOff;
        const juce::MidiMessage* message;
    };

    std::vector<Event> events;

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
    {
        const auto& track = *midiFile.getTrack (t);

        for (const auto* holder : track)
        {
            const auto& message = holder->message;

            // Meta events (tempo, names, end of track) are the file's own; only
            // messages a MIDI cable carries go to the processor, and only they
            // decide how long the render is.
            if (message.isMetaEvent())
                continue;

            const double seconds = message.getTimeStamp();

            if (!(seconds <= maxSeconds))
                return name + " plays for longer than the " + juce::String (maxSeconds) +
                       " s allowed (an event at " + juce::String (seconds, 1) +
                       " s); raise --max-length to render it";

            const auto sample = (juce::int64) std::llround (std::max (0.0, seconds) * sampleRate);
            events.push_back ({ sample, message.isNoteOff(), &message });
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

    for (const auto& e : events)
    {
        if (e.sample > std::numeric_limits<int>::max())
            return name + " is too long to render at this sample rate";

        if (appendInOrder (out.midi, *e.message, (int) e.sample))
        {
            out.numNotes += e.message->isNoteOn() ? 1 : 0;
            out.lastEventSample = e.sample;
        }
    }

    return {};
}

juce::String readMidiFile (const juce::File& file, double sampleRate, MidiFileEvents& out,
                           double maxSeconds)
{
    juce::MemoryBlock bytes;
    const auto error = readRegularFile (file, kMaxMidiFileBytes, "MIDI file", bytes);

    if (error.isNotEmpty())
        return error;

    return readMidiData (bytes.getData(), bytes.getSize(), "'" + file.getFullPathName() + "'",
                         sampleRate, maxSeconds, out);
}
} // namespace render
