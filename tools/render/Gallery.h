#pragma once

#include "BankAudition.h"

#include <juce_graphics/juce_graphics.h>

// The audition gallery: one WAV and one picture per factory preset, an HTML
// page that lists them by category with players and a table of measurements,
// and the same table as CSV. Every link on the page is relative, so the folder
// works opened from disk and can be moved as a whole.
namespace render
{
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 240;

// "017-vintage-ep": the index and the name in lower case with dashes.
juce::String galleryFileStem (int index, const juce::String& name);

// The preset's name and category over a spectrogram (time across, log
// frequency up, 30 Hz to 20 kHz) with the waveform's envelope drawn over it.
juce::Image drawAuditionPicture (const PresetAudition& audition, double sampleRate);

juce::String makeGalleryPage (const std::vector<PresetAudition>& bank, const LevelReport& report,
                              double renderSeconds, int jobs);
juce::String makeMeasurementsCsv (const std::vector<PresetAudition>& bank,
                                  const LevelReport& report);

struct GalleryResult
{
    juce::String error; // empty on success
    std::vector<PresetAudition> bank;
    LevelReport report;
    double seconds = 0.0;
};

// The free space asked of an audition folder before rendering starts.
inline constexpr size_t kProbeBytes = 1 << 20;

// Writes `bytes` bytes into a new file in folder, syncs and removes it. Returns
// an empty string when that worked, otherwise the system's reason.
juce::String probeWritableFolder (const juce::File& folder, size_t bytes);

// Renders the bank on `jobs` threads into folder (created when missing):
// NNN-name.wav and NNN-name.png per preset, index.html and measurements.csv.
// An unwritable folder fails before rendering; a write that fails later (a
// full disk) removes every file this run wrote, and the folder if it made it.
GalleryResult writeGallery (const juce::File& folder, int jobs);
} // namespace render
