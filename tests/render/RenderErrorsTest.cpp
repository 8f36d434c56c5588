// Bad input to velmora-render: each gets one line on stderr naming the
// problem, a non-zero exit, and no output file (nor a left-over temporary one);
// a file already at the output path stays as it was.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace rendertest;

namespace
{
// Placeholders in the cases' arguments, replaced by paths of the fixture.
constexpr const char* kMidi = "@MIDI";
constexpr const char* kOut = "@OUT";

// One row of the BadInput table below. The test body takes its folder name, command line and
// expected message from it, so a new kind of bad input needs just a row, plus an input file if no
// present one fits.
struct ErrorCase
{
    // Used as the test's name and as part of its folder name, so it must be unique and made of
    // letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* label;
    // Holds just what the case is about; withDefaults() fills in a missing input or output.
    std::vector<juce::String> args;
    const char* message; // part of the one line on stderr
};

// Names the case in test listings.
void PrintTo (const ErrorCase& c, std::ostream* os)
{
    *os << c.label;
}

// Has no state of its own: the test body sets up its files itself, in a folder named after the
// case, so cases do not see each other's files.
class RenderErrors : public testing::TestWithParam<ErrorCase>
{
};

// Completes a command line so that the case's own arguments are the one thing wrong with it. For
// example { "--preset", "128" } becomes --preset 128 --midi @MIDI --out @OUT, and the failure can
// then be put down to the preset.
std::vector<juce::String> withDefaults (std::vector<juce::String> args)
{
    // Either option counts as an input, whatever its value. Adding --midi to a case such as
    // "--phrase waltz" would give two inputs, which is the separate error that midi_and_phrase
    // expects.
    const bool hasInput =
        std::find (args.begin(), args.end(), juce::String ("--midi")) != args.end() ||
        std::find (args.begin(), args.end(), juce::String ("--phrase")) != args.end();
    // A bare --out counts as present too. The no_out case relies on this: it also names --midi
    // itself, so nothing is appended and --out stays the last argument, without a value.
    const bool hasOut = std::find (args.begin(), args.end(), juce::String ("--out")) != args.end();

    if (!hasInput)
        args.insert (args.end(), { "--midi", kMidi });
    if (!hasOut)
        args.insert (args.end(), { "--out", kOut });
    return args;
}
// Inputs that are not what they claim or are too big: FIFOs, a preset file over
// the size limit, a number no parser should be given, and a MIDI file whose
// only note lies an hour and a half in (at the slowest tempo).
void writeHostileInputs (const juce::File& inputs)
{
    // A plain open of a FIFO for reading blocks until something opens it for writing, which
    // nothing here does, so the renderer has to find out the file's type without waiting on it.
    // mkfifo fails if the name exists, so the folder must be new.
    for (const char* name : { "fifo.velmora", "fifo.mid" })
        ASSERT_EQ (::mkfifo (inputs.getChildFile (name).getFullPathName().toRawUTF8(), 0600), 0);

    // Built in a std::string: juce::String::length() counts characters from the
    // start on every call, which made this loop quadratic.
    std::string big ("VelmoraPreset 1\n");
    // Stops at 1,100,000 bytes or a little more, clear of the 1,048,576 bytes named in the message
    // that preset_file_too_big expects.
    while (big.size() < 1100 * 1000)
        big += "# padding padding padding padding padding padding padding padding\n";
    big += "master=0.5\n";
    ASSERT_TRUE (inputs.getChildFile ("big.velmora").replaceWithText (juce::String (big)));
    ASSERT_TRUE (inputs.getChildFile ("huge-number.velmora")
                     .replaceWithText ("VelmoraPreset 1\nmaster=1e99999999999\n"));
    // The value itself is an ordinary one, about 0.556, and within the range of master; what the
    // case expects to be refused is the way it is written, with 5000 digits after the point.
    ASSERT_TRUE (inputs.getChildFile ("long-digits.velmora")
                     .replaceWithText ("VelmoraPreset 1\nmaster=0." +
                                       juce::String::repeatedString ("5", 5000) + "\n"));

    // A well-formed scale of five steps of 240 cents, the last written as the ratio 2/1. It lets
    // map_without_a_name fail on its blank --kbm and not on the scale.
    ASSERT_TRUE (inputs.getChildFile ("five.scl")
                     .replaceWithText ("Five\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n"));
    // The NUL is the 23rd byte, on the fourth line.
    const char nulScale[] = "! nul.scl\nFive\n5\n240.0\0\n480.0\n720.0\n960.0\n2/1\n";
    // Written as raw bytes because text handling would end at the NUL. The size comes from sizeof
    // for the same reason, less one for the terminator the compiler adds. Before the NUL come 10 +
    // 5 + 2 + 5 = 22 bytes, hence the "byte 23" in the expected message.
    ASSERT_TRUE (inputs.getChildFile ("nul.scl").replaceWithData (nulScale, sizeof (nulScale) - 1));

    juce::MidiMessageSequence track;
    // The tempo is in microseconds per quarter note, and 0xffffff is the most its three bytes can
    // hold, about 16.78 s. With one tick per quarter note, tick 330 falls at 330 x 16.78 s, or
    // about 5536 s, well past an hour.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (0xffffff), 0);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 330); // 92 minutes
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 331);
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (1);
    // The track is copied here, so its events have to be added before this call.
    midi.addTrack (track);
    // The stream flushes and closes when the function returns, so the file is complete before the
    // renderer is started.
    juce::FileOutputStream out (inputs.getChildFile ("long.mid"));
    ASSERT_TRUE (midi.writeTo (out));
}
} // namespace

