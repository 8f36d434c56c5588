// Checks a WAV file recorded from a plug-in playing a known sequence of notes.
//
// Usage: velmora_capture_check FILE --note OFFSET:SECONDS:HZ [--note ...] [options]
//
// OFFSET is the note's start in seconds relative to the first note, which is
// found in the audio itself (the first sample above the onset threshold), so
// the check does not depend on when the recording started. For every note and
// every channel the middle of the held part must have the expected pitch
// (rising zero crossings) and a clear level; over the whole file every sample
// must be finite and below the peak limit; there must be no dropout (a run of
// exact zeros) while a note is held; and after the last note-off the release
// must sound and then fall below the silence threshold, staying there for the
// final --tail seconds of the file.
//
// Prints what it measured and one line per failed check; exits 0 only when
// every check passes, 1 on a failed check, 2 on bad usage or an unreadable file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// offset and seconds are counted from the detected onset, so the note is held from offset to
// offset + seconds. parseNote lets through only offset >= 0, seconds > 0.4 and hz > 0, and main's
// measuring window relies on that.
struct Note
{
    double offset = 0.0;
    double seconds = 0.0;
    double hz = 0.0;
};

// Holds the defaults that parseOptions overwrites one by one. Levels are linear amplitudes on the
// scale readWav produces, where 1.0 is full scale, and times are in seconds.
struct Options
{
    std::string file;
    std::vector<Note> notes;
    // A fraction of the expected frequency, not a number of hertz: with 0.02 a 440 Hz note passes
    // from 431.2 to 448.8 Hz.
    double pitchTolerance = 0.02;
    double minRms = 0.01;
    // May lie above 1.0 because float files can hold samples beyond full scale; 16-bit input never
    // gets past 1.0.
    double maxPeak = 4.0;
    double onsetThreshold = 1.0e-3;
    double silence = 1.0e-4;
    double tailSeconds = 0.5;
    int channels = 2;
    // A run of exactly this length already fails. At 48 kHz, 64 samples last about 1.3 ms.
    int dropoutSamples = 64;
};

// Samples are stored per channel, as channels[c][frame]. readWav gives every channel the same
// length, which is why numFrames can ask the first one alone.
struct Audio
{
    double sampleRate = 0.0;
    std::vector<std::vector<float>> channels;
    std::size_t numFrames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Ends the process with status 2 and never returns, so the parsing functions need no error result:
// code after a failed check is simply not reached.
[[noreturn]] void usage (const char* message)
{
    std::fprintf (stderr, "velmora_capture_check: %s\n", message);
    std::fprintf (stderr,
                  "usage: velmora_capture_check FILE --note OFFSET:SECONDS:HZ [--note ...]\n"
                  "       [--pitch-tolerance F] [--min-rms F] [--max-peak F] [--onset F]\n"
                  "       [--silence F] [--tail SECONDS] [--channels N] [--dropout SAMPLES]\n");
    std::exit (2);
}

double parseNumber (const std::string& text, const char* what)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);

    // strtod stops at the first character it can't use, so anything but the terminator there
    // rejects input such as "0.5x". Empty text needs its own test because end then already points
    // at the terminator, and isfinite turns away "inf" and "nan", which strtod accepts.
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite (value))
        usage ((std::string ("not a number for ") + what + ": " + text).c_str());

    return value;
}

// Splits at the first two colons, so "1.5:1:220" becomes offset 1.5, length 1 and 220 Hz. A third
// colon stays in the frequency text, where parseNumber rejects it.
Note parseNote (const std::string& text)
{
    const auto first = text.find (':');
    // With no first colon the result is npos as well, so the single test below covers both a
    // missing first and a missing second separator.
    const auto second = first == std::string::npos ? first : text.find (':', first + 1);

    if (second == std::string::npos)
        usage (("--note wants OFFSET:SECONDS:HZ, got " + text).c_str());

    Note n;
    n.offset = parseNumber (text.substr (0, first), "note offset");
    n.seconds = parseNumber (text.substr (first + 1, second - first - 1), "note length");
    n.hz = parseNumber (text.substr (second + 1), "note frequency");

    // main measures from 0.2 s after the start to 0.05 s before the end. A length above 0.4 s
    // leaves more than 0.15 s for that, which is about 33 cycles at 220 Hz.
    if (n.offset < 0.0 || n.seconds <= 0.4 || n.hz <= 0.0)
        usage (("a note needs offset >= 0, length > 0.4 s and a frequency: " + text).c_str());

    return n;
}

