/*
 * Plays the factory bank through auditionBank and writes a folder with a WAV and a picture per
 * preset, a CSV table and an HTML page. writeGallery runs the whole: it probes the folder, saves
 * each preset's files from the audition callback, then builds the level report and the two summary
 * files from the finished bank. The callback can run on several threads, so the error text and the
 * list of written files share one mutex, and text drawing has another. A failure or an interrupt
 * removes what was written. The file stem and the "p007" style anchors tie files, page and table
 * together and must be formed alike everywhere.
 */
#include "Gallery.h"

#include "Fft.h"
#include "Interrupt.h"
#include "OfflineRender.h"
#include "WavFileOutput.h"
#include "presets/FactoryPresets.h"
#include "style/Fonts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace render
{
namespace
{
// Text is drawn one picture at a time: the font engine's glyph cache and
// faces are shared by every thread.
std::mutex textMutex;

// Height in pixels of the strip above the plot that holds the name and the level.
constexpr int kTitleHeight = 30;
// An order of 11 gives 2048 points: at 48 kHz that is bins 23.4 Hz apart and a frame of about 43
// ms. A higher order separates low notes better but blurs attacks.
constexpr int kSpectrogramOrder = 11;
// Bottom of the logarithmic axis, which cannot start at 0 Hz. The page's text names 30 Hz and 20
// kHz literally, so it has to follow a change here.
constexpr double kLowestHz = 30.0;
constexpr double kHighestHz = 20000.0;
// The level drawn in the darkest colour; 0 dB gets the brightest one.
constexpr double kFloorDb = -100.0;

// Black through violet and orange to pale yellow, indexed by 0..255.
std::array<juce::PixelRGB, 256> makeColourMap()
{
    // Only the colours along the gradient are used, so its end points are arbitrary.
    juce::ColourGradient g (juce::Colour (0xff000004), 0.0f, 0.0f, juce::Colour (0xfffcffa4), 1.0f,
                            0.0f, false);
    g.addColour (0.25, juce::Colour (0xff420a68));
    g.addColour (0.5, juce::Colour (0xff932667));
    g.addColour (0.72, juce::Colour (0xffdd513a));
    g.addColour (0.88, juce::Colour (0xfffca50a));

    std::array<juce::PixelRGB, 256> map {};

    for (int i = 0; i < 256; ++i)
    {
        // Dividing by 255 rather than 256 lets the first and last entries hit the two end colours
        // exactly.
        const auto c = g.getColourAtPosition ((double) i / 255.0);
        map[(size_t) i].setARGB (255, c.getRed(), c.getGreen(), c.getBlue());
    }

    return map;
}

// The mean of the channels, so a signal at full scale in both still reads 1.0, while opposite
// signals cancel. The caller must keep i inside the buffer; the maximum with 1 guards the division
// when there are no channels.
float mixedSample (const juce::AudioBuffer<float>& audio, juce::int64 i)
{
    float x = 0.0f;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        x += audio.getSample (ch, (int) i);

    return x / (float) std::max (1, audio.getNumChannels());
}

// Computes one windowed transform per pixel column and maps its bins to rows on a logarithmic
// scale. It writes pixels directly and takes no lock, so several pictures can be computed at once.
void drawSpectrogram (juce::Image& image, juce::Rectangle<int> area,
                      const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // Built once, on first use; the language makes this initialisation safe between threads, and
    // the table is only read afterwards.
    static const auto colours = makeColourMap();

    const Fft fft (kSpectrogramOrder);
    const int n = fft.size();
    const auto window = hannWindow (n);
    const auto length = (juce::int64) audio.getNumSamples();
    const int w = area.getWidth();
    const int h = area.getHeight();
    // The axis ends at half the sample rate when that is lower, as there are no bins above it.
    // drawAuditionPicture repeats this formula for its grid.
    const double topHz = std::min (kHighestHz, sampleRate * 0.5);

    // Bin range of every pixel row, from the top (highest frequency) down.
    std::vector<double> rowLow ((size_t) h), rowHigh ((size_t) h);

    for (int y = 0; y < h; ++y)
    {
        // Row 0 gives topHz and row h - 1 gives 30 Hz, with equal ratios between rows: halfway
        // down a 30 Hz to 20 kHz axis lies 775 Hz. The plot must be more than one row high.
        auto hzAt = [&] (double row)
        { return kLowestHz * std::pow (topHz / kLowestHz, 1.0 - row / (double) (h - 1)); };
        // Converts hertz to a fractional bin: 1000 Hz at 48 kHz is 1000 * 2048 / 48000 = 42.7.
        // Reaching half a row each way makes neighbouring rows meet without a gap.
        rowLow[(size_t) y] = hzAt (y + 0.5) * n / sampleRate;
        rowHigh[(size_t) y] = hzAt (y - 0.5) * n / sampleRate;
    }

    std::vector<std::complex<float>> frame ((size_t) n);
    std::vector<float> magnitude ((size_t) n / 2 + 1);
    // Lives until the function returns, so the pixel access has ended before the caller opens a
    // Graphics on the same image.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    // A Hann-windowed sine of amplitude 1 peaks at n / 4.
    const float fullScale = (float) n / 4.0f;

    for (int x = 0; x < w; ++x)
    {
        // The middle of the column's share of the audio. With 100 columns over 1000 samples,
        // column 0 is centred on sample 5 and column 99 on 995. The frame length is fixed, so
        // frames overlap in a short render and leave gaps in a very long one.
        const auto centre = (juce::int64) (((double) x + 0.5) / (double) w * (double) length);

        for (int i = 0; i < n; ++i)
        {
            const auto s = centre - n / 2 + i;
            // Frames at both ends reach beyond the audio, and silence fills the missing part.
            const float v = s >= 0 && s < length ? mixedSample (audio, s) : 0.0f;
            frame[(size_t) i] = { v * window[(size_t) i], 0.0f };
        }

        fft.perform (frame.data());

        // The input is real, so the upper half of the transform mirrors the lower and is left out.
        // Dividing by fullScale makes a sine of amplitude 1 read as 1, that is 0 dB.
        for (int k = 0; k <= n / 2; ++k)
            magnitude[(size_t) k] = std::abs (frame[(size_t) k]) / fullScale;

        for (int y = 0; y < h; ++y)
        {
            const double lo = rowLow[(size_t) y];
            const double hi = rowHigh[(size_t) y];
            float m = 0.0f;

            // Near the bottom of the axis several rows fall within one bin; taking the nearest bin
            // there would draw wide steps.
            if (hi - lo < 1.0)
            {
                // Narrower than a bin: interpolate between the two nearest.
                const double b = std::clamp (0.5 * (lo + hi), 0.0, (double) n / 2 - 1.0);
                // The clamp above stops at n / 2 - 1 so that b0 + 1 is still a valid index. For
                // 100 Hz at 48 kHz b is 4.27, which mixes 73% of bin 4 with 27% of bin 5.
                const int b0 = (int) b;
                const float frac = (float) (b - b0);
                m = magnitude[(size_t) b0] * (1.0f - frac) + magnitude[(size_t) b0 + 1] * frac;
            }
            else
            {
                // Rounding outwards includes bins the row merely touches. The clamp is needed
                // because the top row reaches half a row above topHz, which can lie beyond the
                // last bin.
                const int b0 = std::clamp ((int) std::floor (lo), 0, n / 2);
                const int b1 = std::clamp ((int) std::ceil (hi), 0, n / 2);

                // The loudest bin stands for the row, so a lone partial stays visible where a mean
                // over many quiet bins would hide it.
                for (int b = b0; b <= b1; ++b)
                    m = std::max (m, magnitude[(size_t) b]);
            }

            // The logarithm of zero is avoided by sending silence straight to the floor.
            const double db = m > 0.0f ? 20.0 * std::log10 (m) : kFloorDb;
            // Maps -100..0 dB to 0..255: -50 dB gives 127.5, rounded to 128. Louder or quieter
            // values are held at the ends, as is needed for a valid table index.
            const int c =
                juce::jlimit (0, 255, (int) std::lround ((db - kFloorDb) / -kFloorDb * 255.0));
            // The cast requires an image in RGB format, which drawAuditionPicture creates.
            auto* p = reinterpret_cast<juce::PixelRGB*> (
                pixels.getPixelPointer (area.getX() + x, area.getY() + y));
            *p = colours[(size_t) c];
        }
    }
}

// Takes the lowest and highest sample around each column, fills between them and strokes the two
// outlines. It scans the samples afresh per column, with windows that may overlap.
void drawEnvelope (juce::Graphics& g, juce::Rectangle<int> area,
                   const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto length = (juce::int64) audio.getNumSamples();
    // Each column spans at least 20 ms, longer than a period of the lowest bass
    // notes, so the outline follows the envelope rather than single cycles.
    const auto reach = (juce::int64) (0.01 * sampleRate);
    const float mid = (float) area.getCentreY();
    const float half = (float) area.getHeight() * 0.5f;
    juce::Path upper, lower;

    for (int x = 0; x < area.getWidth(); ++x)
    {
        const auto centre = (juce::int64) (((double) x + 0.5) / area.getWidth() * (double) length);
        // Half the width of the column's window. In a plot 800 pixels wide, 10 s at 48 kHz is 300
        // samples each way, so the 480 of reach apply and windows overlap; for 20 s it is 600,
        // enough to cover the audio without gaps.
        const auto span = std::max (reach, (juce::int64) ((double) length / area.getWidth() / 2));
        // Starting from zero keeps the centre line inside the column, even where the samples are
        // all on one side of it.
        float lo = 0.0f, hi = 0.0f;

        for (auto i = std::max ((juce::int64) 0, centre - span);
             i < std::min (centre + span, length); ++i)
        {
            const float v = mixedSample (audio, i);
            lo = std::min (lo, v);
            hi = std::max (hi, v);
        }

        // Full scale (0 dBFS) fills the height; beyond it the column turns red.
        // A faint fill keeps the spectrogram readable under the envelope, and
        // its outline shows the shape.
        const bool over = hi > 1.0f || lo < -1.0f;
        // Rows count downwards, so the positive peak is subtracted from the middle. The peak is
        // held at full scale, and the colour alone shows that it went beyond.
        const float top = mid - std::min (hi, 1.0f) * half;
        const float bottom = mid - std::max (lo, -1.0f) * half;
        const float px = (float) (area.getX() + x);
        g.setColour (over ? juce::Colour (0x99ff4040) : juce::Colour (0x26ffffff));
        // At least one pixel high, so that silence still shows as a line.
        g.fillRect (px, top, 1.0f, std::max (1.0f, bottom - top));

        // A path needs a starting point before lines can be added to it.
        if (x == 0)
        {
            upper.startNewSubPath (px, top);
            lower.startNewSubPath (px, bottom);
        }
        else
        {
            upper.lineTo (px, top);
            lower.lineTo (px, bottom);
        }
    }

    // Stroked after the loop, so the outlines lie on top of the fills of their neighbouring
    // columns.
    g.setColour (juce::Colour (0xd9ffffff));
    g.strokePath (upper, juce::PathStrokeType (1.0f));
    g.strokePath (lower, juce::PathStrokeType (1.0f));
}

// Digital silence has a level of minus infinity, which gets a fixed spelling here; any other value
// that is not finite prints the same.
juce::String formatDb (double db)
{
    return std::isfinite (db) ? juce::String (db, 1) : juce::String ("-inf");
}

// A level difference with its sign, rounded to 0.1 dB ("+0.0" rather than "-0.0").
juce::String formatSignedDb (double db)
{
    if (!std::isfinite (db))
        return formatDb (db);

    // Rounded before the sign is chosen. For -0.04 the result is -0.0, which compares equal to
    // zero and prints as "+0.0", while -0.26 prints as "-0.3".
    const double rounded = std::round (db * 10.0) / 10.0;
    return rounded > 0.0 || rounded == 0.0 ? "+" + juce::String (std::abs (rounded), 1)
                                           : juce::String (rounded, 1);
}

// The ampersand has to be replaced first; later it would also hit the ones just inserted and turn
// "&lt;" into "&amp;lt;".
juce::String escapeHtml (const juce::String& text)
{
    return text.replace ("&", "&amp;")
        .replace ("<", "&lt;")
        .replace (">", "&gt;")
        .replace ("\"", "&quot;")
        .replace ("'", "&#39;");
}

// Quotes a field only when a comma, a quote or a line break would upset the row, and doubles the
// quotes inside: Big "A" becomes "Big ""A""".
juce::String csvField (const juce::String& text)
{
    if (text.containsAnyOf (",\"\n"))
        return "\"" + text.replace ("\"", "\"\"") + "\"";

    return text;
}

// The "> " marks a release still under way when the render ended, so the time is a lower bound, as
// in "> 9.80".
juce::String releaseText (const Measurements& m)
{
    return (m.releaseComplete ? "" : "> ") + juce::String (m.releaseSeconds, 2);
}

bool contains (const std::vector<int>& list, int index)
{
    return std::find (list.begin(), list.end(), index) != list.end();
}

// Links to the presets' figures with their level. An index serves both as the position in the bank
// and as the anchor number, so it must be valid for the bank and the bank must be in preset order.
juce::String presetList (const std::vector<PresetAudition>& bank, const std::vector<int>& indexes,
                         bool withPeak)
{
    juce::StringArray items;

    for (int i : indexes)
    {
        const auto& a = bank[(size_t) i];
        // Padding to three digits has to match the figure ids in makeGalleryPage: preset 7 is
        // "#p007" in both.
        items.add ("<a href=\"#p" + juce::String (i).paddedLeft ('0', 3) + "\">" +
                   juce::String (i) + " " + escapeHtml (a.name) + "</a> (" +
                   formatDb (withPeak ? a.measurements.peakDb : a.measurements.rmsDb) + " dBFS" +
                   (withPeak ? " peak" : " RMS") + ")");
    }

    return items.isEmpty() ? juce::String ("none") : items.joinIntoString (", ");
}

// The same links and the same index rule as presetList, with loudness in LUFS in place of a dBFS
// level.
juce::String loudnessList (const std::vector<PresetAudition>& bank, const std::vector<int>& indexes)
{
    juce::StringArray items;

    for (int i : indexes)
        items.add ("<a href=\"#p" + juce::String (i).paddedLeft ('0', 3) + "\">" +
                   juce::String (i) + " " + escapeHtml (bank[(size_t) i].name) + "</a> (" +
                   formatDb (bank[(size_t) i].measurements.loudnessLufs) + " LUFS)");

    return items.isEmpty() ? juce::String ("none") : items.joinIntoString (", ");
}
} // namespace

// Makes a file name of lower-case ASCII letters, digits and single hyphens: index 5 with "Soft
// Pad #2" gives "005-soft-pad-2". The index in front keeps presets with equal or unusable names
// apart; a name without a usable character gives just "005". The page, the CSV and writeGallery
// all call this, so their names agree.
juce::String galleryFileStem (int index, const juce::String& name)
{
    juce::String slug;
    bool dash = false;

    for (auto c : name.toLowerCase())
    {
        // Letters outside ASCII count as separators, so "Café Pad" becomes "caf-pad".
        if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128)
        {
            // A hyphen is held back until the next usable character arrives. Runs of separators
            // thus shrink to one, and none appears at the start or the end.
            if (dash && slug.isNotEmpty())
                slug << "-";
            slug << juce::String::charToString (c);
            dash = false;
        }
        else
        {
            dash = true;
        }
    }

    return juce::String (index).paddedLeft ('0', 3) + (slug.isEmpty() ? "" : "-" + slug);
}

