// State blobs beyond what a host ever hands back from this plug-in: texts
// cut off inside an entity or framed without their zero, nesting deeper than
// the host's thread stack allows, states of huge attribute and element
// counts, and number texts too long for the framework's converter. Each must
// be refused or restored quickly and leave a processor whose saved state
// restores to itself.
#include "engine/ParameterTable.h"
#include "presets/NumberText.h"
#include "reliability/AssertionCatcher.h"
#include "reliability/InputChecks.h"
#include "state/StateBlobText.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace
{
// The parameter children of a saved state; the others are the state's own
// elements (the A/B slots, the MIDI map, a tuning).
int paramChildren (const juce::XmlElement& xml)
{
    int n = 0;
    for (auto* child : xml.getChildIterator())
        n += child->hasTagName ("PARAM") ? 1 : 0;
    return n;
}

bool isStateElement (const juce::String& tag)
{
    return tag == "PARAM" || tag == "ABCOMPARE" || tag == "MIDIMAP" || tag == "TUNING";
}

// One preset recalled and the scale moved, so that a refused blob that
// changed anything shows.
struct RecalledProcessor
{
    RecalledProcessor()
    {
        p.loadPreset (7);
        p.setEditorScale (1.25f);
        p.getStateInformation (before);
    }

    bool unchanged()
    {
        juce::MemoryBlock after;
        p.getStateInformation (after);
        return after == before && p.getCurrentPresetIndex() == 7;
    }

    TempDataFolder folder;
    FmSynthAudioProcessor p;
    juce::MemoryBlock before;
};

std::string repeat (const std::string& s, int n)
{
    std::string out;
    out.reserve (s.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

juce::MemoryBlock blobOf (const std::string& text)
{
    return reliability::wrapAsStateBlob (text.data(), text.size());
}

// The framing byte of frameAsStateBlob followed by the text.
juce::MemoryBlock framed (juce::uint8 flags, const std::string& text)
{
    std::string input (1, (char) flags);
    input += text;
    return reliability::frameAsStateBlob (input.data(), input.size());
}

double secondsToRestore (FmSynthAudioProcessor& p, const juce::MemoryBlock& blob)
{
    const auto start = std::chrono::steady_clock::now();
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Restores on a thread with a small stack, as some hosts give their threads.
class SmallStackRestore : public juce::Thread
{
public:
    SmallStackRestore (FmSynthAudioProcessor& processor, const juce::MemoryBlock& blob)
        : juce::Thread ("small stack restore", 256 * 1024)
        , p (processor)
        , bytes (blob)
    {
    }

    void run() override { p.setStateInformation (bytes.getData(), (int) bytes.getSize()); }

private:
    FmSynthAudioProcessor& p;
    const juce::MemoryBlock& bytes;
};
} // namespace

TEST (StateBounds, TextsEndingInsideAnEntityAreRefusedInEveryFraming)
{
    // JUCE's reader steps past the end of its text after an unterminated
    // numeric entity; framed without its zero and with a length that ends
    // the text early, such a blob reads beyond the host's buffer.
    const std::string texts[] = {
        "<FmSynth>&#x",
        "<FmSynth>&#",
        "<FmSynth>&",
        "<FmSynth>&amp",
        "<FmSynth>&#x41",
        "<FmSynth editorScale=\"&#x",
        "<FmSynth editorScale=\"1.5&#",
        "<FmSynth><PARAM id=\"op1_level\" value=\"0.1\"/>&#x",
        "<FmSynth>&#xD800;</FmSynth>",    // a surrogate, not a character
        "<FmSynth>&#x110000;</FmSynth>",  // past the last code point
        "<FmSynth>&#0;</FmSynth>",        // NUL
        "<FmSynth>&#99999999;</FmSynth>", // too many digits
        "<FmSynth>&nbsp;</FmSynth>",      // needs a DTD
        "<FmSynth>&#x41 ;</FmSynth>",
    };
    const juce::uint8 framings[] = { 0x00, 0x01, 0x0a, 0x0b, 0x04, 0x06, 0x07 };

    for (const auto& text : texts)
        for (auto flags : framings)
        {
            RecalledProcessor r;
            reliability::ScopedAssertionCatcher assertions;
            const auto blob = framed (flags, text);
            r.p.setStateInformation (blob.getData(), (int) blob.getSize());
            EXPECT_TRUE (r.unchanged()) << text << " framing " << (int) flags;
            EXPECT_EQ (assertions.count(), 0) << text << " framing " << (int) flags;
        }
}

TEST (StateBounds, CompleteEntitiesStillRestore)
{
    TempDataFolder folder;
    FmSynthAudioProcessor p;
    const std::string text = "<?xml version=\"1.0\"?><FmSynth editorScale=\"&#x31;.&#53;\" "
                             "presetIndex=\"&#49;2\"><!-- &# --><PARAM id=\"op1_level\" "
                             "value=\"0.2\"/><![CDATA[&#]]>&AMP;&lt;</FmSynth>";
    const auto blob = blobOf (text);
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (p.getEditorScale(), 1.5f);
    EXPECT_EQ (p.getCurrentPresetIndex(), 12);
    EXPECT_FLOAT_EQ (p.getApvts().getRawParameterValue ("op1_level")->load(), 0.2f);
    EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "");
}

TEST (StateBounds, DeepNestingIsRefusedWithoutRecursing)
{
    // 30,000 levels overflow the default stack in the framework's reader,
    // 5,000 a 1 MB stack; here a 256 KB stack. Nesting up to the limit
    // restores, and the unknown elements are dropped.
    const struct
    {
        int levels; // below the root
        bool accepted;
    } cases[] = { { 30000, false }, { 5000, false }, { 8, false }, { 7, true }, { 1, true } };

    for (const auto& c : cases)
    {
        RecalledProcessor r;
        const auto text = "<FmSynth presetIndex=\"3\">" + repeat ("<a>", c.levels) +
                          repeat ("</a>", c.levels) + "</FmSynth>";
        const auto blob = blobOf (text);
        SmallStackRestore restore (r.p, blob);
        ASSERT_TRUE (restore.startThread());
        ASSERT_TRUE (restore.waitForThreadToExit (20000)) << c.levels;

        EXPECT_EQ (r.unchanged(), !c.accepted) << c.levels;
        EXPECT_EQ (r.p.getCurrentPresetIndex(), c.accepted ? 3 : 7) << c.levels;
        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.levels;
    }
}

TEST (StateBounds, HugeStatesRestoreQuicklyAndNothingUnknownIsWrittenBack)
{
    // Generous bounds: restoring any blob takes milliseconds, even under the
    // sanitizers; without the bounds these took seconds to minutes.
    const struct
    {
        const char* what;
        std::function<std::string()> text;
        bool accepted;
    } cases[] = {
        { "100,000 attributes on the root",
          []
          {
              std::string s = "<FmSynth presetIndex=\"3\"";
              for (int i = 0; i < 100000; ++i)
                  s += " a" + std::to_string (i) + "=\"1\"";
              return s + "/>";
          },
          false },
        { "the most attributes an element may have, on every parameter",
          []
          {
              std::string s = "<FmSynth presetIndex=\"3\">";
              for (int p = 0; p < 60; ++p)
              {
                  s += "<PARAM id=\"op1_level\" value=\"0.5\"";
                  for (int i = 0; i < 254; ++i)
                      s += " a" + std::to_string (i) + "=\"1\"";
                  s += "/>";
              }
              return s + "</FmSynth>";
          },
          true },
        { "10^6 unknown children",
          [] { return "<FmSynth>" + repeat ("<x/>", 1000000) + "</FmSynth>"; }, false },
        { "16,000 unknown children under the root",
          []
          { return "<FmSynth presetIndex=\"3\">" + repeat ("<x y=\"z\"/>", 16000) + "</FmSynth>"; },
          true },
        { "a megabyte of text",
          [] { return "<FmSynth>" + std::string (1000000, 't') + "</FmSynth>"; }, true },
        { "just over a megabyte of text",
          [] { return "<FmSynth>" + std::string (1 << 20, 't') + "</FmSynth>"; }, false },
    };

    for (const auto& c : cases)
    {
        RecalledProcessor r;
        const auto text = c.text();
        const auto blob = blobOf (text);

        EXPECT_LT (secondsToRestore (r.p, blob), 2.0) << c.what;
        EXPECT_EQ (r.unchanged(), !c.accepted) << c.what;

        juce::MemoryBlock saved;
        const auto start = std::chrono::steady_clock::now();
        r.p.getStateInformation (saved);
        EXPECT_LT (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count(),
                   2.0)
            << c.what;
        EXPECT_LT (saved.getSize(), reliability::kMaxWrittenStateBytes) << c.what;

        if (c.accepted)
        {
            auto xml =
                juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            ASSERT_NE (xml, nullptr);
            EXPECT_EQ (paramChildren (*xml), params::kNumParameters) << c.what;
            for (auto* child : xml->getChildIterator())
                EXPECT_TRUE (isStateElement (child->getTagName())) << c.what;
            EXPECT_FALSE (xml->hasAttribute ("a0")) << c.what;
            EXPECT_EQ (xml->getChildByName ("x"), nullptr) << c.what;
            EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.what;
        }
    }
}

TEST (StateBounds, OnlyTheItemsOfAStateAreKept)
{
    // Unknown attributes, unknown elements, parameters that name nothing and
    // repeated parameters are dropped on restore, so the next save holds
    // exactly what a state defines.
    TempDataFolder folder;
    FmSynthAudioProcessor p;
    const std::string text =
        "<FmSynth presetIndex=\"3\" colour=\"red\" presetBankVersion=\"2\">"
        "<PARAM id=\"op1_level\" value=\"0.2\" extra=\"1\"/>"
        "<PARAM id=\"op1_level\" value=\"0.9\"/>"
        "<PARAM id=\"op9_level\" value=\"0.9\"/>"
        "<Other id=\"master\" value=\"0.1\"/>"
        "<PARAM id=\"master\" value=\"0.3\"><PARAM id=\"rev_mix\" value=\"0.7\"/></PARAM>"
        "</FmSynth>";
    const auto blob = blobOf (text);
    p.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_FLOAT_EQ (p.getApvts().getRawParameterValue ("op1_level")->load(), 0.2f);
    EXPECT_FLOAT_EQ (p.getApvts().getRawParameterValue ("master")->load(), 0.3f);
    EXPECT_FLOAT_EQ (p.getApvts().getRawParameterValue ("rev_mix")->load(),
                     p.getApvts().getParameter ("rev_mix")->convertFrom0to1 (
                         p.getApvts().getParameter ("rev_mix")->getDefaultValue()));

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("colour"));
    EXPECT_EQ (paramChildren (*xml), params::kNumParameters);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (isStateElement (child->getTagName())) << child->getTagName();
        if (!child->hasTagName ("PARAM"))
            continue;
        EXPECT_EQ (child->getNumAttributes(), 2) << child->getStringAttribute ("id");
        EXPECT_EQ (child->getNumChildElements(), 0) << child->getStringAttribute ("id");
    }
}

