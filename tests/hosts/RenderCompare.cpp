// Compares two recordings of the same notes: one made in a host, one rendered
// by the plug-in's own processor. They cannot be bit-identical (a recording
// through JACK starts at some block, free-running modulation has another
// phase), so they are compared by what a listener hears: the level and the
// spectrum of the same stretch after the first onset.
//
// Usage: velmora_render_compare A.wav B.wav [--start S] [--seconds S]
//        [--level-db D] [--band-db D] [--floor-db D]
//   The stretch starts S seconds after each file's onset (the first sample
//   above 1e-3 in any channel) and lasts --seconds. Per channel, the RMS levels
//   must agree within --level-db, and the Welch-averaged spectra, summed into
//   third-octave bands from 40 Hz to 16 kHz, must agree within --band-db in
//   every band no more than --floor-db below the loudest band.
// Prints every measurement; exits 0 when all agree, 1 when not, 2 on bad usage
// or an unreadable file. Reads 16/24/32-bit PCM and 32-bit float WAV.

#include <algorithm>
#include <cmath>
#include <complex>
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
// Decoded recording, filled by readWav alone. Once readWav returns, the rate is above zero and
// there is at least one channel, so main and onset index channels[0] without asking; a channel may
// still hold zero frames.
struct Audio
{
    double sampleRate = 0.0;
    // Indexed as channels[c][f]. readWav gives all channels the same number of frames, which is
    // why the length of the first one stands for the file.
    std::vector<std::vector<double>> channels;
};

// Ends the process with status 2, which keeps bad input apart from status 1, a real disagreement.
// Since it never returns, callers need no fallback value after it.
[[noreturn]] void usage (const std::string& message)
{
    std::fprintf (stderr, "velmora_render_compare: %s\n", message.c_str());
    std::fprintf (stderr, "usage: velmora_render_compare A.wav B.wav [--start S] [--seconds S]\n"
                          "       [--level-db D] [--band-db D] [--floor-db D]\n");
    std::exit (2);
}

// Assembles a little-endian value by starting at the highest byte and shifting down to the lowest:
// the bytes 34 12 (hex) give 0x12, then 0x1234. There is no bounds check, so the caller must know
// that all the bytes lie inside d.
std::uint32_t readLe (const std::vector<unsigned char>& d, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | d[at + (std::size_t) i];
    return v;
}

Audio readWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<unsigned char> d ((std::istreambuf_iterator<char> (in)),
                                        std::istreambuf_iterator<char>());

    if (d.size() < 12 || std::memcmp (d.data(), "RIFF", 4) != 0 ||
        std::memcmp (d.data() + 8, "WAVE", 4) != 0)
        usage ("not a WAV file: " + path);

    int format = 0, numChannels = 0, bits = 0;
    Audio audio;
    std::size_t at = 12;

    // Walks the chunks in file order, each an 8-byte header followed by its body. Unknown chunks
    // are stepped over, and a data chunk counts only once a fmt chunk has set the channel count.
    while (at + 8 <= d.size())
    {
        const auto size = (std::size_t) readLe (d, at + 4, 4);
        const auto body = at + 8;

        // A chunk that claims more bytes than the file holds ends the walk. This bounds the sample
        // reads below; if it was the data chunk, channels stays empty and the file is refused at
        // the end.
        if (body + size > d.size())
            break;

        if (std::memcmp (d.data() + at, "fmt ", 4) == 0 && size >= 16)
        {
            format = (int) readLe (d, body, 2);
            numChannels = (int) readLe (d, body + 2, 2);
            audio.sampleRate = readLe (d, body + 4, 4);
            bits = (int) readLe (d, body + 14, 2);

            // The extensible format code says only that the real code comes later, in the first
            // two bytes of the subformat field at offset 24. Requiring 26 bytes keeps that read
            // inside the chunk.
            if (format == 0xfffe && size >= 26)
                format = (int) readLe (d, body + 24, 2);
        }
        else if (std::memcmp (d.data() + at, "data", 4) == 0 && numChannels > 0)
        {
            const auto frameBytes = (std::size_t) (numChannels * bits / 8);
            // A zero frame size would divide by zero, so it yields no frames. Otherwise the
            // division rounds down and drops a partial frame at the end.
            const auto frames = frameBytes == 0 ? 0 : size / frameBytes;
            audio.channels.assign ((std::size_t) numChannels, std::vector<double> (frames));

            for (std::size_t f = 0; f < frames; ++f)
                for (int c = 0; c < numChannels; ++c)
                {
                    const auto p = body + f * frameBytes + (std::size_t) (c * bits / 8);
                    double v = 0.0;

                    if (format == 3 && bits == 32)
                    {
                        const auto raw = readLe (d, p, 4);
                        float x;
                        std::memcpy (&x, &raw, 4);
                        v = x;
                    }
                    else if (format == 1 && (bits == 16 || bits == 24 || bits == 32))
                    {
                        // Moves the sample's sign bit to bit 31, so that one signed conversion and
                        // one divisor serve all three widths. In 16 bits, 0x4000 becomes
                        // 0x40000000 and reads as 0.5, while 0x8000 becomes 0x80000000 and reads
                        // as -1.0.
                        const auto raw = readLe (d, p, bits / 8) << (32 - bits);
                        v = (double) (std::int32_t) raw / 2147483648.0;
                    }
                    else
                        usage ("unsupported sample format in " + path);

                    audio.channels[(std::size_t) c][f] = v;
                }
        }

        // RIFF pads odd-sized chunks to an even length without counting the pad byte: a body of 5
        // bytes advances by 6.
        at = body + size + (size & 1);
    }

    if (audio.channels.empty() || audio.sampleRate <= 0.0)
        usage ("no audio in " + path);

    return audio;
}

