/*
 * Turns the program's arguments into a CommandLine and carries out the command it names.
 * parseCommandLine does the syntax, range and combination checks without touching the disk. The
 * run functions rely on them, so runRender dereferences the phrase it looks up without a test of
 * its own. Except for listing, each run function sets up a ScopedDataFolder before a processor is
 * built or the bank is measured, and that order has to stay. Results go to stdout, while errors,
 * notes and the progress bar go to stderr, and the return values serve as exit codes.
 */
#include "CommandLine.h"

#include "Gallery.h"
#include "Interrupt.h"
#include "MidiFileInput.h"
#include "OfflineRender.h"
#include "Phrases.h"
#include "PresetFileInput.h"
#include "PresetSetup.h"
#include "SimilarPresets.h"
#include "TimbreTable.h"
#include "WavFileOutput.h"
#include "plugin/PluginProcessor.h"
#include "presets/UserPresetFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <unistd.h>

namespace render
{
namespace
{
// The program name in front tells the message apart from others in a pipeline's log, and stderr
// keeps it out of redirected results.
void printError (const juce::String& message)
{
    std::fprintf (stderr, "velmora-render: %s\n", message.toRawUTF8());
}

// A relative path is resolved against the current folder, while getChildFile returns an absolute
// path as it is. An empty path would give the current folder itself, which is why the parser tests
// for blank values before calling this.
juce::File argumentFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Built from the phrase table each time, so the help text and the unknown-phrase error name a
// newly added phrase without an edit here.
juce::String phraseNames()
{
    juce::StringArray names;

    for (const auto& p : getPhrases())
        names.add (p.name);

    return names.joinIntoString (", ");
}

// A progress bar on stderr, shown only on a terminal and only once a render has
// taken longer than a second.
class ProgressBar
{
public:
    // The clock starts at construction, so the object has to be created right before the work it
    // measures.
    ProgressBar()
        : enabled (isatty (STDERR_FILENO) == 1)
        , start (juce::Time::getMillisecondCounterHiRes())
    {
    }

    // Clearing in the destructor wipes the bar on every way out of the scope, so the next message
    // starts on an empty line.
    ~ProgressBar() { clear(); }

    void update (double fraction)
    {
        // Without a terminal nothing is drawn, which keeps carriage returns out of log files. A
        // render that finishes within its first second shows no bar at all.
        if (!enabled || juce::Time::getMillisecondCounterHiRes() - start < 1000.0)
            return;

        // The cast cuts off, so 0.999 shows as 99% and 100% appears only once the fraction reaches
        // 1. The clamp also keeps the two string lengths below from going negative.
        const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));

        // Progress can arrive for every block, so the terminal is written only when the whole
        // percentage changes. lastPercent starts at -1, which lets 0% be drawn too.
        if (percent == lastPercent)
            return;

        lastPercent = percent;
        constexpr int width = 40;
        // Integer arithmetic: 50% fills 50 * 40 / 100 = 20 cells, 99% fills 39, and the last cell
        // waits for 100%.
        const int filled = percent * width / 100;
        // The carriage return redraws the bar over the previous one. The line is 49 characters
        // long whatever the percentage, which matters to clear().
        std::fprintf (stderr, "\r  [%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                      std::string ((size_t) (width - filled), '.').c_str(), percent);
        std::fflush (stderr);
        shown = true;
    }

    void clear()
    {
        // Sixty blanks cover the 49 characters of the bar, and the second carriage return puts the
        // cursor back at the left edge. Widen the blanks if the bar grows beyond them.
        if (shown)
            std::fprintf (stderr, "\r%60s\r", "");
        // Makes a second call, such as the destructor's after an explicit clear, print nothing.
        shown = false;
    }

private:
    bool enabled;
    double start;
    int lastPercent = -1;
    bool shown = false;
};

juce::String needsValue (const juce::String& option)
{
    return option + " needs a value (see --help)";
}
} // namespace