// Takes options and the file name in any order. Repeating an option keeps the last value, except
// that each --note adds a note, and a second file name is an error.
Options parseOptions (int argc, char** argv)
{
    Options o;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Advances the loop's own i, so the consumed argument isn't looked at again as an option.
        // Whatever follows is taken as the value, even when it begins with a dash.
        auto value = [&]() -> std::string
        {
            if (i + 1 >= argc)
                usage (("missing value after " + arg).c_str());
            return argv[++i];
        };

        if (arg == "--note")
            o.notes.push_back (parseNote (value()));
        else if (arg == "--pitch-tolerance")
            o.pitchTolerance = parseNumber (value(), "--pitch-tolerance");
        else if (arg == "--min-rms")
            o.minRms = parseNumber (value(), "--min-rms");
        else if (arg == "--max-peak")
            o.maxPeak = parseNumber (value(), "--max-peak");
        else if (arg == "--onset")
            o.onsetThreshold = parseNumber (value(), "--onset");
        else if (arg == "--silence")
            o.silence = parseNumber (value(), "--silence");
        else if (arg == "--tail")
            o.tailSeconds = parseNumber (value(), "--tail");
        else if (arg == "--channels")
            o.channels = (int) parseNumber (value(), "--channels");
        else if (arg == "--dropout")
            o.dropoutSamples = (int) parseNumber (value(), "--dropout");
        else if (!arg.empty() && arg[0] == '-')
            usage (("unknown option " + arg).c_str());
        else if (o.file.empty())
            o.file = arg;
        else
            usage ("more than one file given");
    }

    if (o.file.empty())
        usage ("no file given");
    if (o.notes.empty())
        usage ("no --note given");
    // Tested before sorting, so it applies to the first --note as typed. As parseNote refuses
    // negative offsets, no other note can start before this one, and the onset found in the audio
    // can stand for time zero.
    if (o.notes.front().offset != 0.0)
        usage ("the first --note must have offset 0");

    // main reads the last element as the final note, and the note numbers in its output follow
    // this order rather than that of the command line.
    std::sort (o.notes.begin(), o.notes.end(),
               [] (const Note& a, const Note& b) { return a.offset < b.offset; });
    return o;
}

// Assembles a little-endian value byte by byte, which works at any alignment and on any host byte
// order: 44 AC 00 00 gives 44100. Each byte is widened before its shift, since a top byte of 0x80
// or more shifted by 24 would not fit a signed int.
std::uint32_t readU32 (const unsigned char* p)
{
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) |
           ((std::uint32_t) p[3] << 24);
}

// Little-endian like readU32: the bytes FE FF give 0xfffe, the extensible format tag readWav looks
// for.
std::uint16_t readU16 (const unsigned char* p)
{
    return (std::uint16_t) (p[0] | (p[1] << 8));
}

