// The renderer against inputs and situations a user's machine can hold: a
// file whose end of track lies far beyond its last note, preset folders with
// links to devices and FIFOs, device nodes as the output, interrupted and
// killed renders, auditions into folders that cannot take them, and MIDI
// files with very many events.
#include "Gallery.h"
#include "InputFiles.h"
#include "RenderTestSupport.h"
#include "presets/FactoryPresets.h"
#include "render/RenderInputChecks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace rendertest;

namespace
{
// The ASSERT macros compile only in a function that returns void, and a failure returns from this
// helper alone: the calling test is marked as failed but runs on.
void writeMidi (const juce::File& file, const std::vector<juce::MidiMessageSequence>& tracks,
                int ticksPerQuarter)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);

    for (const auto& t : tracks)
        midi.addTrack (t);

    // FileOutputStream opens an existing file at its end, so an old file has to go first or the
    // new data would follow it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (midi.writeTo (out));
}

void writePreset (const juce::File& file, float master)
{
    ASSERT_TRUE (file.replaceWithText ("VelmoraPreset 1\nmaster=" + juce::String (master) + "\n"));
}

juce::Array<juce::File> renderFoldersIn (const juce::File& tmp)
{
    return tmp.findChildFiles (juce::File::findDirectories, false, "velmora-render-*");
}

// velmora-render started in the background with HOME and TMPDIR set.
pid_t startRender (const std::vector<juce::String>& args, const juce::File& home,
                   const juce::File& tmp)
{
    // strings and env own the bytes that argv and envp point into. Both must be filled before the
    // first pointer is taken, because growing a vector moves its strings.
    std::vector<std::string> strings { VELMORA_RENDER_EXECUTABLE };
    for (const auto& a : args)
        strings.push_back (a.toStdString());

    std::vector<std::string> env { "HOME=" + home.getFullPathName().toStdString(),
                                   "TMPDIR=" + tmp.getFullPathName().toStdString() };
    // Inherited HOME and TMPDIR entries are left out, since with two entries of one name it is
    // open which one the child would see.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp (*e, "HOME=", 5) != 0 && std::strncmp (*e, "TMPDIR=", 7) != 0)
            env.emplace_back (*e);

    std::vector<char*> argv, envp;
    for (auto& s : strings)
        argv.push_back (s.data());
    argv.push_back (nullptr);
    for (auto& s : env)
        envp.push_back (s.data());
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // No shell stands in between, so pid is the renderer's own and a signal reaches it directly.
    // The caller has to reap it with waitpid, and must rule out -1 before calling kill, which
    // takes -1 as every process it may signal.
    const int status = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    return status == 0 ? pid : -1;
}

bool waitFor (const std::function<bool()>& condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    // One last look catches a condition that came true during the final sleep.
    return condition();
}
} // namespace

TEST (RenderHostileInput, EndsAtTheLastEventThatReachesTheSynthNotAtAFarEndOfTrack)
{
    const auto folder = freshFolder ("far-end-of-track");
    const auto midi = folder.getChildFile ("slow.mid");

    // The slowest tempo (16.8 s a quarter note) and one tick a quarter: the
    // note ends at 16.8 s, the end of the track lies 142 years later.
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (0xffffff), 0);
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 1);
    track.addEvent (juce::MidiMessage::endOfTrack(), 0x0fffffff);
    writeMidi (midi, { track }, 1);

    const auto out = folder.getChildFile ("out.wav");
    const auto r = runRender ({ "--midi", midi.getFullPathName(), "--sample-rate", "8000", "--tail",
                                "0.5", "--out", out.getFullPathName() },
                              folder);
    ASSERT_EQ (r.exitCode, 0) << r.err;
    const auto wav = readWav (out);
    // 16.777215 s at 8000 Hz is 134,217.72 samples, rounded to 134,218; the tail of 0.5 s adds
    // 4,000, so 138,218 are expected.
    EXPECT_EQ (wav.audio.getNumSamples(), std::llround (16.777215 * 8000) + 4000);
}

