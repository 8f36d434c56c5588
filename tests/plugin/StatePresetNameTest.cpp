// The saved state names the current user preset, so that presets added,
// renamed or removed between sessions cannot make a restored state point at
// another preset (whose file a later save would then overwrite).

#include "support/SavedState.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

void restore (FmSynthAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::vector<float> values (FmSynthAudioProcessor& p)
{
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}

void setPlain (FmSynthAudioProcessor& p, const char* id, float plain)
{
    auto* param = p.getApvts().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

// Every file in the data folder with its bytes.
std::map<juce::String, juce::MemoryBlock> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        files[f.getRelativePathFrom (folder)] = bytes;
    }
    return files;
}

// A user preset "Keep Me" saved from factory preset 20 with an edit, and the
// state a host would store while it is current.
struct SavedSession
{
    juce::MemoryBlock state;
    std::vector<float> sound;
    juce::MemoryBlock presetFile;
};

SavedSession saveKeepMe()
{
    FmSynthAudioProcessor a;
    a.loadPreset (20);
    setPlain (a, "op1_level", 0.37f);
    setPlain (a, "filter_cutoff", 2345.0f);
    EXPECT_TRUE (a.saveUserPreset ("Keep Me"));
    EXPECT_EQ (a.getCurrentPresetIndex(), 128);

    SavedSession s { savedStateOf (a), values (a), {} };
    FmSynthAudioProcessor::getUserPresetFileForName ("Keep Me").loadFileAsData (s.presetFile);
    return s;
}

// A friend's preset whose name sorts before "Keep Me", with a sound of its own.
void addAardvark()
{
    FmSynthAudioProcessor friendsCopy;
    friendsCopy.loadPreset (50);
    ASSERT_TRUE (friendsCopy.saveUserPreset ("Aardvark"));
}
} // namespace

TEST (StatePresetName, WrittenOnlyWhileAUserPresetIsCurrent)
{
    TempDataFolder folder;
    const auto session = saveKeepMe();
    EXPECT_EQ (xmlOf (session.state)->getStringAttribute ("presetName"), "Keep Me");
    EXPECT_EQ (xmlOf (session.state)->getIntAttribute ("presetIndex"), 128)
        << "the index stays for older readers";

    FmSynthAudioProcessor p;
    restore (p, session.state);
    ASSERT_EQ (p.getCurrentPresetIndex(), 128);

    // The restored tree carries the name; it must not outlive the user preset.
    p.loadPreset (7);
    EXPECT_FALSE (xmlOf (savedStateOf (p))->hasAttribute ("presetName"));
    FmSynthAudioProcessor fresh;
    EXPECT_FALSE (xmlOf (savedStateOf (fresh))->hasAttribute ("presetName"));
}

TEST (StatePresetName, AnEarlierPresetAddedBetweenSessionsCannotTakeItsPlace)
{
    TempDataFolder folder;
    const auto session = saveKeepMe();
    addAardvark();
    const auto aardvarkFile = FmSynthAudioProcessor::getUserPresetFileForName ("Aardvark");
    juce::MemoryBlock aardvarkBytes;
    ASSERT_TRUE (aardvarkFile.loadFileAsData (aardvarkBytes));

    FmSynthAudioProcessor b;
    ASSERT_EQ (b.getUserPresets().size(), 2u);
    restore (b, session.state);

    ASSERT_EQ (b.getCurrentPresetIndex(), 129) << "Keep Me, by name, at its new position";
    EXPECT_EQ (b.getUserPresets()[1].name, "Keep Me");
    EXPECT_EQ (b.getFavoriteIdForIndex (b.getCurrentPresetIndex()), "user:Keep Me");
    EXPECT_EQ (values (b), session.sound);
    EXPECT_FALSE (b.isCurrentPresetModified());

    // What the Save dialog offers: the current preset's own name.
    const auto currentName = b.getUserPresets()[(size_t) (b.getCurrentPresetIndex() - 128)].name;
    ASSERT_TRUE (b.saveUserPreset (currentName));

    juce::MemoryBlock after;
    aardvarkFile.loadFileAsData (after);
    EXPECT_EQ (after, aardvarkBytes) << "the other preset is untouched";
    juce::MemoryBlock keepMe;
    FmSynthAudioProcessor::getUserPresetFileForName ("Keep Me").loadFileAsData (keepMe);
    EXPECT_EQ (keepMe, session.presetFile);
    EXPECT_EQ (b.getCurrentPresetIndex(), 129);
}

TEST (StatePresetName, APresetGoneSinceIsNoLongerCurrent)
{
    const struct
    {
        const char* what;
        const char* renameTo; // nullptr: the file is deleted
    } cases[] = {
        { "renamed", "Kept.velmora" },
        { "renamed in letter case only", "keep me.velmora" },
        { "deleted", nullptr },
    };

    for (const auto& c : cases)
    {
        TempDataFolder folder;
        const auto session = saveKeepMe();
        addAardvark();
        const auto file = FmSynthAudioProcessor::getUserPresetFileForName ("Keep Me");
        if (c.renameTo != nullptr)
            ASSERT_TRUE (file.moveFileTo (folder.presetsFolder().getChildFile (c.renameTo)));
        else
            ASSERT_TRUE (file.deleteFile());

        const auto before = snapshot (folder.get());
        FmSynthAudioProcessor b;
        restore (b, session.state);

        EXPECT_EQ (b.getCurrentPresetIndex(), -1) << c.what;
        EXPECT_EQ (values (b), session.sound) << c.what << ": the sound comes from the parameters";
        EXPECT_FALSE (b.isCurrentPresetModified()) << c.what;
        EXPECT_EQ (snapshot (folder.get()), before) << c.what << ": no file is touched";
        EXPECT_FALSE (xmlOf (savedStateOf (b))->hasAttribute ("presetName")) << c.what;
    }
}

TEST (StatePresetName, StatesWithoutANameKeepTheIndexRules)
{
    TempDataFolder folder;
    const auto session = saveKeepMe();

    FmSynthAudioProcessor factory;
    factory.loadPreset (20);
    const auto factoryState = savedStateOf (factory);
    EXPECT_FALSE (xmlOf (factoryState)->hasAttribute ("presetName"));

    auto unnamed = xmlOf (session.state);
    unnamed->removeAttribute ("presetName");
    juce::MemoryBlock unnamedState;
    juce::AudioProcessor::copyXmlToBinary (*unnamed, unnamedState);

    addAardvark();

    // A factory index is a factory index whatever the user folder holds; an
    // older state without the name still names a user preset by position.
    const struct
    {
        const char* what;
        const juce::MemoryBlock& state;
        int expected;
    } cases[] = {
        { "factory preset", factoryState, 20 },
        { "user preset by position", unnamedState, 128 },
    };

    for (const auto& c : cases)
    {
        FmSynthAudioProcessor b;
        restore (b, c.state);
        EXPECT_EQ (b.getCurrentPresetIndex(), c.expected) << c.what;
    }
}
