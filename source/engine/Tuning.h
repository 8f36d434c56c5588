#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Microtuning from Scala files: a scale (.scl) and a keyboard map (.kbm) make a
// table of 128 note frequencies. Parsing reports the first fault as a sentence
// and leaves its output untouched; nothing throws.
namespace tuning
{

inline constexpr std::size_t kMaxFileBytes = 64 * 1024;
inline constexpr int kMaxScaleNotes = 1024;
inline constexpr int kNumKeys = 128;

// The scale's pitches in cents, degree 1 to N; the last one is the period.
struct Scale
{
    std::string description;
    std::vector<double> cents;
};

// Which scale degree each key plays, and the frequency of one reference key.
struct KeyboardMap
{
    int size = 0;  // keys in one repeat of the mapping; 0: one degree per key
    int first = 0; // keys outside first..last are not retuned
    int last = 127;
    int middle = 60; // the key that plays degree 0 (the first mapping entry)
    int reference = 69;
    double referenceHz = 440.0;
    int octaveDegree = 0;     // the degree one repeat of the mapping moves by; 0: the period
    std::vector<int> mapping; // a degree per entry, kUnmapped for 'x'

    static constexpr int kUnmapped = -1;
};

// The map used without a .kbm file: middle note 60 on degree 0, note 69 at 440 Hz.
KeyboardMap defaultKeyboardMap();

// A 12-tone equal scale: with the default map it is standard tuning.
Scale twelveToneEqualScale();

// Read a file's text. Return "" on success, else what is wrong with it.
std::string parseScale (std::string_view text, Scale& out);
std::string parseKeyboardMap (std::string_view text, KeyboardMap& out);

// The frequency of every key, and whether it sounds at all.
struct Table
{
    std::array<float, kNumKeys> frequency {};
    std::array<bool, kNumKeys> mapped {};
};

// Builds the table, or returns what makes the pair unusable (a reference key
// that plays no degree, a degree the scale cannot give). Keys outside the map's
// first..last keep standard tuning. Keys that would sound below 1 Hz or above
// 100 kHz do not sound.
std::string buildTable (const Scale& scale, const KeyboardMap& map, Table& out);

// Standard tuning's frequency of a key, computed exactly as the voice does.
float standardFrequency (int key) noexcept;

} // namespace tuning