// Scans frame by frame across all channels, so the channels of a file share one onset and keep
// their relative timing. A file that never passes the threshold returns its frame count, which
// main's length check then turns into a failure.
std::size_t onset (const Audio& audio)
{
    const auto frames = audio.channels[0].size();

    for (std::size_t f = 0; f < frames; ++f)
        for (const auto& channel : audio.channels)
            if (std::abs (channel[f]) > 1.0e-3)
                return f;

    return frames;
}

// In-place forward radix-2 transform without scaling. The length must be a power of two, because
// both the bit reversal and the doubling passes rely on it.
void fft (std::vector<std::complex<double>>& x)
{
    const auto n = x.size();

    // Reorders the input by bit-reversed index, with j counting upwards from its top bit: for n =
    // 8 it runs 4, 2, 6 and so on. Swapping only when i < j moves each pair once; a second swap
    // would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }

    for (std::size_t len = 2; len <= n; len <<= 1)
    {
        const auto w = std::polar (1.0, -2.0 * M_PI / (double) len);
        for (std::size_t i = 0; i < n; i += len)
        {
            std::complex<double> wk (1.0);
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w)
            {
                // Both inputs are copied before either slot is overwritten, since the two results
                // land where the inputs were.
                const auto a = x[i + k], b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
}

// Third-octave band energies (Welch average of Hann-windowed 4096-point frames, half overlap).
std::vector<double> bandEnergies (const std::vector<double>& x, double rate,
                                  std::vector<double>& centres)
{
    constexpr std::size_t n = 4096;
    std::vector<double> power (n / 2, 0.0);
    int frames = 0;

    // Only whole frames are used, so a tail shorter than a frame is left out. One second at 48 kHz
    // gives 22 frames, starting 2048 samples apart.
    for (std::size_t start = 0; start + n <= x.size(); start += n / 2, ++frames)
    {
        std::vector<std::complex<double>> buffer (n);
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] =
                x[start + i] * (0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) n));
        fft (buffer);
        for (std::size_t k = 0; k < n / 2; ++k)
            power[k] += std::norm (buffer[k]);
    }

    centres.clear();
    std::vector<double> bands;

    // Each step is a third of an octave, which gives 26 centres; the last is near 12.9 kHz, as the
    // next would pass 16 kHz.
    for (double centre = 40.0; centre <= 16000.0; centre *= std::pow (2.0, 1.0 / 3.0))
    {
        const double lo = centre * std::pow (2.0, -1.0 / 6.0),
                     hi = centre * std::pow (2.0, 1.0 / 6.0);
        double sum = 0.0;
        for (std::size_t k = 0; k < n / 2; ++k)
        {
            // Bins lie rate / 4096 apart, about 11.7 Hz at 48 kHz, so the 80 Hz band (71.3 to 89.8
            // Hz) holds just bin 7 at 82.0 Hz. The upper edge is exclusive because the next band
            // begins there.
            const double hz = (double) k * rate / (double) n;
            if (hz >= lo && hz < hi)
                sum += power[k];
        }
        centres.push_back (centre);
        // The average makes the result independent of how many frames fitted; the maximum avoids
        // dividing by zero when none did.
        bands.push_back (sum / std::max (frames, 1));
    }

    return bands;
}

// Takes squared quantities, hence the factor 10. The lower clamp turns silence into -300 dB, so
// differences stay finite.
double db (double energy)
{
    return 10.0 * std::log10 (std::max (energy, 1.0e-30));
}

