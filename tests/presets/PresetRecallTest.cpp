/*
 * Checks preset recall through the full processor: which parameters a preset may change, when the
 * modified flag is raised, and what happens for indexes without a preset. Most tests first move
 * parameters to values the preset would not give, so that a reset, an override and an untouched
 * value can be told apart. The flag compares current values with the recalled ones instead of
 * remembering that an edit took place.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (PresetRecall, MasterAndBendRangeBelongToThePlayer)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("master", 0.6f);
    h.set ("bend_range", 7.0f);
    h.set ("rev_damp", 0.9f);

    p.loadPreset (0); // "Sub Boom" lists master 0.85

    EXPECT_EQ (p.getCurrentPresetIndex(), 0);
    EXPECT_FLOAT_EQ (h.get ("master"), 0.6f);
    EXPECT_FLOAT_EQ (h.get ("bend_range"), 7.0f);
    EXPECT_FLOAT_EQ (h.get ("rev_damp"), 0.5f) << "unlisted parameters return to their defaults";
    EXPECT_FLOAT_EQ (h.get ("filter_cutoff"), 420.0f);
    EXPECT_FLOAT_EQ (h.get ("op1_coarse"), 0.5f);
    EXPECT_EQ ((int) h.get ("algorithm"), 2);
}

TEST (PresetRecall, ModifiedFlagFollowsEdits)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    EXPECT_FALSE (p.isCurrentPresetModified()) << "no preset yet";
    h.set ("op2_level", 0.1f);
    EXPECT_FALSE (p.isCurrentPresetModified()) << "no preset yet, whatever the values";

    p.loadPreset (10);
    EXPECT_FALSE (p.isCurrentPresetModified());

    // Read back rather than typed in, so that the later restore hits the identical float.
    const float recalled = h.get ("op3_decay");
    h.set ("op3_decay", 2.5f);
    EXPECT_TRUE (p.isCurrentPresetModified());
    h.set ("op3_decay", recalled);
    EXPECT_FALSE (p.isCurrentPresetModified()) << "moved back to exactly the recalled value";

    h.set ("master", 0.2f);
    h.set ("bend_range", 12.0f);
    EXPECT_FALSE (p.isCurrentPresetModified()) << "master and bend range are not the preset's";
}

TEST (PresetRecall, OutOfRangeIndexesChangeNothing)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("op1_level", 0.33f);

    // No user preset has been written, so 128 is already past the end. A recall that went through
    // would show up as a new current index.
    for (int index : { -1, 128, 500 })
    {
        p.loadPreset (index);
        EXPECT_EQ (p.getCurrentPresetIndex(), -1);
        EXPECT_FLOAT_EQ (h.get ("op1_level"), 0.33f);
    }
}

TEST (PresetRecall, UserPresetAppliesOnTopOfDefaults)
{
    ProcessorHarness h;
    // Written after the harness has built its processor, so the list must be loaded again before
    // index 128 exists. The unknown id is skipped without spoiling the rest of the file.
    h.dataFolder.writePreset ("Mine.velmora", "VelmoraPreset 1\nop1_level=0.25\nnot_a_param=3\n"
                                              "filter_cutoff=999\nfilter_cutoff=1500\n");
    auto& p = *h.processor;
    p.loadUserPresets();
    ASSERT_EQ (p.getUserPresets().size(), 1u);

    // The file does not mention this parameter, so recall must take it back to its default of 0.
    h.set ("rev_mix", 0.7f);
    p.loadPreset (128);

    EXPECT_EQ (p.getCurrentPresetIndex(), 128);
    EXPECT_FLOAT_EQ (h.get ("op1_level"), 0.25f);
    EXPECT_FLOAT_EQ (h.get ("filter_cutoff"), 1500.0f) << "the later line wins";
    EXPECT_FLOAT_EQ (h.get ("rev_mix"), 0.0f);
    EXPECT_FALSE (p.isCurrentPresetModified());
}
