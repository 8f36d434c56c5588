// velmora-render --audition: the gallery's files, the agreement of its table
// with its WAV files, and the page shown and played in headless Chromium.
#include "Gallery.h"
#include "BankAudition.h"
#include "Loudness.h"
#include "Measurements.h"
#include "RenderTestSupport.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace rendertest;

namespace
{
// Each test renders its own gallery with the program (about 350 MB, mostly the
// WAV files), and removes it again when it passes.
class AuditionGallery : public testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, but TearDown still runs. The
    // folder that holds the site also goes to runRender, in the place where the command tests pass
    // a home folder.
    void SetUp() override
    {
        const auto f = freshFolder ("gallery");
        site = f.getChildFile ("site");
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto r = runRender ({ "--audition", site.getFullPathName() }, f);
        // Printed before the exit code is checked, so the program's own output is in the log of a
        // failed run too.
        std::cout << "the audition of " << presets::kNumFactoryPresets << " presets took "
                  << (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0 << " s\n"
                  << r.out;
        ASSERT_EQ (r.exitCode, 0) << r.err;
    }

    void TearDown() override
    {
        // HasFailure covers EXPECT as well as ASSERT failures, so the pictures and WAV files of a
        // failing test stay on disk to be looked at.
        if (!HasFailure())
            site.deleteRecursively();
    }

    // Set by SetUp before the program runs; the tests find the page, the table and the files of
    // each preset under it.
    juce::File site;
};

// An empty field between two commas stays as an empty string, so an index found in the header line
// fits the rows below it.
juce::StringArray csvFields (const juce::String& line)
{
    // The names of the bank contain no commas or quotes.
    return juce::StringArray::fromTokens (line, ",", "\"");
}

// Returns the path of the first name that is found, or an empty string when there is neither; the
// browser fixture turns the empty string into a skip.
juce::String findChromium()
{
    for (const char* name : { "chromium", "chromium-browser" })
    {
        juce::ChildProcess which;
        if (which.start (juce::StringArray { "which", name }))
        {
            // Reading blocks until the process closes its output, so the exit code asked for next
            // is that of a finished process.
            const auto path = which.readAllProcessOutput().trim();
            // The exit code is needed besides the text: some versions of which print a message
            // when they find nothing, and that must not be taken for a path.
            if (which.getExitCode() == 0 && path.isNotEmpty())
                return path;
        }
    }
    return {};
}

// Runs headless Chromium on a page with extra arguments; returns what it printed.
juce::String runChromium (const juce::String& chromium, const juce::StringArray& extra,
                          const juce::File& page, const juce::File& profile)
{
    // Passed as an array, not as one command line, so a path with spaces stays one argument. The
    // profile folder of its own keeps the run apart from the profile of whoever runs the tests.
    juce::StringArray args { chromium,
                             "--headless",
                             "--disable-gpu",
                             "--disable-quic",
                             "--no-first-run",
                             "--disable-background-networking",
                             "--disable-component-update",
                             "--disable-sync",
                             "--user-data-dir=" + profile.getFullPathName() };
    if (geteuid() == 0)
        args.add ("--no-sandbox"); // Chromium refuses to start as root otherwise
    args.addArray (extra);
    // The URL of a juce::File is a file: address, so the page is opened from disk with no server.
    args.add (juce::URL (page).toString (false));

    juce::ChildProcess p;
    // Only stdout is wanted: Chromium logs to stderr, and those lines would otherwise mix with the
    // DOM that the caller parses. A failed start gives an empty string, which the caller's JSON
    // check then reports.
    if (!p.start (args, juce::ChildProcess::wantStdOut))
        return {};
    // Read before waiting: a child that fills the pipe while nobody reads it would block and never
    // finish.
    const auto out = p.readAllProcessOutput();
    p.waitForProcessToFinish (60000);
    return out;
}
} // namespace

