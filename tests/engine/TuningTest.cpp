// Reading Scala scales and keyboard maps into a table of key frequencies.
#include "engine/Tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Runs the whole path from text to table: parse the scale, parse the map if one is given, then
// build. Without map text the default map is used, since parseKeyboardMap refuses an empty file.
// The checks are EXPECTs, so a fault marks the test as failed but a table is still returned.
tuning::Table tableOf (const std::string& scl, const std::string& kbm = {})
{
    tuning::Scale scale;
    EXPECT_EQ (tuning::parseScale (scl, scale), "");
    auto map = tuning::defaultKeyboardMap();
    if (!kbm.empty())
    {
        EXPECT_EQ (tuning::parseKeyboardMap (kbm, map), "");
    }
    tuning::Table table;
    EXPECT_EQ (tuning::buildTable (scale, map, table), "");
    return table;
}

std::string equalScale (int steps)
{
    std::string text = "! equal.scl\n" + std::to_string (steps) + "-tone equal\n " +
                       std::to_string (steps) + "\n!\n";
    for (int i = 1; i <= steps; ++i)
        text += std::to_string (1200.0 * i / steps) + "\n";
    return text;
}

// The unison 1/1 is not listed: it is degree 0, 9/8 is degree 1, and the seventh pitch, 2/1, is
// the period at which the scale repeats.
const std::string kJustMajorRatios = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
} // namespace

TEST (Tuning, TwelveToneEqualIsExactlyStandardTuning)
{
    const auto table = tableOf (equalScale (12));
    for (int key = 0; key < 128; ++key)
    {
        EXPECT_TRUE (table.mapped[(size_t) key]);
        // Compared exactly, not within a tolerance: an equal twelve-tone scale must give the same
        // floats as standardFrequency.
        EXPECT_EQ (table.frequency[(size_t) key], tuning::standardFrequency (key)) << key;
    }
    EXPECT_EQ (tuning::standardFrequency (69), 440.0f);
}

TEST (Tuning, NineteenToneEqualStepsByANineteenthOfAnOctaveFromA440)
{
    const auto table = tableOf (equalScale (19));
    // Middle C is degree 0; note 69 (nine steps up) is the 440 Hz reference.
    EXPECT_FLOAT_EQ (table.frequency[69], 440.0f);
    // Neighbouring keys are divided, so a wrong wrap from one period to the next would show as one
    // uneven step. The keys run from about 35 Hz to 3650 Hz here, well inside hearing, so there is
    // a frequency at both ends.
    for (int key = 1; key < 128; ++key)
        EXPECT_NEAR (table.frequency[(size_t) key] / table.frequency[(size_t) key - 1],
                     std::exp2 (1.0 / 19.0), 2e-6)
            << key;
    // 19 keys make an octave.
    EXPECT_NEAR (table.frequency[79] / table.frequency[60], 2.0, 1e-5);
}

TEST (Tuning, RatiosAndCentsOfTheSameScaleAgree)
{
    const auto ratios = tableOf (kJustMajorRatios);
    // Each value is 1200 times the base-2 logarithm of the matching ratio: 3/2 gives 701.955001.
    const auto cents = tableOf ("Just major in cents\n7\n203.910002\n386.313714\n498.044999\n"
                                "701.955001\n884.358713\n1088.268715\n1200.0\n");
    for (int key = 0; key < 128; ++key)
    {
        ASSERT_EQ (ratios.mapped[(size_t) key], cents.mapped[(size_t) key]) << key;
        // Seven keys make an octave in this scale, so the outermost keys can pass the limits of
        // hearing; the quotient is taken only where both tables map the key.
        if (ratios.mapped[(size_t) key])
        {
            EXPECT_NEAR (ratios.frequency[(size_t) key] / cents.frequency[(size_t) key], 1.0, 1e-6)
                << key;
        }
    }

    // A whole number is a ratio over 1, and text after the value is a comment.
    const auto plain = tableOf ("Octaves\n1\n2 the octave\n");
    // Had the 2 been read as cents, this quotient would be about 1.001.
    EXPECT_NEAR (plain.frequency[70] / plain.frequency[69], 2.0, 1e-6);
}

