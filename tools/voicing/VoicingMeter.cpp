// velmora-voicing: plays every factory preset through the real processor on a
// phrase that fits its category and prints the numbers the bank is voiced by:
// RMS level over the phrase and its distance from the bank's median, peak,
// attack time, spectral centroid, and how far a held note has fallen after
// 1.9 s (plucks and bells should fall away, pads should hold).
//
// Usage: velmora-voicing [--csv FILE] [--only INDEX ...] [--set ID=VALUE ...]
// --only limits the printed rows (the median is still taken over the whole
// bank); --set changes a parameter after every recall, to try a change before
// writing it into the table.

#include "PresetAudition.h"

#include <cstdio>

namespace
{
struct Row
{
    int index;
    voicing::Measurement m;
    double fall;
};

void usage()
{
    std::fprintf (stderr,
                  "usage: velmora-voicing [--csv FILE] [--only INDEX ...] [--set ID=VALUE ...]\n");
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Keep the user's own presets and favourites out of it.
    const auto dataFolder = juce::File::createTempFile ("velmora-voicing");
    dataFolder.createDirectory();
    FmSynthAudioProcessor::setVelmoraDataFolderOverride (dataFolder);

    juce::String csvPath;
    std::vector<int> only;
    voicing::Settings settings;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--csv" && i + 1 < argc)
            csvPath = argv[++i];
        else if (arg == "--only" && i + 1 < argc)
            only.push_back (juce::String (argv[++i]).getIntValue());
        else if (arg == "--set" && i + 1 < argc && juce::String (argv[i + 1]).contains ("="))
        {
            const juce::String setting (argv[++i]);
            settings.emplace_back (
                setting.upToFirstOccurrenceOf ("=", false, false),
                setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
        }
        else
        {
            usage();
            return 2;
        }
    }

    std::vector<Row> rows;
    std::vector<double> all, voiced;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        rows.push_back ({ i, voicing::measure (i, settings), voicing::heldFallDb (i, settings) });
        all.push_back (rows.back().m.rmsDb);
        if (!voicing::isGivenPreset (i))
            voiced.push_back (rows.back().m.rmsDb);
    }

    const double med = voicing::median (all);

    std::printf ("%-4s %-20s %-7s %-10s %8s %7s %8s %8s %9s %8s\n", "idx", "name", "cat", "phrase",
                 "rms dB", "d med", "peak dB", "att ms", "centr Hz", "held dB");

    int outside = 0;
    double lo = 1e9, hi = -1e9;

    for (const auto& r : rows)
    {
        const auto& p = presets::kFactoryPresets[(size_t) r.index];
        const double d = r.m.rmsDb - med;
        const bool given = voicing::isGivenPreset (r.index);
        const bool flagged = std::abs (d) > 4.0 || r.m.peakDb > 6.0 || !r.m.finite;

        if (!given)
        {
            lo = std::min (lo, d);
            hi = std::max (hi, d);
            outside += std::abs (d) > 4.0 ? 1 : 0;
        }

        if (!only.empty() && std::find (only.begin(), only.end(), r.index) == only.end())
            continue;

        std::printf ("%-4d %-20s %-7s %-10s %8.1f %+7.1f %8.1f %8.0f %9.0f %8.1f %s\n", r.index,
                     p.name, p.category, r.m.phrase.c_str(), r.m.rmsDb, d, r.m.peakDb,
                     1000.0 * r.m.attack, r.m.centroid, r.fall,
                     given ? "(given)" : (flagged ? "<<" : ""));
    }

    std::printf ("\nmedian RMS %.1f dBFS (all 128; %.1f over the 121 voiced)\n", med,
                 voicing::median (voiced));
    std::printf ("voiced presets: %+.1f .. %+.1f dB from the median, %d outside +-4 dB\n", lo, hi,
                 outside);

    if (csvPath.isNotEmpty())
    {
        juce::String csv ("index,name,category,phrase,rms_db,peak_db,attack_ms,centroid_hz,"
                          "held_fall_db\n");

        for (const auto& r : rows)
        {
            const auto& p = presets::kFactoryPresets[(size_t) r.index];
            csv << r.index << "," << p.name << "," << p.category << "," << r.m.phrase.c_str() << ","
                << juce::String (r.m.rmsDb, 2) << "," << juce::String (r.m.peakDb, 2) << ","
                << juce::String (1000.0 * r.m.attack, 0) << "," << juce::String (r.m.centroid, 0)
                << "," << juce::String (r.fall, 2) << "\n";
        }

        juce::File::getCurrentWorkingDirectory().getChildFile (csvPath).replaceWithText (csv);
    }

    FmSynthAudioProcessor::setVelmoraDataFolderOverride (juce::File());
    dataFolder.deleteRecursively();
    return 0;
}