// Layers the picture from back to front: spectrogram, grid, phrase end, envelope, title strip,
// text. The spectrogram comes first because it overwrites its pixels rather than blending with
// them. The audition threads call this at the same time, so new text drawing belongs under
// textMutex.
juce::Image drawAuditionPicture (const PresetAudition& a, double sampleRate)
{
    juce::Image image (juce::Image::RGB, kPictureWidth, kPictureHeight, true);
    const auto plot =
        juce::Rectangle<int> (0, kTitleHeight, kPictureWidth, kPictureHeight - kTitleHeight);

    drawSpectrogram (image, plot, a.audio, sampleRate);

    juce::Graphics g (image);
    const double seconds = a.audio.getNumSamples() / sampleRate;
    // The tiny lower bound avoids a division by zero for an empty render.
    auto xAt = [&] (double t)
    { return (float) (t / std::max (seconds, 1.0e-9) * plot.getWidth()); };

    // Frequency grid lines at 100 Hz, 1 kHz and 10 kHz.
    const double topHz = std::min (kHighestHz, sampleRate * 0.5);
    // The inverse of the row formula in drawSpectrogram, with the same ends and the same height
    // minus one, so a line falls on the row of its frequency. On an axis up to 20 kHz, 1 kHz lies
    // about 46% of the way down. Change both together.
    auto yAt = [&] (double hz)
    {
        return (float) plot.getY() +
               (float) ((1.0 - std::log (hz / kLowestHz) / std::log (topHz / kLowestHz)) *
                        (plot.getHeight() - 1));
    };

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    for (double hz : { 100.0, 1000.0, 10000.0 })
        g.drawHorizontalLine ((int) yAt (hz), 0.0f, (float) kPictureWidth);

    // Seconds along the bottom; the phrase's end (its last note-off) as a line.
    for (int s = 1; s < seconds; ++s)
        g.drawVerticalLine ((int) xAt (s), (float) plot.getBottom() - 6.0f,
                            (float) plot.getBottom());

    // The note-off is stored as a sample position. What lies to the right of this line is release
    // and tail.
    const double phraseEnd = (double) a.timing.lastNoteOff / sampleRate;
    g.setColour (juce::Colour (0x9966d9ff));
    g.drawVerticalLine ((int) xAt (phraseEnd), (float) plot.getY(), (float) plot.getBottom());

    drawEnvelope (g, plot, a.audio, sampleRate);

    g.setColour (juce::Colour (0xff16161d));
    g.fillRect (0, 0, kPictureWidth, kTitleHeight);

    {
        // Taken only for the text, so the costly spectrogram and envelope of other pictures can go
        // on meanwhile.
        const std::lock_guard<std::mutex> lock (textMutex);
        g.setColour (juce::Colours::white);
        g.setFont (velmoraFont (18.0f, true));
        g.drawText (a.name, 10, 0, kPictureWidth - 20, kTitleHeight,
                    juce::Justification::centredLeft, true);

        g.setColour (juce::Colour (0xffb8b8c8));
        g.setFont (velmoraFont (13.0f));
        // Drawn across the same strip as the name but aligned to the right, so a very long name
        // would run into it.
        g.drawText ("#" + juce::String (a.index) + "   " + a.category + "   " + a.phrase->name +
                        " phrase   " + formatDb (a.measurements.rmsDb) + " dBFS RMS",
                    10, 0, kPictureWidth - 20, kTitleHeight, juce::Justification::centredRight,
                    true);

        g.setFont (velmoraFont (11.0f));

        auto label = [&] (const juce::String& text, juce::Rectangle<int> box,
                          juce::Justification justification)
        {
            // The backing is as wide as the text plus 3 pixels on either side, so the font has to
            // be set before this is called.
            const int w = g.getCurrentFont().getStringWidth (text) + 6;
            // Decides which edge of the box stays put. Justification::right keeps the right edge,
            // and any other value keeps the left.
            const auto back = justification == juce::Justification::right
                                  ? box.withLeft (box.getRight() - w)
                                  : box.withWidth (w);
            g.setColour (juce::Colour (0x9916161d));
            g.fillRect (back);
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.drawText (text, back, juce::Justification::centred);
        };

        // A box 12 pixels high that starts 13 above the line ends one pixel short of it, so the
        // label does not cover the line.
        label ("100 Hz", { 2, (int) yAt (100.0) - 13, 60, 12 }, juce::Justification::left);
        label ("1 kHz", { 2, (int) yAt (1000.0) - 13, 60, 12 }, juce::Justification::left);
        label ("10 kHz", { 2, (int) yAt (10000.0) - 13, 60, 12 }, juce::Justification::left);
        label (juce::String (seconds, 1) + " s",
               { kPictureWidth - 64, plot.getBottom() - 20, 60, 12 }, juce::Justification::right);
    }

    return image;
}