// The defaults and limits quoted here are plain text, repeated from the CommandLine fields and the
// range checks in parseCommandLine, so a change there needs one here as well. The phrase names are
// the exception and are filled in from the table.
juce::String helpText()
{
    return "velmora-render: renders Velmora Synth offline, through the real processor.\n"
           "\n"
           "  velmora-render --list-presets\n"
           "      Prints index, category and name of every factory and user preset.\n"
           "\n"
           "  velmora-render [--preset N|NAME | --preset-file FILE.velmora] [--param ID=VALUE "
           "...]\n"
           "                 (--midi FILE.mid | --phrase NAME) [--sample-rate HZ] [--block-size "
           "N]\n"
           "                 [--tail SECONDS] [--mono] [--max-length SECONDS]\n"
           "                 [--quality standard|high] [--limiter on|off]\n"
           "                 [--scl FILE.scl [--kbm FILE.kbm]]\n"
           "                 --out FILE.wav\n"
           "      Renders a MIDI file (all tracks, with its tempo map) or a built-in phrase\n"
           "      to a 32-bit float WAV file. --preset takes an index of the preset list or\n"
           "      an exact name; without a preset every parameter is at its default.\n"
           "      --param sets a parameter's plain value after the preset (repeatable).\n"
           "      Defaults: 48000 Hz, blocks of 512, stereo, and a tail that lasts until the\n"
           "      output has been below -90 dBFS for 100 ms (at most 10 s).\n"
           "      --quality high renders each note at 4, 8 or 16 times the rate by the\n"
           "      highest pitch a bend can take it to (less aliasing); the default is\n"
           "      standard. Measured for 16 held voices, High costs 3.4x Standard's\n"
           "      processing on E2..G#4, 4.6x spread over C2..C6 and 13x all at C7. The\n"
           "      file lines up with a Standard render to the sample (the latency of\n"
           "      High is taken out).\n"
           "      The output's limiter keeps every sample within 0 dBFS and leaves the\n"
           "      samples unchanged while they stay below -1 dBFS; --limiter off renders\n"
           "      without it (as a project saved before it existed plays).\n"
           "      --scl plays in a Scala scale, mapped by --kbm or, without it, with middle C\n"
           "      on the scale's first degree and note 69 at 440 Hz.\n"
           "      The render ends at the last event that reaches the synth plus the tail;\n"
           "      one that would be longer than --max-length (default 3600 s) is refused.\n"
           "      Phrases: " +
           phraseNames() +
           ".\n"
           "\n"
           "  velmora-render --audition DIR [--jobs N]\n"
           "      Renders every factory preset on the phrase of its category into DIR: a\n"
           "      WAV and a PNG per preset, index.html (open it in a browser) and\n"
           "      measurements.csv. Uses N threads (default: one per core).\n"
           "\n"
           "  velmora-render --similar N|NAME [--count N]\n"
           "      Prints the presets (factory and user) whose measured timbre lies nearest\n"
           "      to the preset's, nearest first, with their distances (default: eight).\n"
           "\n"
           "  velmora-render --timbre-table FILE.cpp [--jobs N]\n"
           "      Measures every factory preset's timbre and writes the table the\n"
           "      program compiles in (source/timbre/FactoryTimbreTable.cpp).\n";
}