TEST (Tuning, KeyboardMapMovesTheReferenceAndLeavesKeysUnmapped)
{
    // A seven-key pattern over the just major scale on the white keys around
    // middle C, the black keys unmapped, A (note 69) tuned to 432 Hz.
    const std::string kbm = "! white keys\n12\n0\n127\n60\n69\n432.0\n7\n"
                            "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";
    // The map's header lines are its size, first and last key, middle key, reference key,
    // reference frequency and octave degree; twelve entries follow. Key 69 is nine above the
    // middle key 60, so it takes the tenth entry, degree 5.
    const auto table = tableOf (kJustMajorRatios, kbm);

    EXPECT_FLOAT_EQ (table.frequency[69], 432.0f);
    // Degree 5 is 5/3, so the middle key must lie at 432 / (5/3) = 259.2 Hz.
    const double c = 432.0 / (5.0 / 3.0);
    EXPECT_NEAR (table.frequency[60], c, 1e-3);
    EXPECT_NEAR (table.frequency[62], c * 9.0 / 8.0, 1e-3);
    EXPECT_NEAR (table.frequency[64], c * 5.0 / 4.0, 1e-3);
    EXPECT_NEAR (table.frequency[71], c * 15.0 / 8.0, 1e-3);
    // Key 72 starts the next repeat of the pattern and is raised by degree 7, the 2/1, to 518.4
    // Hz. Key 48 goes down by the same step.
    EXPECT_NEAR (table.frequency[72], c * 2.0, 1e-3);
    EXPECT_NEAR (table.frequency[48], c / 2.0, 1e-3);

    // Keys 73 and 49 check that the unmapped entries repeat too. Key 49 is 11 below the middle
    // key, so its position must wrap upwards to the second entry of the repeat below.
    for (int key : { 61, 63, 66, 68, 70, 73, 49 })
        EXPECT_FALSE (table.mapped[(size_t) key]) << key;
    for (int key : { 60, 62, 64, 65, 67, 69, 71, 72 })
        EXPECT_TRUE (table.mapped[(size_t) key]) << key;
}

TEST (Tuning, KeysOutsideTheMapsRangeKeepStandardTuningAndShortMapsLeaveTheRestUnmapped)
{
    // Retunes 60..72 only; four entries for a size of six: entries 5 and 6 unmapped.
    const std::string kbm = "6\n60\n72\n60\n60\n261.6255653\n0\n0\n1\n2\n3\n";
    const auto table = tableOf (equalScale (19), kbm);

    // Keys 59 and 73 lie just outside the range on either side, which pins both ends as inclusive.
    // Equality is exact because these keys take the standard value unchanged.
    EXPECT_EQ (table.frequency[59], tuning::standardFrequency (59));
    EXPECT_EQ (table.frequency[73], tuning::standardFrequency (73));
    EXPECT_NEAR (table.frequency[60], 261.6255653, 1e-3);
    EXPECT_NEAR (table.frequency[61] / table.frequency[60], std::exp2 (1.0 / 19.0), 1e-5);
    EXPECT_FALSE (table.mapped[64]);
    EXPECT_FALSE (table.mapped[65]);
    // The pattern repeats by the scale's period when the octave degree is 0.
    EXPECT_NEAR (table.frequency[66] / table.frequency[60], 2.0, 1e-5);
}

TEST (Tuning, CommentsLineEndingsAndAByteOrderMarkAreRead)
{
    const auto table = tableOf ("\xEF\xBB\xBF! a comment\r\n!\r\nQuarter tones\r\n 24\r\n" +
                                []
                                {
                                    std::string s;
                                    // The ".0" matters: without a point, 50 would be read as the
                                    // ratio 50/1.
                                    for (int i = 1; i <= 24; ++i)
                                        s += std::to_string (50 * i) + ".0\r\n";
                                    return s;
                                }());
    EXPECT_NEAR (table.frequency[61] / table.frequency[60], std::exp2 (1.0 / 24.0), 1e-6);

    tuning::Scale scale;
    // An empty first line still counts as the description, so the 1 after it is the note count and
    // not the name.
    ASSERT_EQ (tuning::parseScale ("\n1\n2/1\n", scale), "");
    EXPECT_EQ (scale.description, "");
}

TEST (Tuning, BadScalesAreRefusedWithTheirFaultAndLeaveTheOutputAlone)
{
    struct Case
    {
        std::string text;
        const char* fault;
    };
    // Each text is compared with the exact message. The 1025 case lists no pitches, so the limit
    // must be checked before the pitches are counted. The bytes C0 AF are an overlong encoding of
    // a slash, which UTF-8 forbids. The last case consists of comment characters, yet its size
    // must be the reported fault.
    const Case cases[] = {
        { "", "the scale file is empty" },
        { "  \n\n", "the scale file is empty" },
        { "! only\n! comments\n", "the scale file has only comments" },
        { "Just a name\n", "the scale file ends before its note count" },
        { "Name\nseven\n", "the note count (\"seven\") is not a whole number" },
        { "Name\n0\n", "the scale has no notes (its note count is 0)" },
        { "Name\n-3\n1/1\n", "the scale has no notes (its note count is -3)" },
        { "Name\n1025\n", "the scale has 1025 notes; at most 1024 are supported" },
        { "Name\n3\n100.0\n200.0\n", "the scale file ends after 2 of its 3 pitches" },
        { "Name\n2\n100.0\n1200.0\n1300.0\n",
          "the scale lists more pitches than its note count (2)" },
        { "Name\n1\nabc\n", "pitch 1 (\"abc\") is neither cents nor a ratio" },
        { "Name\n1\n12.5.3\n", "pitch 1 (\"12.5.3\") is not a number of cents" },
        { "Name\n1\n1e3.0\n", "pitch 1 (\"1e3.0\") is not a number of cents" },
        { "Name\n2\n3/2\n0/1\n", "pitch 2 (0/1) is a zero ratio; ratios must be positive" },
        { "Name\n1\n2/0\n", "pitch 1 (2/0) is a zero ratio; ratios must be positive" },
        { "Name\n1\n-2/1\n", "pitch 1 (\"-2/1\") is a signed ratio; ratios must be positive" },
        { "Name\n1\n99999999.0\n", "pitch 1 (99999999.0 cents) is too far from the unison" },
        { "Name\n1\n-1200.0\n", "the scale's period (its last pitch) is not above the unison" },
        { "Name\xff\n1\n2/1\n", "the scale file is not valid UTF-8 text" },
        { "Name\xc0\xaf\n1\n2/1\n", "the scale file is not valid UTF-8 text" },
        { std::string (65 * 1024, '!'), "the scale file is larger than 64 kB" },
    };

    for (const auto& c : cases)
    {
        tuning::Scale scale;
        // A marker to show that a refused file writes nothing, even when good pitches came before
        // the fault, as in the case that ends after 2 of 3.
        scale.description = "untouched";
        // The failure message is cut to 40 characters because one case is 65 kB long.
        EXPECT_EQ (tuning::parseScale (c.text, scale), c.fault) << c.text.substr (0, 40);
        EXPECT_EQ (scale.description, "untouched");
        EXPECT_TRUE (scale.cents.empty());
    }
}