// One row per preset in bank order. The header is a fixed string, so a new column has to go into
// the same place in it and in the row below. The report supplies the medians for the two
// difference columns.
juce::String makeMeasurementsCsv (const std::vector<PresetAudition>& bank,
                                  const LevelReport& report)
{
    juce::String csv ("index,name,category,phrase,peak_dbfs,true_peak_dbtp,rms_dbfs,"
                      "rms_vs_median_db,loudness_lufs,loudness_vs_median_lu,attack_ms,"
                      "release_s,release_complete,centroid_hz,fixed_preset,wav,png\n");

    for (const auto& a : bank)
    {
        const auto& m = a.measurements;
        const auto stem = galleryFileStem (a.index, a.name);
        csv << a.index << "," << csvField (a.name) << "," << csvField (a.category) << ","
            << a.phrase->name << "," << formatDb (m.peakDb) << "," << formatDb (m.truePeakDb) << ","
            << formatDb (m.rmsDb) << "," << formatSignedDb (m.rmsDb - report.medianDb) << ","
            << formatDb (m.loudnessLufs) << ","
            << formatSignedDb (m.loudnessLufs - report.loudnessMedianLufs) << ","
            << juce::String (m.attackMs, 1) << "," << juce::String (m.releaseSeconds, 3) << ","
            << (m.releaseComplete ? "yes" : "no") << ","
            << juce::String (juce::roundToInt (m.centroidHz)) << ","
            << (isFixedPreset (a.index) ? "yes" : "no") << "," << csvField (stem + ".wav") << ","
            << csvField (stem + ".png") << "\n";
    }

    return csv;
}