TEST_F (AuditionGallery, HasARenderAPictureAndATableRowOfEveryPresetOnAPageLinkingThem)
{
    const auto page = site.getChildFile ("index.html").loadFileAsString();
    // A page that is missing loads as an empty string and stops the test here, before hundreds of
    // checks fail for the same reason.
    ASSERT_TRUE (page.startsWith ("<!DOCTYPE html>"));

    for (const auto& c : render::bankCategories())
        EXPECT_TRUE (page.contains ("<section id=\"" + c.toLowerCase() + "\">")) << c;

    juce::PNGImageFormat png;

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        // The stem comes from the gallery's own naming function, so picture, sound and page entry
        // of a preset are all looked up by the one name.
        const auto stem = render::galleryFileStem (i, presets::kFactoryPresets[(size_t) i].name);
        SCOPED_TRACE (stem);

        const auto wav = readWav (site.getChildFile (stem + ".wav"));
        EXPECT_EQ (wav.audio.getNumChannels(), 2);
        EXPECT_EQ (wav.sampleRate, 48000.0);
        EXPECT_TRUE (wav.floatingPoint);

        juce::FileInputStream in (site.getChildFile (stem + ".png"));
        // A picture that can't be decoded gives a null Image of 0 by 0 pixels, so the size checks
        // also catch a missing or broken file.
        const auto image = png.decodeImage (in);
        EXPECT_EQ (image.getWidth(), render::kPictureWidth);
        EXPECT_EQ (image.getHeight(), render::kPictureHeight);

        // Left open after the file name, so the tag may carry more attributes. The audio tag is
        // matched whole, because preload="none" is what keeps the page from loading the sound of
        // every preset when it opens.
        EXPECT_TRUE (page.contains ("<img src=\"" + stem + ".png\""));
        EXPECT_TRUE (page.contains ("<audio controls preload=\"none\" src=\"" + stem + ".wav\">"));
    }

    EXPECT_FALSE (page.contains ("file:")) << "every link is relative";
    // This looks for the bare letters anywhere in the page, so even a link in its prose would
    // fail.
    EXPECT_FALSE (page.contains ("http")) << "nothing is fetched from a network";

    // The table, as CSV: a row per preset whose numbers are those of its WAV file.
    juce::StringArray lines;
    site.getChildFile ("measurements.csv").readLines (lines);
    lines.removeEmptyStrings();
    // One header line and a row per preset: 128 presets make 129 lines. Stopping on a wrong count
    // keeps the row lookups below in range.
    ASSERT_EQ (lines.size(), presets::kNumFactoryPresets + 1);

    const auto header = csvFields (lines[0]);
    // The measured columns are found by name, so they may move within the table. A name that is
    // absent gives -1, which the assertions below stop before it is used as an index.
    const int rmsColumn = header.indexOf ("rms_dbfs");
    const int peakColumn = header.indexOf ("peak_dbfs");
    const int wavColumn = header.indexOf ("wav");
    const int loudnessColumn = header.indexOf ("loudness_lufs");
    const int truePeakColumn = header.indexOf ("true_peak_dbtp");
    ASSERT_GE (loudnessColumn, 0);
    ASSERT_GE (truePeakColumn, 0);
    ASSERT_GE (rmsColumn, 0);
    ASSERT_GE (peakColumn, 0);
    ASSERT_GE (wavColumn, 0);

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        const auto row = csvFields (lines[i + 1]);
        const auto& preset = presets::kFactoryPresets[(size_t) i];
        SCOPED_TRACE (preset.name);
        // The first three columns are the exception: index, name and category are expected at
        // fixed places.
        EXPECT_EQ (row[0], juce::String (i));
        EXPECT_EQ (row[1], preset.name);
        EXPECT_EQ (row[2], preset.category);

        const auto wav = readWav (site.getChildFile (row[wavColumn]));
        const auto& phrase = render::phraseForPreset (i);
        // The RMS figure covers the phrase only, up to its end, while the peaks and the loudness
        // are taken over the whole file. Measuring the tail as well would lower the RMS and miss
        // the table's value.
        const auto end = render::secondsToSamples (phrase.endSeconds(), 48000.0);
        // The tolerance leaves room for a figure written with one decimal, which is off by at most
        // 0.05: -20.04 written as -20.0 still passes.
        EXPECT_NEAR (row[rmsColumn].getDoubleValue(), render::rmsDb (wav.audio, 0, end), 0.051);
        EXPECT_NEAR (row[peakColumn].getDoubleValue(), render::peakDb (wav.audio), 0.051);
        EXPECT_NEAR (row[loudnessColumn].getDoubleValue(),
                     render::integratedLoudnessLufs (wav.audio, 48000.0), 0.051);
        EXPECT_NEAR (row[truePeakColumn].getDoubleValue(), render::truePeakDb (wav.audio), 0.051);
        // The true peak also counts the crests between samples, so it can't be lower than the
        // highest sample.
        EXPECT_GE (row[truePeakColumn].getDoubleValue(), row[peakColumn].getDoubleValue());
    }
}