// Reads a RIFF/WAVE file holding 32-bit float samples (plain or extensible
// format, as jack_capture writes by default) or 16-bit PCM.
bool readWav (const std::string& path, Audio& audio, std::string& error)
{
    std::ifstream in (path, std::ios::binary);

    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }

    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)),
                                            std::istreambuf_iterator<char>());

    // The length test comes first so that both comparisons stay inside the buffer. Bytes 4 to 7,
    // the RIFF size field, are not looked at.
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = path + " is not a RIFF/WAVE file";
        return false;
    }

    int format = 0, numChannels = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    // Each chunk is a 4-byte name, a 4-byte size and then its payload. Chunks with other names are
    // stepped over, and the loop ends when no full 8-byte header is left.
    for (std::size_t pos = 12; pos + 8 <= bytes.size();)
    {
        const auto* chunk = bytes.data() + pos;
        const std::size_t size = readU32 (chunk + 4);
        // Limits the declared size to the bytes that really follow the header, so a data chunk
        // claiming more than the file holds still yields the samples present without reading past
        // the buffer.
        const std::size_t available = std::min (size, bytes.size() - pos - 8);

        // Offsets here count from the chunk header, so the payload starts at 8. The bit depth ends
        // at byte 24, which is why 16 payload bytes are required.
        if (std::memcmp (chunk, "fmt ", 4) == 0 && available >= 16)
        {
            format = readU16 (chunk + 8);
            numChannels = readU16 (chunk + 10);
            audio.sampleRate = readU32 (chunk + 12);
            bits = readU16 (chunk + 22);

            // WAVE_FORMAT_EXTENSIBLE: the format is the start of the sub-format GUID.
            if (format == 0xfffe && available >= 40)
                format = readU16 (chunk + 32);
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            // Points into bytes, so it is valid only within this function. Decoding waits until
            // the loop is over, because only then are both the format and the data known.
            data = chunk + 8;
            dataSize = available;
        }

        // Chunks are padded to an even length and the size field doesn't count the pad byte: a
        // size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }

    // Tag 3 is IEEE float and tag 1 is integer PCM. For an extensible file, format already holds
    // the sub-format's tag by now, so both kinds of header meet in these two tests.
    const bool isFloat = format == 3 && bits == 32;
    const bool isPcm16 = format == 1 && bits == 16;

    if (data == nullptr || numChannels <= 0 || audio.sampleRate <= 0.0 || !(isFloat || isPcm16))
    {
        error = path + ": no data chunk or an unsupported sample format (format " +
                std::to_string (format) + ", " + std::to_string (bits) + " bits)";
        return false;
    }

    const std::size_t bytesPerSample = (std::size_t) bits / 8;
    // Integer division drops an incomplete last frame: 10 data bytes of 16-bit stereo, at 4 bytes
    // a frame, give 2 frames.
    const std::size_t frames = dataSize / (bytesPerSample * (std::size_t) numChannels);
    audio.channels.assign ((std::size_t) numChannels, std::vector<float> (frames));

    for (std::size_t f = 0; f < frames; ++f)
    {
        for (std::size_t c = 0; c < (std::size_t) numChannels; ++c)
        {
            // The file interleaves its channels. In stereo float, frame 3 of channel 1 starts at
            // (3 * 2 + 1) * 4 = 28 bytes.
            const auto* p = data + (f * (std::size_t) numChannels + c) * bytesPerSample;
            float v = 0.0f;

            if (isFloat)
            {
                const std::uint32_t raw = readU32 (p);
                // Copies the bit pattern; a cast would convert the integer's value instead. NaN
                // and infinity come through unchanged, which main needs in order to count them.
                std::memcpy (&v, &raw, sizeof (v));
            }
            else
            {
                // The cast to a signed 16-bit type has to precede the one to float, or negative
                // samples would come out as large positive ones. 0x8000 becomes -1.0 and 0x7fff
                // just under 1.0.
                v = (float) (std::int16_t) readU16 (p) / 32768.0f;
            }

            audio.channels[c][f] = v;
        }
    }

    return true;
}