// One pass over the arguments stores the values and notes which commands' options appeared; the
// combinations are judged afterwards, so the order of options does not matter. It stops at the
// first fault and returns its text. cl may then be half filled and its mode is still help, so a
// caller must look at the returned string before using it.
juce::String parseCommandLine (const juce::StringArray& args, CommandLine& cl)
{
    // Values from an earlier parse into the same object would otherwise survive, and the "given
    // twice" tests below would trip over them.
    cl = {};

    // Looked for before anything else, so help wins over faulty options elsewhere on the line, and
    // even when it stands where a value belongs, as in "--out --help".
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h"))
    {
        cl.mode = CommandLine::Mode::help;
        return {};
    }

    // These flags record that an option was typed, which the stored values cannot tell: "--count
    // 8" leaves cl.count at its default.
    bool sawRenderOption = false;
    bool sawAudition = false;
    bool sawList = false;
    bool sawJobs = false;
    bool sawSimilar = false;
    bool sawCount = false;
    bool sawTable = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Advances i as it reads, so the loop does not take the value for an option. It may be
        // called once per option, and only after hasValue has been tested.
        auto value = [&] { return args[++i]; };

        if (arg == "--list-presets")
        {
            sawList = true;
        }
        else if (arg == "--mono")
        {
            cl.mono = true;
            sawRenderOption = true;
        }
        else if (arg == "--preset" || arg == "--preset-file" || arg == "--param" ||
                 arg == "--midi" || arg == "--phrase" || arg == "--sample-rate" ||
                 arg == "--block-size" || arg == "--tail" || arg == "--out" || arg == "--quality" ||
                 arg == "--limiter" || arg == "--max-length" || arg == "--audition" ||
                 arg == "--jobs" || arg == "--scl" || arg == "--kbm" || arg == "--similar" ||
                 arg == "--count" || arg == "--timbre-table")
        {
            // Only the presence of a next argument is tested. It is taken as the value even when
            // it begins with dashes, so "--tail -1" reaches the range check and is refused there.
            if (!hasValue)
                return needsValue (arg);

            const auto v = value();
            double number = 0.0;

            // The branches from here to --jobs end in continue, so they skip the line further down
            // that marks the command as a render. --quality and --limiter set that mark
            // themselves.
            if (arg == "--similar")
            {
                if (v.trim().isEmpty())
                    return "--similar needs an index or a name (see --list-presets)";

                sawSimilar = true;
                cl.similarTo = v;
                continue;
            }

            if (arg == "--count")
            {
                sawCount = true;

                // Comparing with the floor refuses fractions such as 2.5, so the cast to int below
                // loses nothing.
                if (!parseNumber (v, number) || number < 1 || number > 1000 ||
                    number != std::floor (number))
                    return "--count must be a whole number from 1 to 1000, got '" + v + "'";

                cl.count = (int) number;
                continue;
            }

            if (arg == "--timbre-table")
            {
                if (v.trim().isEmpty())
                    return "--timbre-table needs a file to write";

                sawTable = true;
                cl.timbreTableFile = argumentFile (v);
                continue;
            }

            if (arg == "--audition")
            {
                if (v.trim().isEmpty())
                    return "--audition needs a folder to write into";

                sawAudition = true;
                cl.auditionFolder = argumentFile (v);
                continue;
            }

            if (arg == "--quality")
            {
                sawRenderOption = true;

                if (!v.equalsIgnoreCase ("standard") && !v.equalsIgnoreCase ("high"))
                    return "--quality must be standard or high, got '" + v + "'";

                // The test above has let through just two words, so whatever is not "high" here is
                // "standard". Case does not matter.
                cl.highQuality = v.equalsIgnoreCase ("high");
                continue;
            }

            if (arg == "--limiter")
            {
                sawRenderOption = true;

                if (!v.equalsIgnoreCase ("on") && !v.equalsIgnoreCase ("off"))
                    return "--limiter must be on or off, got '" + v + "'";

                cl.limiter = v.equalsIgnoreCase ("on");
                continue;
            }

            if (arg == "--jobs")
            {
                sawJobs = true;

                // The lower bound of 1 keeps 0 free as the stored default that means one thread
                // per core.
                if (!parseNumber (v, number) || number < 1 || number > 256 ||
                    number != std::floor (number))
                    return "--jobs must be a whole number from 1 to 256, got '" + v + "'";

                cl.jobs = (int) number;
                continue;
            }

            // Every option that gets this far belongs to rendering one file. An option for another
            // command has to be handled above this line, or it would count as a second command.
            sawRenderOption = true;

            // An empty name would name the current folder.
            if ((arg == "--preset-file" || arg == "--midi" || arg == "--out" || arg == "--scl" ||
                 arg == "--kbm") &&
                v.trim().isEmpty())
                return arg + " needs a file name";

            if (arg == "--preset")
            {
                // A second --preset is refused, as is a second --scl or --kbm. For --preset-file,
                // --midi, --phrase, --out and the numbers, a later value replaces the earlier one.
                if (cl.preset.isNotEmpty())
                    return "--preset is given twice";
                if (v.trim().isEmpty())
                    return "--preset needs an index or a name (see --list-presets)";
                cl.preset = v;
            }
            else if (arg == "--preset-file")
            {
                cl.presetFile = argumentFile (v);
            }
            else if (arg == "--param")
            {
                // The first equals sign splits the text, so "a=b=c" gives the ID "a" and the value
                // "b=c".
                const int equals = v.indexOfChar ('=');

                // Covers both a missing sign (-1) and a missing ID (0). Whether the ID exists and
                // the value suits it is found out in runRender, where there is a processor to ask.
                if (equals < 1)
                    return "--param needs ID=VALUE, got '" + v + "'";

                cl.params.emplace_back (v.substring (0, equals).trim(),
                                        v.substring (equals + 1).trim());
            }
            else if (arg == "--midi")
            {
                cl.midiFile = argumentFile (v);
            }
            else if (arg == "--phrase")
            {
                cl.phrase = v;
            }
            else if (arg == "--sample-rate")
            {
                // Whole rates only, so the cast to int in runRender's closing message prints the
                // rate exactly.
                if (!parseNumber (v, number) || number <= 0 || number > 768000 ||
                    number != std::floor (number))
                    return "the sample rate must be a whole number of hertz above 0 (at most "
                           "768000), got '" +
                           v + "'";

                cl.sampleRate = number;
            }
            else if (arg == "--block-size")
            {
                if (!parseNumber (v, number) || number < 1 || number > 65536 ||
                    number != std::floor (number))
                    return "the block size must be a whole number from 1 to 65536, got '" + v + "'";

                cl.blockSize = (int) number;
            }
            else if (arg == "--tail")
            {
                // Negative values are refused because a tail below 0 is the internal mark for
                // "until quiet". That behaviour is had by leaving the option out; 0 is allowed and
                // ends the render at the last event.
                if (!parseNumber (v, number) || number < 0 || number > 3600)
                    return "the tail must be a number of seconds from 0 to 3600, got '" + v + "'";

                cl.tailSeconds = number;
            }
            else if (arg == "--out")
            {
                cl.out = argumentFile (v);
            }
            else if (arg == "--scl" || arg == "--kbm")
            {
                // A reference to the field the option fills, so both options share the duplicate
                // test. A default-constructed File means "not given" throughout this parser.
                auto& file = arg == "--scl" ? cl.scaleFile : cl.mapFile;
                if (file != juce::File())
                    return arg + " is given twice";
                file = argumentFile (v);
            }
            else if (arg == "--max-length")
            {
                if (!parseNumber (v, number) || number <= 0 || number > 86400)
                    return "--max-length must be a number of seconds above 0 (at most 86400), "
                           "got '" +
                           v + "'";

                cl.maxLengthSeconds = number;
            }
        }
        else
        {
            return "unknown option '" + arg + "' (see --help)";
        }
    }

    // Counts the distinct commands asked for, not the options: "--mono --tail 2" is one, while
    // "--list-presets --mono" is two and is refused.
    const int modes = (sawList ? 1 : 0) + (sawAudition ? 1 : 0) + (sawRenderOption ? 1 : 0) +
                      (sawSimilar ? 1 : 0) + (sawTable ? 1 : 0);

    if (modes > 1)
        return "--list-presets, --audition, --similar, --timbre-table and rendering one file "
               "are separate commands";

    // Comes after the count of commands, so a mix of commands is reported as such before a stray
    // --jobs or --count is.
    if (sawJobs && !sawAudition && !sawTable)
        return "--jobs goes with --audition or --timbre-table";

    if (sawCount && !sawSimilar)
        return "--count goes with --similar";

    // Each command but rendering returns from its own block, so the checks for a source and an
    // output file further down apply to a render alone. A bare "--jobs 4" has already been refused
    // by then.
    if (sawSimilar)
    {
        cl.mode = CommandLine::Mode::similar;
        return {};
    }

    if (sawTable)
    {
        cl.mode = CommandLine::Mode::timbreTable;
        return {};
    }

    if (sawList)
    {
        cl.mode = CommandLine::Mode::listPresets;
        return {};
    }

    if (sawAudition)
    {
        cl.mode = CommandLine::Mode::audition;
        return {};
    }

    cl.mode = CommandLine::Mode::render;

    if (cl.preset.isNotEmpty() && cl.presetFile != juce::File())
        return "give either --preset or --preset-file, not both";

    // The two sides are equal when both sources are given (true, true) or neither is (false,
    // false), so this one comparison leaves exactly one source.
    if ((cl.midiFile != juce::File()) == cl.phrase.isNotEmpty())
        return "give either --midi FILE or --phrase NAME";

    // runRender dereferences the result of findPhrase without a null test and depends on this
    // check.
    if (cl.phrase.isNotEmpty() && findPhrase (cl.phrase) == nullptr)
        return "unknown phrase '" + cl.phrase + "' (phrases: " + phraseNames() + ")";

    if (cl.out == juce::File())
        return "--out FILE.wav is missing";

    if (cl.mapFile != juce::File() && cl.scaleFile == juce::File())
        return "--kbm goes with --scl";

    return {};
}