TEST_P (RenderErrors, OneLineNonZeroExitAndNoOutput)
{
    const auto& c = GetParam();
    const auto folder = freshFolder (juce::String ("errors-") + c.label);
    const auto inputs = folder.getChildFile ("inputs");
    // Kept apart from the inputs and left empty, so that whatever is found in it after the run was
    // put there by the renderer.
    const auto outputs = folder.getChildFile ("outputs");
    const auto home = folder.getChildFile ("home");
    inputs.createDirectory();
    outputs.createDirectory();
    home.createDirectory();

    const auto midi = inputs.getChildFile ("two-notes.mid");
    writeTwoNoteMidiFile (midi);
    ASSERT_TRUE (inputs.getChildFile ("notes.txt").replaceWithText ("C4 E4 G4, not MIDI\n"));
    ASSERT_TRUE (inputs.getChildFile ("empty.mid").create());
    ASSERT_TRUE (inputs.getChildFile ("text.velmora").replaceWithText ("op1_level = 0.5\n"));
    ASSERT_TRUE (inputs.getChildFile ("folder.mid").createDirectory());
    writeHostileInputs (inputs);

    // The table is built before the folder's path is known, so paths are filled in at this point:
    // "@INPUTS/none.mid" becomes none.mid in this case's inputs folder. Arguments without a
    // placeholder, such as "128", pass unchanged.
    std::vector<juce::String> args;
    for (auto a : withDefaults (c.args))
        args.push_back (a.replace (kMidi, midi.getFullPathName())
                            .replace (kOut, outputs.getChildFile ("out.wav").getFullPathName())
                            .replace ("@INPUTS", inputs.getFullPathName())
                            .replace ("@OUTPUTS", outputs.getFullPathName()));

    const auto r = runRender (args, home);

    EXPECT_NE (r.exitCode, 0);
    // Has to stop the test here. With an empty string, find() returns npos and size() - 1 wraps
    // round to the same value, so the next check would pass with no message at all.
    ASSERT_FALSE (r.err.empty());
    // The first newline must also be the last character. A second line puts the first newline too
    // early, and a missing newline gives npos; both fail.
    EXPECT_EQ (r.err.find ('\n'), r.err.size() - 1) << "one line: " << r.err;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ (r.err.rfind ("velmora-render: ", 0), 0u) << r.err;
    EXPECT_NE (r.err.find (c.message), std::string::npos) << r.err;
    EXPECT_EQ (r.out, "");

    // Searches subfolders and counts folders as well as files, so a stray directory fails the test
    // too.
    const auto left = outputs.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    EXPECT_TRUE (left.isEmpty()) << left[0].getFullPathName();
}