// Reading /dev/zero would never reach an end, and opening a FIFO that has no writer would block. A
// renderer that tried either would run into the timeout in runRenderAfter and fail the exit code
// check.
TEST (RenderHostileInput, PresetFolderLinksToDevicesAndFifosAreSkippedWithANote)
{
    const auto folder = freshFolder ("hostile-preset-folder");
    const auto home = folder.getChildFile ("home");
    const auto presets = userPresetsFolderIn (home);
    ASSERT_TRUE (presets.createDirectory());
    writePreset (presets.getChildFile ("Good.velmora"), 0.25f);
    ASSERT_EQ (::symlink ("/dev/zero",
                          presets.getChildFile ("Zero.velmora").getFullPathName().toRawUTF8()),
               0);
    ASSERT_EQ (::mkfifo (presets.getChildFile ("Pipe.velmora").getFullPathName().toRawUTF8(), 0600),
               0);

    const auto out = folder.getChildFile ("out.wav");
    const auto r = runRender ({ "--phrase", "chord", "--preset", "Good", "--tail", "0",
                                "--sample-rate", "8000", "--out", out.getFullPathName() },
                              home);
    ASSERT_EQ (r.exitCode, 0) << r.err;
    EXPECT_NE (r.err.find ("Zero.velmora': it is not a regular file"), std::string::npos) << r.err;
    EXPECT_NE (r.err.find ("Pipe.velmora': it is not a regular file"), std::string::npos) << r.err;
    EXPECT_TRUE (out.existsAsFile());
}