// Uses the processor's own list, so the printed index is the number --preset and --similar accept.
// No private data folder is set up here, since the list has to show the user's presets.
int runListPresets()
{
    // The user's own folder is read, never written: the processor only writes
    // when it saves a preset or favourites, which this does not do.
    FmSynthAudioProcessor processor;

    for (const auto& p : listPresets (processor))
        std::printf ("%3d  %-7s %s\n", p.index, p.category.toRawUTF8(), p.name.toRawUTF8());

    return 0;
}

// Works from cheap checks to costly steps: read the notes, bound the length, load the preset and
// tuning, prepare the processor, apply parameters, and only then open the output. A mistake in the
// inputs is thus reported before the output file is touched. The file gets its final content
// through commit(), after the whole render has succeeded.
int runRender (const CommandLine& cl)
{
    // Prints and yields exit code 1, so each failure below is a single return statement.
    auto fail = [] (const juce::String& message)
    {
        printError (message);
        return 1;
    };

    RenderSettings settings;
    settings.sampleRate = cl.sampleRate;
    settings.blockSize = cl.blockSize;
    settings.numChannels = cl.mono ? 1 : 2;
    settings.tailSeconds = cl.tailSeconds;

    // What to play.
    juce::MidiBuffer midi;
    // The render length is counted from this sample: the phrase's end or the MIDI file's last
    // event, with the tail after it.
    juce::int64 lastEventSample = 0;

    if (cl.phrase.isNotEmpty())
    {
        const auto& phrase = *findPhrase (cl.phrase);
        midi = phraseToMidi (phrase, settings.sampleRate);
        lastEventSample = secondsToSamples (phrase.endSeconds(), settings.sampleRate);
    }
    else
    {
        MidiFileEvents events;
        // The length limit goes along with the file, and the rate is needed because event times
        // are stored as sample positions.
        const auto error =
            readMidiFile (cl.midiFile, settings.sampleRate, events, cl.maxLengthSeconds);

        if (error.isNotEmpty())
            return fail (error);

        midi = std::move (events.midi);
        lastEventSample = events.lastEventSample;
    }

    // The longest the render can be: the last event plus the fixed tail, or
    // plus the longest quiet-tail search. Sample positions must also fit the
    // processor's MIDI buffers.
    {
        // With no --tail the longest possible search is assumed, whatever the sound will do. At
        // the defaults a MIDI file of 3595 s counts as 3605 s and is refused, while "--tail 5"
        // makes it exactly 3600 s and lets it pass.
        const double tail = cl.tailSeconds >= 0.0 ? cl.tailSeconds : settings.maxQuietTailSeconds;
        const double length = (double) lastEventSample / settings.sampleRate + tail;

        if (length > cl.maxLengthSeconds)
            return fail ("the render would last " + juce::String (length, 1) +
                         " s, longer than --max-length " + juce::String (cl.maxLengthSeconds) +
                         " s");

        // The --max-length test does not cover this: at 768000 Hz an int runs out after about 2796
        // s, less than the default limit of 3600 s. At 48000 Hz it lasts over twelve hours.
        if (length * settings.sampleRate >= (double) std::numeric_limits<int>::max())
            return fail ("the render would be too many samples long at this sample rate");
    }

    // The processor works on a private copy of the user presets, so a render
    // cannot change the user's own folder.
    const auto userPresets = FmSynthAudioProcessor::getUserPresetsFolder();
    // Has to come after the user's folder was looked up and before the processor is built. Being
    // declared ahead of the processor, it is also destroyed after it, so the folder outlives the
    // object that uses it.
    ScopedDataFolder dataFolder;
    PresetFileSetup presetFile;
    const auto presetQuoted = "'" + cl.presetFile.getFullPathName() + "'";

    // With a preset file the user's own presets are not copied, as nothing will be picked from
    // them.
    if (cl.presetFile != juce::File())
    {
        const auto error = preparePresetFile (cl.presetFile, dataFolder, presetFile);

        if (error.isNotEmpty())
            return fail (error);
    }
    else
    {
        dataFolder.copyUserPresetsFrom (userPresets);
    }

    // The tuning files are read as text before the processor exists; the processor parses them
    // below. An empty mapText means no keyboard map was given.
    juce::String scaleText, mapText;

    if (cl.scaleFile != juce::File())
    {
        if (auto fault = ProcessorTuning::readFile (cl.scaleFile, scaleText); fault.isNotEmpty())
            return fail ("cannot use the scale: " + fault);

        if (cl.mapFile != juce::File())
            if (auto fault = ProcessorTuning::readFile (cl.mapFile, mapText); fault.isNotEmpty())
                return fail ("cannot use the keyboard map: " + fault);
    }

    FmSynthAudioProcessor processor;

    if (scaleText.isNotEmpty())
        if (auto fault = processor.getTuning().load (scaleText, mapText); fault.isNotEmpty())
            return fail ("cannot use the tuning: " + fault);

    processor.setQuality (cl.highQuality ? FmSynthAudioProcessor::Quality::high
                                         : FmSynthAudioProcessor::Quality::standard);
    processor.setLimiterEnabled (cl.limiter);

    if (!prepareProcessor (processor, settings))
        return fail ("the processor does not accept " + juce::String (settings.numChannels) +
                     " output channels");

    // copy is filled in only on the --preset-file path above, so it tells here which way the
    // preset is chosen.
    if (presetFile.copy != juce::File())
    {
        const auto error = selectPresetFile (processor, presetFile, presetQuoted);

        if (error.isNotEmpty())
            return fail (error);

        // An unknown ID is worth a note but does not stop the render; the values the processor
        // does know still apply.
        for (const auto& [id, value] : presetFile.values)
            if (processor.getApvts().getParameter (id) == nullptr)
                std::fprintf (stderr,
                              "velmora-render: note: the preset file sets '%s', which "
                              "this version does not have\n",
                              id.toRawUTF8());
    }
    else if (cl.preset.isNotEmpty())
    {
        // A negative index means that neither a number nor a name matched.
        const int index = findPreset (processor, cl.preset);

        if (index < 0)
            return fail ("unknown preset '" + cl.preset + "' (see --list-presets)");

        processor.loadPreset (index);
    }

    // Applied after the preset, which would otherwise overwrite them, and in the order typed, so
    // the last of several values for one ID wins.
    for (const auto& [id, value] : cl.params)
    {
        const auto error = setParameterFromText (processor, id, value);

        if (error.isNotEmpty())
            return fail (error);
    }

    WavFileOutput output (cl.out, settings.sampleRate, settings.numChannels);

    if (output.getError().isNotEmpty())
        return fail (output.getError());

    // Latches the first failure. The short-circuit in the callback then skips further writes,
    // although the render itself runs on, since the callback returns nothing that could stop it.
    bool writeFailed = false;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::int64 rendered = 0;

    {
        // The inner scope destroys the bar before any of the messages below is printed.
        ProgressBar progress;
        rendered = renderOffline (
            processor, midi, lastEventSample, settings,
            [&] (const juce::AudioBuffer<float>& block, int n)
            { writeFailed = writeFailed || !output.write (block, n); },
            [&] (double fraction) { progress.update (fraction); });
    }

    // Tested before commit(), as an interrupted render may have returned early with part of the
    // audio, which must not become the output file.
    if (interruptRequested())
        return fail ("interrupted; nothing was written");

    if (writeFailed)
        return fail ("cannot write '" + cl.out.getFullPathName() +
                     "': writing the samples failed (is the disk full?)");

    // The point at which the render becomes the output file; returning earlier leaves the output
    // uncommitted.
    const auto error = output.commit();

    if (error.isNotEmpty())
        return fail (error);

    // Covers rendering, writing and the commit, but not loading the preset or preparing the
    // processor, since start is taken after those.
    const double elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const double audioSeconds = (double) rendered / settings.sampleRate;

    std::printf ("Wrote %s: %.2f s, %s, %d Hz, 32-bit float.\n",
                 cl.out.getFullPathName().toRawUTF8(), audioSeconds,
                 settings.numChannels == 1 ? "mono" : "stereo", (int) settings.sampleRate);
    // The lower bound avoids a division by zero. Twenty seconds of audio in half a second prints
    // as 40.0x.
    std::printf ("Rendered in %.3f s (%.1fx real time).\n", elapsed,
                 audioSeconds / std::max (elapsed, 1.0e-6));
    return 0;
}