TEST (StateBounds, NumberTextsTooLongForTheConverterAreNotNumbers)
{
    // The framework's converter overflows a signed int on long exponents and
    // on digit runs; such texts count as absent.
    const std::string longRun = "0." + std::string (100000, '0') + "1";
    const struct
    {
        const char* what;
        std::string scale;
        std::string level;
        float expectedScale;
        bool levelIsDefault;
    } cases[] = {
        { "huge exponent", "1e99999999999", "1e99999999999", 1.0f, true },
        { "huge negative exponent", "1e-99999999999", "-1e-99999999999", 1.0f, true },
        { "long digit run", longRun, longRun, 1.0f, true },
        { "long integer run", std::string (5000, '9'), std::string (5000, '9'), 1.0f, true },
        { "exponent with leading zeros", "1.5e00000000000000000000", "0.25e0000000001", 1.5f,
          false },
        { "plain", "1.25", "0.125", 1.25f, false },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        FmSynthAudioProcessor p;
        const auto text = "<FmSynth editorScale=\"" + c.scale +
                          "\"><PARAM id=\"op1_level\" value=\"" + c.level + "\"/></FmSynth>";
        const auto blob = blobOf (text);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FLOAT_EQ (p.getEditorScale(), c.expectedScale) << c.what;

        auto* level = p.getApvts().getParameter ("op1_level");
        const float defaultLevel = level->convertFrom0to1 (level->getDefaultValue());
        EXPECT_EQ (p.getApvts().getRawParameterValue ("op1_level")->load() == defaultLevel,
                   c.levelIsDefault)
            << c.what;
        EXPECT_EQ (reliability::checkStateBlob (blob.getData(), blob.getSize()), "") << c.what;
    }
}