namespace
{
class AuditionGalleryInBrowser : public AuditionGallery
{
protected:
    // Chromium is looked for first, so a machine without it skips before the long render.
    // GTEST_SKIP returns from this function, and the base SetUp is then not reached.
    void SetUp() override
    {
        chromium = findChromium();
        if (chromium.isEmpty())
            GTEST_SKIP() << "no chromium on PATH (tools/install-deps.sh installs it)";
        AuditionGallery::SetUp();
    }

    juce::String chromium;
};
} // namespace

TEST_F (AuditionGalleryInBrowser, ShowsAndPlaysInHeadlessChromium)
{
    // Kept apart from the site folder, which TearDown removes, so the probe page and the
    // screenshot are still there after a pass.
    const auto work = freshFolder ("gallery-browser");

    // A probe page loads every picture and the metadata of every WAV file from the
    // gallery folder, starts one of them playing (muted), and writes the outcome
    // into its own DOM, which --dump-dom prints.
    juce::StringArray stems;
    // Each stem goes into the script as a quoted literal with nothing escaped, so it must not
    // contain a quote or a backslash.
    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
        stems.add ("\"" + render::galleryFileStem (i, presets::kFactoryPresets[(size_t) i].name) +
                   "\"");

    const auto probe = work.getChildFile ("probe.html");
    // The promises resolve even on an error, with a text or false, so one broken file doesn't end
    // Promise.all early and its text arrives at the place of its preset. The sound that is played
    // is stems[20], so the bank needs at least 21 presets.
    ASSERT_TRUE (probe.replaceWithText (
        "<!DOCTYPE html><html><body><pre id=\"result\">waiting</pre><script>\n"
        "const base = " +
        juce::JSON::toString (juce::URL (site).toString (false) + "/") +
        ";\n"
        "const stems = [" +
        stems.joinIntoString (",") +
        "];\n"
        "const image = s => new Promise(done => { const i = new Image();\n"
        "  i.onload = () => done(i.naturalWidth + 'x' + i.naturalHeight);\n"
        "  i.onerror = () => done('error'); i.src = base + s + '.png'; });\n"
        "const sound = s => new Promise(done => { const a = new Audio();\n"
        "  a.preload = 'metadata'; a.onloadedmetadata = () => done(a.duration);\n"
        "  a.onerror = () => done('error ' + (a.error ? a.error.code : '')); a.src = base + s + "
        "'.wav'; });\n"
        "const play = s => new Promise(done => { const a = new Audio(base + s + '.wav');\n"
        "  a.muted = true; a.ontimeupdate = () => { if (a.currentTime > 0.1) done(true); };\n"
        "  a.onerror = () => done(false); a.play().catch(e => done('rejected ' + e.name));\n"
        // The page's clock is virtual and runs ahead of the audio on a loaded
        // machine: a sound whose time has moved at all by then is playing.
        "  setTimeout(() => done(a.currentTime > 0 ? true : 'timeout at ' + a.currentTime),\n"
        "    8000); });\n"
        "Promise.all([Promise.all(stems.map(image)), Promise.all(stems.map(sound)), "
        "play(stems[20])])\n"
        "  .then(([images, sounds, played]) => { document.getElementById('result').textContent =\n"
        "    JSON.stringify({ images, sounds, played }); });\n"
        "</script></body></html>\n"));

    // The 30 s of virtual time outlast the 8 s timeout in the page, so a sound that never starts
    // is reported as such before the DOM is printed. No one clicks in a headless run, hence the
    // autoplay policy.
    const auto dom = runChromium (chromium,
                                  { "--dump-dom", "--autoplay-policy=no-user-gesture-required",
                                    "--virtual-time-budget=30000" },
                                  probe, work.getChildFile ("profile-probe"));
    // Quotes aren't escaped in the text of an element, so what stands between the tags parses as
    // JSON unchanged.
    const auto json = dom.fromFirstOccurrenceOf ("<pre id=\"result\">", false, false)
                          .upToFirstOccurrenceOf ("</pre>", false, false);
    const auto result = juce::JSON::parse (json);
    // If the script never finished, the element still says "waiting", which is not JSON; the start
    // of the DOM is then printed to show why.
    ASSERT_TRUE (result.isObject()) << dom.substring (0, 2000);

    const auto* images = result["images"].getArray();
    const auto* sounds = result["sounds"].getArray();
    ASSERT_NE (images, nullptr);
    ASSERT_NE (sounds, nullptr);
    // Promise.all keeps the order of its input, so with equal counts entry i belongs to preset i.
    ASSERT_EQ (images->size(), presets::kNumFactoryPresets);
    ASSERT_EQ (sounds->size(), presets::kNumFactoryPresets);

    for (int i = 0; i < presets::kNumFactoryPresets; ++i)
    {
        const auto stem = render::galleryFileStem (i, presets::kFactoryPresets[(size_t) i].name);
        EXPECT_EQ ((*images)[i].toString(), juce::String (render::kPictureWidth) + "x" +
                                                juce::String (render::kPictureHeight))
            << stem;
        const auto wav = readWav (site.getChildFile (stem + ".wav"));
        // An error text in place of a duration converts to 0 and fails here, and the message shows
        // the text itself.
        EXPECT_NEAR ((double) (*sounds)[i], wav.audio.getNumSamples() / 48000.0, 0.01)
            << stem << ": " << (*sounds)[i].toString();
    }

    // The page gives true, false or a reason. A reason such as "timeout at 0" converts to false
    // and is printed with the failure.
    EXPECT_TRUE ((bool) result["played"]) << result["played"].toString();

    // The page itself, as a person sees it: a screenshot of its top.
    const auto shot = work.getChildFile ("index.png");
    // What Chromium prints is not used; the run is judged by the file it leaves. It gets a second
    // profile folder, so nothing carries over from the probe.
    runChromium (chromium,
                 { "--screenshot=" + shot.getFullPathName(), "--window-size=1400,1800",
                   "--hide-scrollbars", "--virtual-time-budget=10000" },
                 site.getChildFile ("index.html"), work.getChildFile ("profile-shot"));

    juce::FileInputStream in (shot);
    const auto image = juce::PNGImageFormat().decodeImage (in);
    // The picture has the size of the window asked for above. A screenshot that was never written
    // decodes to width 0 and stops here.
    ASSERT_EQ (image.getWidth(), 1400) << shot.getFullPathName();
    ASSERT_EQ (image.getHeight(), 1800);

    // Pictures in view: many distinct colours of the spectrograms, not a blank
    // page of text on a plain background.
    std::set<juce::uint32> colours;
    // Every seventh pixel both ways gives 200 by 258 points, enough to meet the pictures without
    // reading all 2.5 million pixels.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            colours.insert (image.getPixelAt (x, y).getARGB() & 0xf0f0f0u);
    EXPECT_GT (colours.size(), 300u) << "screenshot at " << shot.getFullPathName();
    std::cout << "screenshot: " << shot.getFullPathName() << "\n";
}