double parseNumber (const char* text)
{
    char* end = nullptr;
    const double v = std::strtod (text, &end);
    // Rejects text with no number in it, text with leftovers such as 1.5x, and the inf and nan
    // that strtod would accept.
    if (end == text || *end != '\0' || !std::isfinite (v))
        usage (std::string ("not a number: ") + text);
    return v;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        usage ("two files are needed");

    double startSeconds = 0.05, seconds = 1.0, levelDb = 0.5, bandDb = 1.5, floorDb = 40.0;

    for (int i = 3; i < argc; i += 2)
    {
        if (i + 1 >= argc)
            usage (std::string ("no value for ") + argv[i]);
        const std::string option = argv[i];
        const double value = parseNumber (argv[i + 1]);
        if (option == "--start")
            startSeconds = value;
        else if (option == "--seconds")
            seconds = value;
        else if (option == "--level-db")
            levelDb = value;
        else if (option == "--band-db")
            bandDb = value;
        else if (option == "--floor-db")
            floorDb = value;
        else
            usage ("unknown option " + option);
    }

    const auto a = readWav (argv[1]), b = readWav (argv[2]);

    if (a.sampleRate != b.sampleRate || a.channels.size() != b.channels.size())
    {
        std::printf ("the files differ in rate or channels (%g Hz x %zu, %g Hz x %zu)\n",
                     a.sampleRate, a.channels.size(), b.sampleRate, b.channels.size());
        return 1;
    }

    const auto length = (std::size_t) (seconds * a.sampleRate);
    const auto skip = (std::size_t) (startSeconds * a.sampleRate);
    // Each file is measured from its own onset, so different lead-ins cancel out: onsets at frames
    // 1000 and 1600 with a skip of 2400 start at 3400 and 4000.
    const auto onsetA = onset (a) + skip, onsetB = onset (b) + skip;

    // Must come before the copies below, whose iterators would otherwise run past the end of a
    // channel.
    if (onsetA + length > a.channels[0].size() || onsetB + length > b.channels[0].size())
    {
        std::printf ("a file is too short for %.3f s after its onset (or holds no sound)\n",
                     seconds);
        return 1;
    }

    bool ok = true;

    for (std::size_t c = 0; c < a.channels.size(); ++c)
    {
        const std::vector<double> x (a.channels[c].begin() + (long) onsetA,
                                     a.channels[c].begin() + (long) (onsetA + length));
        const std::vector<double> y (b.channels[c].begin() + (long) onsetB,
                                     b.channels[c].begin() + (long) (onsetB + length));
        double ex = 0.0, ey = 0.0;
        for (std::size_t i = 0; i < length; ++i)
        {
            ex += x[i] * x[i];
            ey += y[i] * y[i];
        }

        // Both sums cover the same number of samples, so their ratio in dB equals the RMS
        // difference without dividing by the length.
        const double levelDifference = db (ex) - db (ey);
        std::printf ("channel %zu: level %.2f dB vs %.2f dB RMS (difference %.3f dB)\n", c + 1,
                     db (ex / (double) length), db (ey / (double) length), levelDifference);
        if (std::abs (levelDifference) > levelDb)
        {
            std::printf ("channel %zu: levels differ by more than %.2f dB\n", c + 1, levelDb);
            ok = false;
        }

        std::vector<double> centres;
        const auto bx = bandEnergies (x, a.sampleRate, centres),
                   by = bandEnergies (y, b.sampleRate, centres);
        // The reference is the louder of the two files' peaks, so both are held to one floor.
        const double loudest = db (std::max (*std::max_element (bx.begin(), bx.end()),
                                             *std::max_element (by.begin(), by.end())));
        double worst = 0.0;
        int compared = 0;

        for (std::size_t k = 0; k < bx.size(); ++k)
        {
            // A band is skipped only when it is quiet in both files. With the loudest at 20 dB and
            // a floor of 40, a band at -10 dB in one file and -60 dB in the other is still
            // compared, and fails.
            if (std::max (db (bx[k]), db (by[k])) < loudest - floorDb)
                continue;
            ++compared;
            const double difference = db (bx[k]) - db (by[k]);
            worst = std::max (worst, std::abs (difference));
            if (std::abs (difference) > bandDb)
            {
                std::printf ("channel %zu: band %.0f Hz differs by %.2f dB (%.1f vs %.1f dB)\n",
                             c + 1, centres[k], difference, db (bx[k]), db (by[k]));
                // A failure is only noted, so the remaining bands and channels are still measured
                // and printed.
                ok = false;
            }
        }

        std::printf ("channel %zu: %d third-octave bands compared, largest difference %.3f dB\n",
                     c + 1, compared, worst);
    }

    return ok ? 0 : 1;
}