// writeGallery does the work and cleans up after a failure; this prints the summary, whose lists
// are informative and do not change the exit code.
int runAudition (const CommandLine& cl)
{
    ScopedDataFolder dataFolder; // factory presets only; nothing of the user's is read

    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    const int jobs =
        cl.jobs > 0 ? cl.jobs : (int) std::max (1u, std::thread::hardware_concurrency());
    const auto result = writeGallery (cl.auditionFolder, jobs);

    if (result.error.isNotEmpty())
    {
        printError (result.error);
        return 1;
    }

    const auto& r = result.report;
    // Limits the reported number as well, so "--jobs 200" is printed as 128 threads.
    const int threads = juce::jlimit (1, 128, jobs);
    std::printf ("Auditioned %d presets in %.1f s on %d thread%s into %s\n",
                 (int) result.bank.size(), result.seconds, threads, threads == 1 ? "" : "s",
                 cl.auditionFolder.getChildFile ("index.html").getFullPathName().toRawUTF8());
    std::printf ("Median RMS %.1f dBFS (%.1f without the fixed seven)\n", r.medianDb,
                 r.voicedMedianDb);

    for (const auto& c : r.categories)
        std::printf ("  %-7s %6.1f .. %6.1f dBFS (quietest %d, loudest %d)\n",
                     c.category.toRawUTF8(), c.minDb, c.maxDb, c.quietest, c.loudest);

    // The numbers in a list index the bank directly, which requires the bank to be in preset
    // order. The figure in brackets is the distance from the median: -20.5 dBFS with a median of
    // -18.0 prints -2.5 dB.
    auto printList = [&] (const char* title, const std::vector<int>& indexes)
    {
        std::printf ("%s:%s\n", title, indexes.empty() ? " none" : "");

        for (int i : indexes)
        {
            const auto& a = result.bank[(size_t) i];
            std::printf ("  %3d %-20s RMS %6.1f dBFS (%+.1f dB), peak %+.1f dBFS\n", i,
                         a.name.toRawUTF8(), a.measurements.rmsDb,
                         a.measurements.rmsDb - r.medianDb, a.measurements.peakDb);
        }
    };

    printList ("Fixed presets (reported, not held to the window)",
               { kFixedPresets.begin(), kFixedPresets.end() });
    // The limits in this title and the next are plain text, while the gallery page prints
    // kLevelWindowDb and kHotPeakDb; keep the two in step.
    printList ("Outside the +-4 dB window", r.outsideWindow);
    printList ("Peaks above +6 dBFS", r.tooHot);
    return 0;
}
// Finds the preset with the same lookup as --preset, then leaves the measuring and ranking to
// similarPresetLines.
int runSimilar (const CommandLine& cl)
{
    // The user's presets are read from a private copy, as a render reads them.
    const auto userPresets = FmSynthAudioProcessor::getUserPresetsFolder();
    ScopedDataFolder dataFolder;
    dataFolder.copyUserPresetsFrom (userPresets);
    FmSynthAudioProcessor processor;

    const int index = findPreset (processor, cl.similarTo);

    if (index < 0)
    {
        printError ("no preset '" + cl.similarTo + "' (see --list-presets)");
        return 1;
    }

    // One thread per core without a choice, since the parser refuses --jobs together with
    // --similar.
    const int jobs = (int) std::max (1u, std::thread::hardware_concurrency());

    for (const auto& line : similarPresetLines (processor, index, cl.count, jobs))
        std::printf ("%s\n", line.toRawUTF8());

    return 0;
}

// The whole table is measured and turned into text before the file is opened for writing, so a
// long measurement that is broken off leaves an existing table alone.
int runTimbreTable (const CommandLine& cl)
{
    ScopedDataFolder dataFolder; // factory presets only
    const int jobs =
        cl.jobs > 0 ? cl.jobs : (int) std::max (1u, std::thread::hardware_concurrency());
    const auto text = timbreTableSource (measureFactoryTimbre (jobs));

    if (!writeSourceFile (cl.timbreTableFile, text))
    {
        printError ("cannot write '" + cl.timbreTableFile.getFullPathName() + "'");
        return 1;
    }

    std::printf ("Wrote %s\n", cl.timbreTableFile.getFullPathName().toRawUTF8());
    return 0;
}
} // namespace render