// Each row expects one particular complaint, which also fixes what is reported first:
// preset_and_preset_file names a file that is no preset, yet must get the message about the two
// options. max_length_below_the_render relies on the default two-note file rendering to more than
// 2.5 s. The function at the end turns the label into the test's name.
INSTANTIATE_TEST_SUITE_P (
    BadInput, RenderErrors,
    testing::Values (
        ErrorCase { "unknown_preset_index", { "--preset", "128" }, "unknown preset '128'" },
        ErrorCase { "unknown_preset_name",
                    { "--preset", "No Such Sound" },
                    "unknown preset 'No Such Sound'" },
        ErrorCase {
            "preset_name_in_other_case", { "--preset", "warm pad" }, "unknown preset 'warm pad'" },
        ErrorCase {
            "unknown_parameter", { "--param", "op9_level=0.5" }, "unknown parameter 'op9_level'" },
        ErrorCase { "value_not_a_number",
                    { "--param", "master=loud" },
                    "the value 'loud' of parameter 'master' is not a number" },
        ErrorCase { "value_with_units", { "--param", "filter_cutoff=500Hz" }, "is not a number" },
        ErrorCase { "empty_value", { "--param", "master=" }, "is not a number" },
        ErrorCase { "value_out_of_range", { "--param", "master=1.5" }, "outside its range" },
        ErrorCase { "choice_not_whole", { "--param", "algorithm=2.5" }, "not a whole number" },
        ErrorCase { "param_without_value", { "--param", "master" }, "--param needs ID=VALUE" },
        ErrorCase { "midi_missing", { "--midi", "@INPUTS/none.mid" }, "no such file" },
        ErrorCase {
            "midi_is_text", { "--midi", "@INPUTS/notes.txt" }, "is not a Standard MIDI File" },
        ErrorCase {
            "midi_empty", { "--midi", "@INPUTS/empty.mid" }, "is not a Standard MIDI File" },
        ErrorCase { "midi_is_a_folder", { "--midi", "@INPUTS/folder.mid" }, "it is a folder" },
        ErrorCase {
            "preset_file_missing", { "--preset-file", "@INPUTS/none.velmora" }, "no such file" },
        ErrorCase { "preset_file_not_a_preset",
                    { "--preset-file", "@INPUTS/text.velmora" },
                    "is not a Velmora preset file" },
        ErrorCase {
            "out_folder_missing", { "--out", "@OUTPUTS/missing/out.wav" }, "does not exist" },
        ErrorCase { "out_is_a_folder", { "--out", "@INPUTS" }, "it is a folder" },
        ErrorCase { "sample_rate_zero", { "--sample-rate", "0" }, "the sample rate must be" },
        ErrorCase {
            "sample_rate_negative", { "--sample-rate", "-44100" }, "the sample rate must be" },
        ErrorCase {
            "sample_rate_not_a_number", { "--sample-rate", "fast" }, "the sample rate must be" },
        ErrorCase { "block_size_zero", { "--block-size", "0" }, "the block size must be" },
        ErrorCase { "tail_negative", { "--tail", "-1" }, "the tail must be" },
        ErrorCase { "unknown_phrase", { "--phrase", "waltz" }, "unknown phrase 'waltz'" },
        ErrorCase { "midi_and_phrase",
                    { "--midi", kMidi, "--phrase", "chord" },
                    "either --midi FILE or --phrase NAME" },
        ErrorCase { "preset_and_preset_file",
                    { "--preset", "3", "--preset-file", "@INPUTS/text.velmora" },
                    "either --preset or --preset-file" },
        ErrorCase { "no_out", { "--midi", kMidi, "--out" }, "--out needs a value" },
        ErrorCase { "unknown_option", { "--loud" }, "unknown option '--loud'" },
        ErrorCase {
            "limiter_neither_on_nor_off", { "--limiter", "soft" }, "--limiter must be on or off" },
        ErrorCase { "preset_file_device",
                    { "--preset-file", "/dev/zero" },
                    "cannot read preset file '/dev/zero': it is not a regular file" },
        ErrorCase { "preset_file_fifo",
                    { "--preset-file", "@INPUTS/fifo.velmora" },
                    "it is not a regular file" },
        ErrorCase { "preset_file_too_big",
                    { "--preset-file", "@INPUTS/big.velmora" },
                    "bytes, more than the 1048576 bytes" },
        ErrorCase { "preset_file_huge_exponent",
                    { "--preset-file", "@INPUTS/huge-number.velmora" },
                    "line 2: the value of 'master' is not a plain decimal number" },
        ErrorCase { "preset_file_long_digit_run",
                    { "--preset-file", "@INPUTS/long-digits.velmora" },
                    "is not a plain decimal number" },
        ErrorCase { "midi_device",
                    { "--midi", "/dev/zero" },
                    "cannot read MIDI file '/dev/zero': it is not a regular file" },
        ErrorCase { "midi_fifo", { "--midi", "@INPUTS/fifo.mid" }, "it is not a regular file" },
        ErrorCase { "midi_longer_than_an_hour",
                    { "--midi", "@INPUTS/long.mid" },
                    "raise --max-length to render it" },
        ErrorCase { "max_length_below_the_render",
                    { "--max-length", "2.5" },
                    "longer than --max-length 2.5 s" },
        ErrorCase { "max_length_not_a_number", { "--max-length", "long" }, "--max-length must be" },
        ErrorCase { "max_length_hexadecimal", { "--max-length", "0x10" }, "--max-length must be" },
        ErrorCase {
            "sample_rate_hexadecimal", { "--sample-rate", "0xBB80" }, "the sample rate must be" },
        ErrorCase { "scale_without_a_name", { "--scl", "" }, "--scl needs a file name" },
        ErrorCase { "midi_without_a_name", { "--midi", "" }, "--midi needs a file name" },
        ErrorCase { "out_without_a_name", { "--out", " " }, "--out needs a file name" },
        ErrorCase { "preset_file_without_a_name",
                    { "--preset-file", "" },
                    "--preset-file needs a file name" },
        ErrorCase { "map_without_a_name",
                    { "--scl", "@INPUTS/five.scl", "--kbm", " " },
                    "--kbm needs a file name" },
        ErrorCase { "scale_with_a_nul_byte",
                    { "--scl", "@INPUTS/nul.scl" },
                    "nul.scl has a NUL byte at line 4 (byte 23)" },
        ErrorCase { "out_is_a_fifo",
                    { "--out", "@INPUTS/fifo.mid" },
                    "it exists and is not a regular file" },
        ErrorCase { "audition_without_folder", { "--audition", "" }, "--audition needs a folder" }),
    [] (const testing::TestParamInfo<ErrorCase>& info) { return std::string (info.param.label); });

