/*
 * Keeps a fixed table of short note patterns, chooses one to suit a preset or category, and turns
 * it into MIDI. A preset is matched first by its voice mode, then by its category, and both routes
 * end in a lookup by name in the table. The table is built on first use and never changed, so the
 * references and pointers handed out stay valid while the program runs. Times stay in seconds
 * until phraseToMidi rounds them to samples for one rate.
 */
#include "Phrases.h"

#include "engine/ParameterTable.h"
#include "presets/FactoryPresets.h"

#include <algorithm>
#include <cmath>

namespace render
{
namespace
{
// Notes of equal length, one every `step` seconds, each held for `gate`.
std::vector<PhraseNote> steps (std::initializer_list<int> notes, double step, double gate)
{
    std::vector<PhraseNote> out;
    double t = 0.0;

    // A gate shorter than the step leaves a gap between notes: the arpeggio's 0.15 s step and 0.12
    // s gate give 30 ms of silence before each next key.
    for (int n : notes)
    {
        out.push_back ({ n, t, gate });
        t += step;
    }

    return out;
}

// The same notes played with the touch varying from note to note (the velocities taken in turn),
// so that sounds that answer the touch show it; the velocities average 100.
std::vector<PhraseNote> touched (std::vector<PhraseNote> notes,
                                 std::initializer_list<juce::uint8> velocities)
{
    size_t k = 0;

    // The velocities start over when they run out, so the sixth note of the bass riff gets 100
    // again, the first of five. The list must not be empty when there are notes, as its size is
    // the divisor.
    for (auto& n : notes)
        n.velocity = *(velocities.begin() + (k++ % velocities.size()));

    return notes;
}

constexpr std::initializer_list<juce::uint8> kVariedTouch = { 100, 76, 124, 88, 112 };

std::vector<Phrase> buildPhrases()
{
    return {
        { "chord", "a held C-major chord (C4 E4 G4), 2 s",
          touched ({ { 60, 0.0, 2.0 }, { 64, 0.0, 2.0 }, { 67, 0.0, 2.0 } }, { 112, 88, 100 }) },
        { "arp", "an arpeggio up and down two octaves from C4, 150 ms steps",
          touched (steps ({ 60, 64, 67, 72, 76, 79, 84, 79, 76, 72, 67, 64 }, 0.15, 0.12),
                   kVariedTouch) },
        { "bass", "a low riff around C2, eighth notes at 120 bpm",
          touched (steps ({ 36, 36, 48, 36, 39, 41, 43, 34 }, 0.25, 0.2), kVariedTouch) },
        { "single", "middle C held 1 s", { { 60, 0.0, 1.0 } } },
        { "melody", "a melody between C4 and C5, quarter notes at 240 bpm",
          touched (steps ({ 60, 62, 64, 67, 69, 67, 64, 72 }, 0.25, 0.23), kVariedTouch) },
        { "strikes", "three single strikes (C5, G4, G5), 0.8 s apart",
          touched ({ { 72, 0.0, 0.5 }, { 67, 0.8, 0.5 }, { 79, 1.6, 0.5 } }, { 124, 76, 100 }) },
        { "held", "middle C held 2 s", { { 60, 0.0, 2.0 } } },
        { "legato", "a legato line from C3, each note pressed 0.1 s before the last is let go",
          touched ({ { 48, 0.0, 0.6 },
                     { 55, 0.5, 0.6 },
                     { 60, 1.0, 0.6 },
                     { 58, 1.5, 0.6 },
                     { 53, 2.0, 0.6 },
                     { 48, 2.5, 0.8 } },
                   kVariedTouch) },
    };
}

// For names written out in this file, each of which must match an entry of buildPhrases();
// renaming an entry there means changing it here too.
const Phrase& phraseNamed (const char* name)
{
    const auto* p = findPhrase (name);
    jassert (p != nullptr);
    return *p;
}
} // namespace

double Phrase::endSeconds() const
{
    double end = 0.0;

    // Looks at every note, since the one that starts last need not end last. A phrase without
    // notes ends at 0.
    for (const auto& n : notes)
        end = std::max (end, n.startSeconds + n.lengthSeconds);

    return end;
}

const std::vector<Phrase>& getPhrases()
{
    static const std::vector<Phrase> phrases = buildPhrases();
    return phrases;
}

const Phrase* findPhrase (const juce::String& name)
{
    for (const auto& p : getPhrases())
        if (name == p.name)
            return &p;

    return nullptr;
}

const Phrase& phraseForCategory (const juce::String& category)
{
    if (category == "Bass")
        return phraseNamed ("bass");
    if (category == "Pads")
        return phraseNamed ("chord");
    if (category == "Keys" || category == "Plucks")
        return phraseNamed ("arp");
    if (category == "Leads")
        return phraseNamed ("melody");
    if (category == "Bells")
        return phraseNamed ("strikes");
    if (category == "FX")
        return phraseNamed ("held");

    return phraseNamed ("single");
}

const Phrase& phraseForPreset (int index)
{
    const auto& preset = presets::kFactoryPresets[(size_t) index];

    // Checked before the category, so a mono bass gets the legato line and not the riff. A preset
    // that does not override voice_mode goes by its category.
    for (const auto& o : presets::getOverrides (preset))
        if (juce::String (o.paramId) == "voice_mode" && (int) o.value != params::kPoly)
            return phraseNamed ("legato");

    return phraseForCategory (preset.category);
}

int secondsToSamples (double seconds, double sampleRate)
{
    return (int) std::llround (seconds * sampleRate);
}

juce::MidiBuffer phraseToMidi (const Phrase& phrase, double sampleRate)
{
    // Note-offs first at equal times, so a note repeated right after its own
    // release is ended before it starts again.
    struct Event
    {
        int sample;
        bool on;
        int note;
        // Kept as an integer type so that noteOn takes it as a MIDI velocity up to 127, not as a
        // float from 0 to 1.
        juce::uint8 velocity;
    };

    std::vector<Event> events;

    for (const auto& n : phrase.notes)
    {
        events.push_back (
            { secondsToSamples (n.startSeconds, sampleRate), true, n.noteNumber, n.velocity });
        events.push_back ({ secondsToSamples (n.startSeconds + n.lengthSeconds, sampleRate), false,
                            n.noteNumber, 0 });
    }

    // Events that tie on both sample and kind keep their table order, which the stable sort
    // guarantees, so a chord's notes go out as listed.
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& a, const Event& b)
                      { return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on); });

    juce::MidiBuffer midi;

    // addEvent places an event after those already at the same sample, so the sorted order carries
    // over into the buffer.
    for (const auto& e : events)
        midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, e.velocity)
                            : juce::MidiMessage::noteOff (1, e.note),
                       e.sample);

    return midi;
}
} // namespace render