// Builds the page as one string, with style sheet and figures inline and relative links to the
// pictures and sounds, so the folder can be moved as a whole. It reads the bank and report without
// changing them and writes no file itself.
juce::String makeGalleryPage (const std::vector<PresetAudition>& bank, const LevelReport& report,
                              double renderSeconds, int jobs)
{
    juce::String h;
    // The class names "off", "hot" and "fixed" in these styles are the ones the figures and table
    // rows below are given. "fixed" has a rule for rows only; figures show a badge instead.
    h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>Velmora Synth: factory bank audition</title>\n<style>\n"
      << "body{margin:0;background:#101015;color:#e4e4ec;font:15px/1.45 system-ui,sans-serif}\n"
      << "header,main{max-width:1400px;margin:0 auto;padding:0 20px}\n"
      << "h1{font-size:26px;margin:22px 0 6px}h2{margin:34px 0 10px;font-size:21px}\n"
      << "h2 small{font-weight:normal;color:#9a9aae;font-size:14px;margin-left:10px}\n"
      << "a{color:#8fd3ff}nav a{margin-right:14px}\n"
      << ".summary{background:#1b1b24;border-radius:8px;padding:10px 16px;margin:12px 0}\n"
      << ".grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(400px,1fr));gap:14px}\n"
      << "figure{margin:0;background:#1b1b24;border-radius:8px;padding:8px;"
      << "border:2px solid transparent}\n"
      << "figure.off{border-color:#d08a2c}figure.hot{border-color:#e04848}\n"
      << "figure img{width:100%;height:auto;display:block;border-radius:4px}\n"
      << "figcaption{display:flex;justify-content:space-between;margin:6px 2px;gap:8px}\n"
      << "figcaption .num{color:#9a9aae}audio{width:100%;height:34px}\n"
      << ".badge{font-size:12px;padding:1px 6px;border-radius:6px;background:#33334a}\n"
      << "table{border-collapse:collapse;margin:10px 0 40px;font-variant-numeric:tabular-nums}\n"
      << "th,td{padding:3px 10px;border-bottom:1px solid #2a2a36;text-align:right}\n"
      << "th{position:sticky;top:0;background:#1b1b24}\n"
      << "td.l,th.l{text-align:left}tr.off td{color:#f0b060}tr.hot td{color:#ff7070}\n"
      << "tr.fixed td{color:#a0a0b4}\n"
      << "</style>\n</head>\n<body>\n<header>\n"
      << "<h1>Velmora Synth &mdash; factory bank audition</h1>\n"
      << "<p>Every factory preset played by the real processor on the phrase of its category: "
      << "48 kHz, velocities varying from note to note around " << (int) kPhraseVelocity
      << " (so that the touch shows in the sounds that answer it), a legato line for the "
         "presets that play one note at a time, master volume at its default, each render running "
         "on until the output has been "
         "below "
      << (int) kQuietDb << " dBFS for " << (int) (kQuietSeconds * 1000)
      << " ms. Rendered by <code>velmora-render --audition</code> in "
      << juce::String (renderSeconds, 1) << " s on " << jobs << (jobs == 1 ? " thread" : " threads")
      << ".</p>\n"
      << "<p>Each picture is a spectrogram (time across, 30 Hz to 20 kHz up on a log scale) "
         "with the waveform's envelope over it (full height is 0 dBFS, red beyond); the blue "
         "line marks the phrase's last note-off.</p>\n<nav>";

    // This order sets both the navigation links and the sections. The lower-case name is the
    // anchor, formed the same way in both places.
    const auto categories = bankCategories();

    for (const auto& c : categories)
        h << "<a href=\"#" << escapeHtml (c.toLowerCase()) << "\">" << escapeHtml (c) << "</a>";

    h << "<a href=\"#measurements\">Measurements</a><a href=\"measurements.csv\">CSV</a></nav>\n"
      << "<div class=\"summary\">\n<p>Median RMS level on the phrases: <b>"
      << formatDb (report.medianDb) << " dBFS</b> (all 128; " << formatDb (report.voicedMedianDb)
      << " dBFS without the seven fixed presets). Window: &plusmn;" << kLevelWindowDb
      << " dB around the median for every preset but the fixed seven ("
      << presetList (bank, { kFixedPresets.begin(), kFixedPresets.end() }, false) << ").</p>\n"
      << "<p>Outside the window: " << presetList (bank, report.outsideWindow, false) << ".</p>\n"
      << "<p>Integrated loudness (BS.1770) on the phrases, without the fixed seven: median <b>"
      << formatDb (report.loudnessMedianLufs) << " LUFS</b>, from "
      << formatDb (report.loudnessMinLufs) << " to " << formatDb (report.loudnessMaxLufs)
      << " LUFS; window &plusmn;" << kLoudnessWindowLu
      << " LU. Outside it: " << loudnessList (bank, report.outsideLoudness) << ".</p>\n"
      << "<p>Peaks above +" << kHotPeakDb << " dBFS: " << presetList (bank, report.tooHot, true)
      << ".</p>\n<p>Per category (RMS dBFS, quietest to loudest): ";

    juce::StringArray ranges;

    for (const auto& c : report.categories)
        ranges.add (escapeHtml (c.category) + " " + formatDb (c.minDb) + " to " +
                    formatDb (c.maxDb));

    h << ranges.joinIntoString ("; ") << ".</p>\n<p>Phrases: ";

    juce::StringArray phraseNotes;

    for (const auto& p : getPhrases())
        phraseNotes.add ("<b>" + juce::String (p.name) + "</b> " + escapeHtml (p.description));

    h << phraseNotes.joinIntoString ("; ") << ".</p>\n</div>\n</header>\n<main>\n";

    // Goes through the whole bank once per category. A preset whose category is missing from this
    // list would get no figure, although the table would still have its row and a link leading
    // nowhere.
    for (const auto& category : categories)
    {
        const auto& phrase = phraseForCategory (category);
        h << "<section id=\"" << escapeHtml (category.toLowerCase()) << "\">\n<h2>"
          << escapeHtml (category) << "<small>" << phrase.name
          << " phrase: " << escapeHtml (phrase.description)
          << "</small></h2>\n<div class=\"grid\">\n";

        for (const auto& a : bank)
        {
            if (a.category != category)
                continue;

            const auto stem = escapeHtml (galleryFileStem (a.index, a.name));
            const auto& m = a.measurements;
            // A hot peak takes precedence over a level outside the window, so a preset with both
            // gets the red frame. Missing either the RMS or the loudness window is enough for
            // "off".
            const juce::String cls = contains (report.tooHot, a.index) ? " class=\"hot\""
                                     : contains (report.outsideWindow, a.index) ||
                                             contains (report.outsideLoudness, a.index)
                                         ? " class=\"off\""
                                         : "";

            // The id is the target of the links in the lists and the table. Lazy images and sounds
            // without preloading keep the browser from fetching the whole bank when the page
            // opens.
            h << "<figure id=\"p" << juce::String (a.index).paddedLeft ('0', 3) << "\"" << cls
              << ">\n<img src=\"" << stem << ".png\" width=\"" << kPictureWidth << "\" height=\""
              << kPictureHeight << "\" alt=\"" << escapeHtml (a.name)
              << ": spectrogram and envelope\" loading=\"lazy\">\n"
              << "<figcaption><span><span class=\"num\">" << a.index << "</span> <b>"
              << escapeHtml (a.name) << "</b>"
              << (isFixedPreset (a.index) ? " <span class=\"badge\">fixed</span>" : "")
              << "</span><span>" << formatDb (m.rmsDb) << " dBFS RMS ("
              << formatSignedDb (m.rmsDb - report.medianDb) << " dB), " << formatDb (m.loudnessLufs)
              << " LUFS, peak " << formatDb (m.peakDb) << "</span></figcaption>\n"
              << "<audio controls preload=\"none\" src=\"" << stem << ".wav\"></audio>\n"
              << "</figure>\n";
        }

        h << "</div>\n</section>\n";
    }

    // The limits in this explanation come from the constants used for measuring, but the window
    // lengths and block sizes are plain text that must follow the measuring code.
    h << "<section id=\"measurements\">\n<h2>Measurements<small><a href=\"measurements.csv\">"
      << "measurements.csv</a></small></h2>\n"
      << "<p>Peak: the largest sample of the whole render. RMS: all channels from the first "
         "note-on to the last note-off. Attack: from the first note-on until the level (10 ms "
         "windows) comes within "
      << (int) kAttackWithinDb
      << " dB of the first note's loudest. Release: from the last note-off until the level "
         "stays "
      << (int) kReleaseBelowDb
      << " dB under the loudest moment of the render (&gt; when the render ended first). "
         "Centroid: the magnitude-weighted mean frequency over the phrase. True peak: the "
         "largest magnitude on or between the samples (four times oversampled). Loudness: "
         "BS.1770 integrated loudness of the whole render (K-weighted, 400 ms blocks, gated at "
         "-70 LUFS and 10 LU under the mean).</p>\n"
      << "<table>\n<thead><tr><th>#</th><th class=\"l\">Name</th><th class=\"l\">Category</th>"
      << "<th class=\"l\">Phrase</th><th>Peak dBFS</th><th>True peak dBTP</th><th>RMS dBFS</th>"
      << "<th>vs median dB</th><th>Loudness LUFS</th><th>vs median LU</th>"
      << "<th>Attack ms</th><th>Release s</th><th>Centroid Hz</th></tr></thead>\n<tbody>\n";

    // The cells follow the order of the thirteen headings above; add or move both together.
    for (const auto& a : bank)
    {
        const auto& m = a.measurements;
        // Tested from most to least serious, so a fixed preset with a hot peak is coloured as hot
        // rather than greyed.
        const juce::String cls =
            contains (report.tooHot, a.index) ? " class=\"hot\""
            : contains (report.outsideWindow, a.index) || contains (report.outsideLoudness, a.index)
                ? " class=\"off\""
            : isFixedPreset (a.index) ? " class=\"fixed\""
                                      : "";
        h << "<tr" << cls << "><td>" << a.index << "</td><td class=\"l\"><a href=\"#p"
          << juce::String (a.index).paddedLeft ('0', 3) << "\">" << escapeHtml (a.name) << "</a>"
          << (isFixedPreset (a.index) ? " (fixed)" : "") << "</td><td class=\"l\">"
          << escapeHtml (a.category) << "</td><td class=\"l\">" << a.phrase->name << "</td><td>"
          << formatDb (m.peakDb) << "</td><td>" << formatDb (m.truePeakDb) << "</td><td>"
          << formatDb (m.rmsDb) << "</td><td>" << formatSignedDb (m.rmsDb - report.medianDb)
          << "</td><td>" << formatDb (m.loudnessLufs) << "</td><td>"
          << formatSignedDb (m.loudnessLufs - report.loudnessMedianLufs) << "</td><td>"
          << juce::String (m.attackMs, 1) << "</td><td>" << releaseText (m) << "</td><td>"
          << juce::String (juce::roundToInt (m.centroidHz)) << "</td></tr>\n";
    }

    h << "</tbody>\n</table>\n</section>\n</main>\n</body>\n</html>\n";
    return h;
}