TEST (RenderErrorsKeepExistingOutput, AFailedRenderLeavesTheOldFileAsItWas)
{
    const auto folder = freshFolder ("errors-existing");
    const auto midi = folder.getChildFile ("two-notes.mid");
    writeTwoNoteMidiFile (midi);
    const auto out = folder.getChildFile ("out.wav");
    ASSERT_TRUE (out.replaceWithText ("an earlier render"));

    const auto r = runRender (
        { "--preset", "9999", "--midi", midi.getFullPathName(), "--out", out.getFullPathName() },
        folder);

    EXPECT_NE (r.exitCode, 0);
    EXPECT_EQ (out.loadFileAsString(), "an earlier render");
    // The two files are two-notes.mid and out.wav. The output lies directly in this folder, so a
    // temporary file left beside it would make three.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2) << "no temporary file left";
}

TEST (RenderErrorsKeepExistingOutput, AReadOnlyFolderIsAnUnwritableOutputPath)
{
    // Permission bits do not hold root back, so the write would succeed and the test would fail
    // for no fault of the renderer.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only folders";

    const auto folder = freshFolder ("read-only");
    const auto midi = folder.getChildFile ("two-notes.mid");
    writeTwoNoteMidiFile (midi);
    const auto locked = folder.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    // Taking away write permission on the folder stops new files from being created in it,
    // temporary ones included.
    ASSERT_TRUE (locked.setReadOnly (true));

    const auto r = runRender ({ "--midi", midi.getFullPathName(), "--out",
                                locked.getChildFile ("out.wav").getFullPathName() },
                              folder);
    // Restored before the checks, whatever their outcome, so that the folder can be cleared away
    // afterwards.
    locked.setReadOnly (false);

    EXPECT_NE (r.exitCode, 0);
    EXPECT_NE (r.err.find ("cannot write"), std::string::npos) << r.err;
    EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
