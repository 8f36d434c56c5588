// The undo and redo history: a gesture is one step however many values it
// passes through, a preset recall is one step that also gives back the preset
// and its modified marker, a new edit ends the redo branch, the history keeps
// its last 100 steps, and values set without a gesture are not recorded.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
juce::RangedAudioParameter& param (FmSynthAudioProcessor& p, const char* id)
{
    return *p.getApvts().getParameter (id);
}

// A knob drag as the editor's attachment performs it: one gesture over many values.
void drag (FmSynthAudioProcessor& p, const char* id, float from, float to, int steps = 40)
{
    auto& prm = param (p, id);
    prm.beginChangeGesture();

    for (int i = 0; i <= steps; ++i)
        prm.setValueNotifyingHost (from + (to - from) * (float) i / (float) steps);

    prm.endChangeGesture();
}

// A choice as the combo box's attachment sets it: one complete gesture.
void choose (FmSynthAudioProcessor& p, const char* id, int index)
{
    auto& prm = param (p, id);
    prm.beginChangeGesture();
    prm.setValueNotifyingHost (prm.convertTo0to1 ((float) index));
    prm.endChangeGesture();
}

float value (FmSynthAudioProcessor& p, const char* id)
{
    return param (p, id).getValue();
}
} // namespace

TEST (EditHistory, DragsAndChoicesUndoAndRedoInOrder)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto& history = p.getEditHistory();
    const float cutoffStart = value (p, "filter_cutoff");

    const float level0 = value (p, "op2_level");
    drag (p, "filter_cutoff", cutoffStart, 0.2f);
    const float cutoff1 = value (p, "filter_cutoff"); // 0.2 snapped to whole hertz
    choose (p, "algorithm", 4);
    const float algo4 = value (p, "algorithm");
    drag (p, "op2_level", level0, 0.1f);
    const float level1 = value (p, "op2_level");
    ASSERT_EQ (history.getNumUndoSteps(), 3);

    // Each undo takes back exactly one step, newest first.
    struct Expect
    {
        float cutoff, algorithm, level;
    };
    const Expect afterUndo[] = {
        { cutoff1, algo4, level0 },
        { cutoff1, 0.0f, level0 },
        { cutoffStart, 0.0f, level0 },
    };

    for (const auto& e : afterUndo)
    {
        ASSERT_TRUE (history.undo());
        EXPECT_EQ (value (p, "filter_cutoff"), e.cutoff);
        EXPECT_EQ (value (p, "algorithm"), e.algorithm);
        EXPECT_EQ (value (p, "op2_level"), e.level);
    }

    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.undo());

    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_FALSE (history.redo());
    EXPECT_EQ (value (p, "filter_cutoff"), cutoff1);
    EXPECT_EQ (h.get ("algorithm"), 4.0f);
    EXPECT_EQ (value (p, "op2_level"), level1);
}

TEST (EditHistory, ANewEditClearsRedoAndAGestureThatChangesNothingIsNoStep)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto& history = p.getEditHistory();

    drag (p, "rev_mix", 0.0f, 0.5f);
    drag (p, "rev_mix", 0.5f, 0.9f);
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (history.canRedo());

    drag (p, "dly_mix", 0.0f, 0.3f);
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (history.getNumUndoSteps(), 2);

    // A click on a knob that does not move it.
    drag (p, "dly_mix", 0.3f, 0.3f);
    EXPECT_EQ (history.getNumUndoSteps(), 2);

    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (value (p, "rev_mix"), 0.0f);
    EXPECT_EQ (value (p, "dly_mix"), 0.0f);
}

TEST (EditHistory, KeepsTheLastHundredSteps)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto& history = p.getEditHistory();

    for (int i = 1; i <= 130; ++i)
        choose (p, "algorithm", i % 2 == 0 ? 2 : 3);

    EXPECT_EQ (history.getNumUndoSteps(), EditHistory::kMaxSteps);
    EXPECT_GE (EditHistory::kMaxSteps, 100);

    int undone = 0;
    while (history.undo())
        ++undone;

    EXPECT_EQ (undone, EditHistory::kMaxSteps);
    // The oldest kept step is edit 31, so its "before" is edit 30's value.
    EXPECT_EQ (h.get ("algorithm"), 2.0f);
}

TEST (EditHistory, APresetRecallIsOneStepThatRestoresThePresetAndItsMarker)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto& history = p.getEditHistory();

    p.loadPresetAsEdit (20);
    drag (p, "op1_level", value (p, "op1_level"), 0.05f);
    ASSERT_TRUE (p.isCurrentPresetModified());
    const auto edited = h.get ("op1_level");

    p.loadPresetAsEdit (3);
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_FALSE (p.isCurrentPresetModified());
    EXPECT_EQ (history.getNumUndoSteps(), 3);

    // Back to preset 20 as edited, still marked modified against preset 20.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (p.getCurrentPresetIndex(), 20);
    EXPECT_EQ (h.get ("op1_level"), edited);
    EXPECT_TRUE (p.isCurrentPresetModified());

    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (p.isCurrentPresetModified());

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (p.getCurrentPresetIndex(), -1);

    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
    EXPECT_FALSE (p.isCurrentPresetModified());
}

TEST (EditHistory, UndoFindsAUserPresetByItsFileAfterAnotherInstanceChangedTheList)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto& history = p.getEditHistory();

    ASSERT_TRUE (p.saveUserPreset ("Moss"));
    ASSERT_TRUE (p.saveUserPreset ("Zinc"));
    p.loadPresetAsEdit (128); // Moss
    p.loadPresetAsEdit (3);

    // Another instance on the same data folder adds a preset that sorts first,
    // then deletes Zinc: Moss moves to 129, and 130 is no preset at all.
    {
        FmSynthAudioProcessor other;
        ASSERT_TRUE (other.saveUserPreset ("Amber"));
        ASSERT_TRUE (other.deleteUserPreset (130));
    }
    p.getPresetLibrary().refreshIfChanged();
    ASSERT_EQ (p.getNumPresets(), 130);

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (p.getCurrentPresetIndex(), 129);
    EXPECT_EQ (p.getPresetLibrary().getUserPresets()[1].name, "Moss");

    // Zinc, current before the recall of Moss, is gone: no preset is current.
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (p.getCurrentPresetIndex(), -1);

    ASSERT_TRUE (history.redo());
    ASSERT_TRUE (history.redo());
    EXPECT_EQ (p.getCurrentPresetIndex(), 3);
}

TEST (EditHistory, ValuesSetWithoutAGestureAreNotRecorded)
{
    ProcessorHarness h;
    auto& p = *h.processor;

    // Host automation reaches the parameters without a gesture, in both ways
    // the wrappers use.
    param (p, "rev_size").setValueNotifyingHost (0.9f);
    param (p, "rev_damp").setValue (0.1f);
    // A preset recall made outside the editor (a host program change, a test).
    p.loadPreset (12);
    // A restored state starts a fresh history.
    drag (p, "cho_mix", 0.0f, 0.7f);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_FALSE (p.getEditHistory().canUndo());
    EXPECT_FALSE (p.getEditHistory().canRedo());
}