TEST (StateBounds, CheckedNumbersReadExactlyAsTheFrameworkReadsThem)
{
    // Within the length limit the value is the framework's own, bit for bit.
    const char* texts[] = { "0.349999994",
                            "250",
                            "-24",
                            "1e39",
                            "1e400",
                            "-1e-45",
                            "  7.5x",
                            "+3",
                            ".5",
                            "5.",
                            "1e",
                            "1e+",
                            "1E-3",
                            "inf",
                            "-INF",
                            "abc",
                            "",
                            "0x7f800000",
                            "00000000000000000000000000000000000000000000000000001",
                            "1.5e0000000000000000000000000000000000000000000000000000002" };

    for (const char* t : texts)
    {
        const juce::String text (t);
        const auto value = presets::readLeadingNumber (text);
        ASSERT_TRUE (value.has_value()) << t;
        const double expected = text.getDoubleValue();
        EXPECT_EQ (std::memcmp (&*value, &expected, sizeof (double)), 0) << t;
    }

    EXPECT_TRUE (std::isnan (*presets::readLeadingNumber ("nan")));

    const std::string tooLong[] = { std::string (65, '1'), "1e12345", "1e-00012345",
                                    "1." + std::string (70, '0') };

    for (const auto& t : tooLong)
        EXPECT_FALSE (presets::readLeadingNumber (juce::String (t)).has_value()) << t;
}

TEST (StateBounds, TheReaderOverrunAssertionIsNeverTakenForMalformedInput)
{
    // The framework's UTF-8 pointer asserts when it is moved past the end of
    // its text; that is the reader overrun itself, never a complaint about
    // malformed input that may be let through.
    EXPECT_FALSE (reliability::isMalformedInputAssertion (
        "JUCE Assertion failure in juce_CharPointer_UTF8.h:117"));
}