// Passing takes both a refusal and an untouched node: a renderer that wrote a temporary file and
// renamed it over the path would destroy the node without ever opening it.
TEST (RenderHostileInput, AnOutputPathNamingADeviceNodeIsNeverReplaced)
{
    const auto folder = freshFolder ("device-out");
    const auto node = folder.getChildFile ("null-device");

    // A character device of its own (the null device's numbers), where root may
    // make one; a FIFO otherwise.
    if (::mknod (node.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0)
    {
        ASSERT_EQ (::mkfifo (node.getFullPathName().toRawUTF8(), 0666), 0);
    }

    const auto r = runRender ({ "--phrase", "chord", "--out", node.getFullPathName() }, folder);
    EXPECT_NE (r.exitCode, 0);
    EXPECT_NE (r.err.find ("it exists and is not a regular file"), std::string::npos) << r.err;

    struct stat info
    {
    };
    ASSERT_EQ (::lstat (node.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_FALSE (S_ISREG (info.st_mode)) << "the node was replaced by a file";
}

class RenderInterrupted : public testing::TestWithParam<int>
{
};

// The order is: start, wait until there is something to clean up, signal, reap, then look at what
// is left. A tail of 3000 s at 8000 Hz is 24 million samples, which keeps the render busy
// meanwhile.
TEST_P (RenderInterrupted, EndsByTheSignalAndLeavesNoTemporaryFileOrFolder)
{
    const int signalNumber = GetParam();
    const auto folder = freshFolder ("interrupted-" + juce::String (signalNumber));
    const auto tmp = folder.getChildFile ("tmp");
    const auto outputs = folder.getChildFile ("outputs");
    ASSERT_TRUE (tmp.createDirectory() && outputs.createDirectory());

    // Long enough that it is still rendering when the signal arrives.
    const pid_t pid = startRender ({ "--phrase", "chord", "--tail", "3000", "--sample-rate", "8000",
                                     "--out", outputs.getChildFile ("out.wav").getFullPathName() },
                                   folder, tmp);
    ASSERT_GT (pid, 0);

    // Both the file in outputs and the folder in tmp must exist before the signal is sent;
    // otherwise the empty folders checked below would prove nothing.
    const bool started = waitFor (
        [&]
        {
            return outputs.getNumberOfChildFiles (juce::File::findFiles) > 0 &&
                   renderFoldersIn (tmp).size() > 0;
        },
        30.0);
    ::kill (pid, signalNumber);
    int status = 0;
    // started is checked only after the signal and waitpid, so a render that never began writing
    // is still signalled and reaped.
    ASSERT_EQ (::waitpid (pid, &status, 0), pid);
    ASSERT_TRUE (started) << "the render did not start writing";

    // WIFSIGNALED holds only when the signal itself ended the process; a handler that cleaned up
    // and then called exit with 130 would fail here.
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << status;
    const auto left = outputs.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    EXPECT_TRUE (left.isEmpty()) << left[0].getFullPathName();
    EXPECT_TRUE (renderFoldersIn (tmp).isEmpty()) << renderFoldersIn (tmp)[0].getFullPathName();
}

// Any value other than SIGINT is named SIGTERM, so a third signal needs a name of its own here:
// gtest does not accept two tests with the same name. The name also becomes part of the folder
// freshFolder makes.
INSTANTIATE_TEST_SUITE_P (Signals, RenderInterrupted, testing::Values (SIGINT, SIGTERM),
                          [] (const testing::TestParamInfo<int>& info) {
                              return info.param == SIGINT ? std::string ("SIGINT")
                                                          : std::string ("SIGTERM");
                          });

// SIGKILL cannot be caught, so the first render has no chance to remove its folder, and the next
// one with the same TMPDIR has to do it.
TEST (RenderHostileInput, AKilledRendersFolderIsRemovedByTheNextRender)
{
    const auto folder = freshFolder ("killed");
    const auto tmp = folder.getChildFile ("tmp");
    const auto outputs = folder.getChildFile ("outputs");
    ASSERT_TRUE (tmp.createDirectory() && outputs.createDirectory());

    const pid_t pid = startRender ({ "--phrase", "chord", "--tail", "3000", "--sample-rate", "8000",
                                     "--out", outputs.getChildFile ("a.wav").getFullPathName() },
                                   folder, tmp);
    ASSERT_GT (pid, 0);
    const bool started = waitFor ([&] { return renderFoldersIn (tmp).size() > 0; }, 30.0);
    ::kill (pid, SIGKILL);
    int status = 0;
    // Until waitpid returns, the dead render keeps its process id as a zombie and could still pass
    // for a running one.
    ASSERT_EQ (::waitpid (pid, &status, 0), pid);
    ASSERT_TRUE (started);
    ASSERT_EQ (renderFoldersIn (tmp).size(), 1) << "nothing runs at SIGKILL";

    // A folder of a render that still runs (this test) must stay.
    const auto live =
        tmp.getChildFile ("velmora-render-" + juce::String ((int) getpid()) + "-live00");
    // The folder name carries this process's id, which stays alive throughout the second render.
    ASSERT_TRUE (live.createDirectory());

    // The prefix ends in a space, not a semicolon: TMPDIR becomes one more assignment in front of
    // the command, next to HOME, and so reaches the renderer's environment.
    const auto r = runRenderAfter ("TMPDIR=" + shellQuote (tmp.getFullPathName()) + " ",
                                   { "--phrase", "chord", "--tail", "0", "--out",
                                     outputs.getChildFile ("b.wav").getFullPathName() },
                                   folder);
    ASSERT_EQ (r.exitCode, 0) << r.err;
    const auto left = renderFoldersIn (tmp);
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0], live);
}

// An ignored signal stays ignored in the programs the shell starts. With XFSZ ignored, a write
// past the limit returns an error the renderer can report, where the signal would have killed it.
TEST (RenderAuditionFaults, AFolderThatCannotTakeTheFilesFailsAtOnceAndLeavesNothing)
{
    const auto folder = freshFolder ("audition-small-limit");
    const auto target = folder.getChildFile ("gallery");

    // A file-size limit of 512 KB stands in for a nearly full disk (it holds for root too).
    const auto r = runRenderAfter ("ulimit -f 1024; trap '' XFSZ; ",
                                   { "--audition", target.getFullPathName() }, folder);
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.find ('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE (r.err.find ("cannot write into the folder"), std::string::npos) << r.err;
    EXPECT_EQ (r.err.find ("JUCE Assertion"), std::string::npos) << r.err;
    EXPECT_FALSE (target.exists()) << "the folder it made is removed again";
}

// Here the folder existed before the run, so only the run's own files may go. With four jobs,
// files of other presets can be finished or under way when the blocked one fails.
TEST (RenderAuditionFaults, AWriteThatFailsHalfWayRemovesEverythingTheRunWrote)
{
    const auto folder = freshFolder ("audition-fails-half-way");
    const auto target = folder.getChildFile ("gallery");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_TRUE (target.getChildFile ("notes.txt").replaceWithText ("the user's own file\n"));

    // A folder where preset 64's picture should go makes that one write fail.
    const auto blocked = target.getChildFile (
        render::galleryFileStem (64, presets::kFactoryPresets[64].name) + ".png");
    ASSERT_TRUE (blocked.createDirectory());

    const auto r = runRender ({ "--audition", target.getFullPathName(), "--jobs", "4" }, folder);
    EXPECT_EQ (r.exitCode, 1);
    EXPECT_EQ (r.err.find ('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ (r.err.find ("JUCE Assertion"), std::string::npos) << r.err;

    auto left = target.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    // The file system promises no order, so the list is sorted before it is compared by position.
    // The checks below count on the blocked picture's name sorting before notes.txt.
    left.sort();
    ASSERT_EQ (left.size(), 2) << left[0].getFullPathName();
    EXPECT_EQ (left[0], blocked);
    EXPECT_EQ (left[1], target.getChildFile ("notes.txt"));
}

TEST (RenderMidiInput, ManyEventsLoadExactlyAsTheFrameworkWouldPlaceThem)
{
    // 30,000 notes on three tracks under a tempo map of 300 changes: the
    // one-pass tempo conversion and the appended buffer must equal the
    // framework's conversion and MidiBuffer::addEvent bit for bit.
    juce::Random rng (42);
    juce::MidiMessageSequence tempo;
    // Tempo changes come once a quarter note, each from 250,000 to 999,999 microseconds. 300
    // quarters thus last under 300 s, well inside the 600 s that checkMidiData allows.
    for (int i = 0; i < 300; ++i)
        tempo.addEvent (juce::MidiMessage::tempoMetaEvent (250000 + rng.nextInt (750000)),
                        i * 480.0);

    std::vector<juce::MidiMessageSequence> tracks { tempo };

    for (int t = 0; t < 3; ++t)
    {
        juce::MidiMessageSequence notes;
        for (int i = 0; i < 10000; ++i)
        {
            // Notes start at ticks 0 to 143,999 and the last tempo change lies at 299 * 480 =
            // 143,520, so the notes can fall anywhere in the map.
            const double at = rng.nextInt (300 * 480);
            const int note = 30 + rng.nextInt (60);
            notes.addEvent (juce::MidiMessage::noteOn (1 + t, note, (juce::uint8) 90), at);
            notes.addEvent (juce::MidiMessage::noteOff (1 + t, note), at + 1 + rng.nextInt (200));
        }
        notes.sort();
        tracks.push_back (notes);
    }

    const auto file = freshFolder ("many-events").getChildFile ("many.mid");
    writeMidi (file, tracks, 480);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // This call makes the comparison with the framework; readMidiFile below covers the way in
    // through a file and the count of 3 * 10,000 notes.
    EXPECT_EQ (rendercheck::checkMidiData (bytes.getData(), bytes.getSize()), "");

    render::MidiFileEvents events;
    ASSERT_EQ (render::readMidiFile (file, 48000.0, events), "");
    EXPECT_EQ (events.numNotes, 30000);
}