// Finds out whether the folder can take files by writing the given number of zero bytes, forcing
// them to disk and deleting them again. Returns an empty string on success, otherwise the system's
// reason.
juce::String probeWritableFolder (const juce::File& folder, size_t bytes)
{
    // Plain system calls: a failure here is an answer, not a framework assertion.
    const auto probe =
        folder.getChildFile (".velmora-audition-probe-" + juce::String ((int) getpid()));
    // Kept in a variable because its c_str() is needed again for the unlink at the end.
    const auto path = probe.getFullPathName().toStdString();
    // O_EXCL makes the open fail if the name exists, so the probe cannot overwrite a file. The
    // process number in the name keeps two simultaneous auditions apart.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

    if (fd < 0)
        return std::strerror (errno);

    std::vector<char> zeros (bytes, 0);
    size_t done = 0;
    juce::String error;

    // A write may take fewer bytes than offered, so the loop goes on from where the last one
    // stopped. A signal that interrupts the call before it wrote anything just leads to another
    // try.
    while (done < bytes)
    {
        const auto n = ::write (fd, zeros.data() + done, bytes - done);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            // A result of zero counts as a failure too; trying again could loop forever. errno has
            // a meaning only for a negative result.
            error = n < 0 ? juce::String (std::strerror (errno)) : juce::String ("nothing written");
            break;
        }

        done += (size_t) n;
    }

    // Some file systems report a full disk only when the data is flushed. The close and unlink
    // after this run after a failure as well, so the probe file is not left behind.
    if (error.isEmpty() && ::fsync (fd) != 0)
        error = std::strerror (errno);

    ::close (fd);
    ::unlink (path.c_str());
    return error;
}