TEST (Tuning, BadKeyboardMapsAreRefusedWithTheirFault)
{
    struct Case
    {
        std::string text;
        const char* fault;
    };
    // A size of 0 needs no mapping entries, so those cases are complete files with a single bad
    // header value. Too many entries are a fault, while too few are accepted and leave keys
    // unmapped.
    const Case cases[] = {
        { "", "the keyboard map file is empty" },
        { "12\n0\n127\n60\n", "the keyboard map ends before its reference note" },
        { "12\n0\n127\n60\n69\n440.0\n", "the keyboard map ends before its formal octave degree" },
        { "twelve\n0\n127\n60\n69\n440.0\n12\n",
          "the map size (\"twelve\") is not a whole number" },
        { "0\n0\n128\n60\n69\n440.0\n0\n", "the last note 128 is not a MIDI note (0..127)" },
        { "0\n100\n10\n60\n69\n440.0\n0\n", "the first note comes after the last note" },
        { "0\n0\n127\n60\n69\n0.0\n0\n", "the reference frequency 0.0 Hz is outside 1..20000 Hz" },
        { "0\n0\n127\n60\n69\n1e9\n0\n", "the reference frequency (\"1e9\") is not a number" },
        { "0\n0\n127\n60\n69\n99999999999.0\n0\n",
          "the reference frequency 99999999999.0 Hz is outside 1..20000 Hz" },
        { "2\n0\n127\n60\n69\n440.0\n2\n0\n1\n0\n",
          "the keyboard map has 3 entries for a map size of 2" },
        { "2\n0\n127\n60\n69\n440.0\n2\n0\ny\n",
          "mapping entry 2 (\"y\") is neither a scale degree nor x" },
        { "2000\n0\n127\n60\n69\n440.0\n2\n", "the map size 2000 is outside 0..1024" },
    };

    for (const auto& c : cases)
    {
        auto map = tuning::defaultKeyboardMap();
        // The value 123 appears in none of the texts. The case that ends before its octave degree
        // has already given 440.0, so an unchanged 123 shows that the map is written only on
        // success.
        map.referenceHz = 123.0;
        EXPECT_EQ (tuning::parseKeyboardMap (c.text, map), c.fault) << c.text;
        EXPECT_EQ (map.referenceHz, 123.0);
    }
}

TEST (Tuning, AReferenceKeyThatPlaysNoDegreeIsRefused)
{
    tuning::Scale scale;
    ASSERT_EQ (tuning::parseScale (kJustMajorRatios, scale), "");
    tuning::KeyboardMap map;
    // The map parses without a fault although key 61 falls on the x entry; it is buildTable that
    // refuses it.
    ASSERT_EQ (tuning::parseKeyboardMap ("12\n0\n127\n60\n61\n440.0\n7\n0\nx\n1\n", map), "");
    tuning::Table table;
    // A marker: the refused build must leave the caller's table as it was.
    table.frequency[0] = 1.0f;
    EXPECT_EQ (tuning::buildTable (scale, map, table),
               "the reference note 61 plays no scale degree");
    EXPECT_EQ (table.frequency[0], 1.0f);
}

TEST (Tuning, KeysBeyondHearingDoNotSound)
{
    // One degree per key, each a 1200-cent step: the top keys would be far
    // above 100 kHz and the bottom ones below 1 Hz.
    const auto table = tableOf ("Octave per key\n1\n2/1\n");
    // Key 69 stays at 440 Hz. Key 127 would be 58 octaves higher and key 0 would be 69 octaves
    // lower, so both are marked unmapped while the build itself succeeds.
    EXPECT_TRUE (table.mapped[69]);
    EXPECT_FALSE (table.mapped[127]);
    EXPECT_FALSE (table.mapped[0]);
    EXPECT_NEAR (table.frequency[70], 880.0f, 1e-3f);
}
