/*
 * Checks the parameter table row by row, then the two ways of looking a row up by its id. The
 * run-time lookup must return null for an unknown id, while the constexpr lookup is checked by
 * static_assert, so a wrong value there stops the build instead of failing a test.
 */
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The parameter table is plain data read by everything; these are the
// properties every row must have for the readers to be right.

TEST (ParameterTable, EveryRowIsAUsableParameter)
{
    std::set<std::string> ids;

    for (const auto& row : params::kParameterTable)
    {
        // Stops here on null, because building a std::string from it below would be undefined.
        ASSERT_NE (row.id, nullptr);
        EXPECT_TRUE (ids.insert (row.id).second) << row.id << " appears twice";
        EXPECT_NE (std::string (row.name), "") << row.id;
        EXPECT_LT (row.start, row.end) << row.id;
        EXPECT_GE (row.defaultValue, row.start) << row.id;
        EXPECT_LE (row.defaultValue, row.end) << row.id;
        EXPECT_GT (row.interval, 0.0f) << row.id;
        EXPECT_GT (row.skew, 0.0f) << row.id;

        if (row.type == params::ValueType::choice)
        {
            ASSERT_NE (row.choices, nullptr) << row.id;
            EXPECT_EQ (row.start, 0.0f) << row.id;
            // A choice's value is its index: three choices run from 0 to 2. With start below end,
            // a single choice is refused.
            EXPECT_EQ (row.end, (float) (row.numChoices - 1)) << row.id;
            EXPECT_EQ (row.interval, 1.0f) << row.id;
            // The cast drops any fraction, so a default of 1.5 would fail.
            EXPECT_EQ (row.defaultValue, (float) (int) row.defaultValue) << row.id;
        }
        else
        {
            EXPECT_EQ (row.choices, nullptr) << row.id;
            EXPECT_EQ (row.numChoices, 0) << row.id;
        }
    }

    EXPECT_EQ (ids.size(), (size_t) params::kNumParameters);
}

TEST (ParameterTable, LookupFindsExactIdsOnly)
{
    struct Case
    {
        const char* id;
        bool found;
    };

    // The misses are one character short, one too long and empty, so matching by prefix would be
    // caught.
    const Case cases[] = {
        { "algorithm", true },   { "op4_release", true },   { "macro_space", true },
        { "op4_releas", false }, { "op4_release_", false }, { "", false },
    };

    for (const auto& c : cases)
    {
        const auto* row = params::findParameterRow (c.id);
        EXPECT_EQ (row != nullptr, c.found) << c.id;

        if (row != nullptr)
        {
            EXPECT_EQ (std::string (row->id), c.id);
        }
    }

    static_assert (params::parameterRow ("dly_fdbk").end == 0.95f);
    static_assert (params::parameterRow ("filter_cutoff").start == 20.0f);
}