// Frequency from the rising zero crossings in [begin, end), each crossing
// placed between its two samples by linear interpolation.
double measureFrequency (const std::vector<float>& x, std::size_t begin, std::size_t end,
                         double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (std::size_t i = begin; i + 1 < end; ++i)
    {
        // Zero counts as not yet risen, so a wave passing exactly through it is counted once: in
        // -1, 0, 1 only the pair 0, 1 matches.
        if (x[i] <= 0.0f && x[i + 1] > 0.0f)
        {
            // For samples -0.2 and 0.6 the crossing lies 0.2 / 0.8 = 0.25 of a sample after i. The
            // divisor is positive whenever the test above holds.
            const double t = (double) i + (double) -x[i] / (double) (x[i + 1] - x[i]);

            if (crossings == 0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    // Too few crossings give 0 Hz, which main reports as a wrong pitch under any tolerance below
    // 1.
    if (crossings < 3)
        return 0.0;

    // N crossings enclose N - 1 periods: 101 crossings spread over 10909.09 samples at 48 kHz give
    // 440 Hz.
    return sampleRate * (crossings - 1) / (last - first);
}

// An empty range yields 0 instead of dividing by zero. A sine of amplitude 0.1 gives about 0.071.
double rms (const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    if (end <= begin)
        return 0.0;

    double sum = 0.0;

    for (std::size_t i = begin; i < end; ++i)
        sum += (double) x[i] * (double) x[i];

    return std::sqrt (sum / (double) (end - begin));
}

// Returns 0 for an empty range. A NaN sample leaves the running maximum alone, because std::max
// keeps its first argument when the comparison is false.
double peak (const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    double p = 0.0;

    for (std::size_t i = begin; i < end; ++i)
        p = std::max (p, (double) std::fabs (x[i]));

    return p;
}

// Any non-zero sample resets the run, so 0, 0, 0.3, 0 gives 2. Only exact zeros count, so a very
// quiet but live signal is not taken for a gap.
std::size_t longestZeroRun (const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    std::size_t longest = 0, run = 0;

    for (std::size_t i = begin; i < end; ++i)
    {
        run = x[i] == 0.0f ? run + 1 : 0;
        longest = std::max (longest, run);
    }

    return longest;
}
} // namespace

int main (int argc, char** argv)
{
    const Options options = parseOptions (argc, argv);
    Audio audio;
    std::string error;

    if (!readWav (options.file, audio, error))
    {
        std::fprintf (stderr, "velmora_capture_check: %s\n", error.c_str());
        return 2;
    }

    int failures = 0;
    // Records a failure and carries on, so one run can report several. Only a silent capture and
    // one too short for its notes return at once, since later steps need those frames.
    auto fail = [&] (const std::string& what)
    {
        std::printf ("FAIL: %s\n", what.c_str());
        ++failures;
    };

    const double sr = audio.sampleRate;
    const std::size_t frames = audio.numFrames();
    std::printf ("capture: %d channel(s), %.0f Hz, %.3f s\n", (int) audio.channels.size(), sr,
                 (double) frames / sr);

    if ((int) audio.channels.size() != options.channels)
        fail ("expected " + std::to_string (options.channels) + " channels, the file has " +
              std::to_string (audio.channels.size()));

    // Non-finite samples and the overall peak, over the whole file.
    std::size_t nonFinite = 0;
    double overallPeak = 0.0;

    // Non-finite values are kept out of the peak, so the number printed still describes the
    // ordinary samples.
    for (const auto& ch : audio.channels)
        for (float v : ch)
        {
            if (!std::isfinite (v))
                ++nonFinite;
            else
                overallPeak = std::max (overallPeak, (double) std::fabs (v));
        }

    std::printf ("non-finite samples: %zu, peak: %.4f\n", nonFinite, overallPeak);

    if (nonFinite > 0)
        fail (std::to_string (nonFinite) + " samples are NaN or infinite");
    if (overallPeak >= options.maxPeak)
        fail ("peak " + std::to_string (overallPeak) + " is not below " +
              std::to_string (options.maxPeak));

    // The first note starts where any channel first rises above the onset threshold.
    std::size_t onset = frames;

    // Each channel is searched only up to the earliest onset found so far, so the result is the
    // minimum over the channels. Assigning i also ends the inner loop, as i < onset no longer
    // holds.
    for (const auto& ch : audio.channels)
        for (std::size_t i = 0; i < ch.size() && i < onset; ++i)
            if (std::fabs (ch[i]) > options.onsetThreshold)
                onset = i;

    if (onset == frames)
    {
        fail ("the capture is silent: no sample rises above " +
              std::to_string (options.onsetThreshold));
        return 1;
    }

    std::printf ("first note starts at %.3f s\n", (double) onset / sr);

    // Converts a time after the onset to a frame index: with the onset at frame 24000 and 48 kHz,
    // 0.2 s gives 33600. The clamp to the file's length keeps the ranges built from it inside the
    // channel vectors.
    const auto toFrame = [&] (double secondsAfterOnset)
    { return std::min (frames, onset + (std::size_t) std::llround (secondsAfterOnset * sr)); };

    const Note& lastNote = options.notes.back();
    const double lastOff = lastNote.offset + lastNote.seconds;
    // Computed without toFrame on purpose of the next test: a clamped value would hide how far the
    // notes run past the end of the file.
    const std::size_t lastOffFrame = onset + (std::size_t) std::llround (lastOff * sr);
    const std::size_t tailFrames = (std::size_t) std::llround (options.tailSeconds * sr);

    // With the onset at 0.5 s, a 1 s note and a 0.5 s tail at 48 kHz, this needs more than 72000 +
    // 24000 = 96000 frames. It also ensures that the release loop below starts inside the file.
    if (lastOffFrame + tailFrames >= frames)
    {
        fail ("the notes started too late in the capture (first at " +
              std::to_string ((double) onset / sr) +
              " s): the last note-off and the silent tail do not fit");
        return 1;
    }

    for (std::size_t n = 0; n < options.notes.size(); ++n)
    {
        const Note& note = options.notes[n];
        // Skip the attack and stop short of the note-off.
        const std::size_t begin = toFrame (note.offset + 0.2);
        const std::size_t end = toFrame (note.offset + note.seconds - 0.05);
        // Zero runs are looked for over the whole held span, attack included, while pitch and
        // level use the narrower window. A 1 s note at offset 0 is measured from 0.2 to 0.95 s but
        // searched for gaps from 0 to 1 s.
        const std::size_t heldBegin = toFrame (note.offset);
        const std::size_t heldEnd = toFrame (note.offset + note.seconds);

        for (std::size_t c = 0; c < audio.channels.size(); ++c)
        {
            const auto& x = audio.channels[c];
            const double hz = measureFrequency (x, begin, end, sr);
            const double level = rms (x, begin, end);
            const std::size_t zeros = longestZeroRun (x, heldBegin, heldEnd);
            const std::string where =
                "note " + std::to_string (n + 1) + " channel " + std::to_string (c + 1);

            std::printf ("%s: %.2f Hz (expected %.2f), rms %.4f, longest zero run %zu\n",
                         where.c_str(), hz, note.hz, level, zeros);

            if (std::fabs (hz - note.hz) > options.pitchTolerance * note.hz)
                fail (where + ": pitch " + std::to_string (hz) + " Hz is not within " +
                      std::to_string (options.pitchTolerance * 100.0) + " % of " +
                      std::to_string (note.hz) + " Hz");
            if (level < options.minRms)
                fail (where + ": rms " + std::to_string (level) + " is below " +
                      std::to_string (options.minRms));
            if ((int) zeros >= options.dropoutSamples)
                fail (where + ": " + std::to_string (zeros) +
                      " consecutive zero samples while the note is held (a dropout)");
        }
    }

    // After the last note-off the release must sound, then end, and the file must
    // stay below the silence threshold for its final tail.
    double releasePeak = 0.0;
    // Starting at the note-off makes the printed fade time 0 when nothing after it exceeds the
    // silence threshold, and keeps the subtraction there from going below zero.
    std::size_t lastAudible = lastOffFrame;

    for (const auto& ch : audio.channels)
    {
        releasePeak = std::max (releasePeak, peak (ch, lastOffFrame, toFrame (lastOff + 0.05)));

        // Runs to the end of the file rather than stopping at the first quiet sample, because a
        // decaying wave passes near zero in every cycle. What remains is the last loud frame of
        // any channel.
        for (std::size_t i = lastOffFrame; i < frames; ++i)
            if (std::fabs (ch[i]) > options.silence)
                lastAudible = std::max (lastAudible, i);
    }

    const double tailPeak = [&]
    {
        double p = 0.0;
        for (const auto& ch : audio.channels)
            p = std::max (p, peak (ch, frames - tailFrames, frames));
        return p;
    }();

    std::printf ("release: peak %.4f in the first 50 ms after note-off, below %.0e from %.3f s "
                 "after note-off, final %.2f s peak %.2e\n",
                 releasePeak, options.silence, (double) (lastAudible - lastOffFrame) / sr,
                 options.tailSeconds, tailPeak);

    // Uses the same floor as the held level, here applied to the peak of the loudest channel in
    // the first 50 ms after the note-off.
    if (releasePeak <= options.minRms)
        fail ("no release: the sound stops at note-off instead of fading");
    if (tailPeak > options.silence)
        fail ("the release does not end: the final " + std::to_string (options.tailSeconds) +
              " s still peak at " + std::to_string (tailPeak));

    std::printf ("%s\n", failures == 0 ? "capture check passed" : "capture check FAILED");
    return failures == 0 ? 0 : 1;
}