// Returns with an empty error on success; otherwise the error says why and the files noted as
// written have been removed. In a folder that existed before, other files stay, but files of an
// earlier audition with the same names have been replaced and go as well.
GalleryResult writeGallery (const juce::File& folder, int jobs)
{
    GalleryResult result;

    if (folder == juce::File() || folder.getFullPathName().isEmpty())
    {
        result.error = "--audition needs a folder to write into";
        return result;
    }

    // Has to be asked before the folder is created, as it decides whether the clean-up may delete
    // the folder with everything in it.
    const bool createdFolder = !folder.exists();

    // Also catches a path that names an ordinary file: it is not a directory, and creating one in
    // its place fails.
    if (!folder.isDirectory() && !folder.createDirectory())
    {
        result.error = "cannot create the folder '" + folder.getFullPathName() + "'";
        return result;
    }

    // Every file written is remembered, so a failed audition can take them all
    // away again (and the folder, when it made it).
    std::vector<juce::File> written;
    // Takes no lock, so it may run only while no audition thread is at work: before auditionBank
    // starts or after it has returned.
    auto removeWritten = [&]
    {
        for (const auto& f : written)
            f.deleteFile();

        if (createdFolder)
            folder.deleteRecursively();
    };

    // One preset's files are far smaller than this; a folder that cannot take
    // it fails here, before two minutes of rendering, with one line.
    const auto probeError = probeWritableFolder (folder, kProbeBytes);

    if (probeError.isNotEmpty())
    {
        result.error =
            "cannot write into the folder '" + folder.getFullPathName() + "': " + probeError;
        // Nothing is listed yet, so this just removes the folder if it was created above.
        removeWritten();
        return result;
    }

    // Guards both result.error and written, which the audition callback changes from its threads.
    std::mutex errorMutex;
    auto fail = [&] (const juce::String& e)
    {
        const std::lock_guard<std::mutex> lock (errorMutex);
        // Keeps the first error; later ones are often consequences of it.
        if (result.error.isEmpty())
            result.error = e;
    };
    auto failed = [&]
    {
        const std::lock_guard<std::mutex> lock (errorMutex);
        return result.error.isNotEmpty();
    };
    auto remember = [&] (const juce::File& f)
    {
        const std::lock_guard<std::mutex> lock (errorMutex);
        written.push_back (f);
    };

    const auto start = juce::Time::getMillisecondCounterHiRes();

    // The callback saves a preset's files as soon as it is rendered. It cannot stop the audition,
    // so after a failure it merely returns early for the presets that remain.
    result.bank = auditionBank (
        jobs,
        [&] (const PresetAudition& a)
        {
            // After the first failure or an interrupt nothing more is written:
            // it is all removed.
            if (failed() || interruptRequested())
                return;

            const auto stem = galleryFileStem (a.index, a.name);
            const auto wav = folder.getChildFile (stem + ".wav");
            const auto picture = folder.getChildFile (stem + ".png");
            const auto wavError = writeWavFile (wav, a.audio, kAuditionSampleRate);

            if (wavError.isNotEmpty())
            {
                fail (wavError);
                return;
            }

            // Noted before the picture is attempted, so a failure there still gets the sound file
            // removed.
            remember (wav);

            // The PNG is encoded in memory first, so an encoding failure leaves no file and the
            // disk sees one atomic write of the finished data.
            juce::MemoryOutputStream png;
            juce::PNGImageFormat format;

            if (!format.writeImageToStream (drawAuditionPicture (a, kAuditionSampleRate), png) ||
                !writeFileAtomically (picture, png.getMemoryBlock()))
                fail ("cannot write '" + picture.getFullPathName() + "' (is the disk full?)");
            else
                remember (picture);
        });

    result.report = makeLevelReport (result.bank);
    // Covers rendering, drawing and writing the presets; the page prints this figure, so it has to
    // be taken before the page is built.
    result.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    // A write error that came first keeps its own message. The callback threads are done by now,
    // so no lock is needed.
    if (interruptRequested() && result.error.isEmpty())
        result.error = "interrupted; the partial audition was removed";

    if (result.error.isNotEmpty())
    {
        removeWritten();
        return result;
    }

    // No more threads than presets can be busy, so a larger number of jobs is shown as the number
    // of presets.
    const auto page = makeGalleryPage (result.bank, result.report, result.seconds,
                                       juce::jlimit (1, presets::kNumFactoryPresets, jobs));
    const auto csv = makeMeasurementsCsv (result.bank, result.report);

    // The CSV goes first and the page last, so index.html appears once everything it links to is
    // in place. If the CSV fails, the page is not attempted.
    if (!writeFileAtomically (folder.getChildFile ("measurements.csv"),
                              juce::MemoryBlock (csv.toRawUTF8(), csv.getNumBytesAsUTF8())) ||
        !writeFileAtomically (folder.getChildFile ("index.html"),
                              juce::MemoryBlock (page.toRawUTF8(), page.getNumBytesAsUTF8())))
    {
        result.error =
            "cannot write index.html or measurements.csv in '" + folder.getFullPathName() + "'";
        // Either file may or may not exist at this point. Both are listed, since deleting a
        // missing file does no harm, and the clean-up then takes the presets' files along too.
        written.push_back (folder.getChildFile ("measurements.csv"));
        written.push_back (folder.getChildFile ("index.html"));
        removeWritten();
    }

    return result;
}
} // namespace render
