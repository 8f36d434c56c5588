/*
 * Checks the operator routing table against a hand-written copy, and the waveform shaper in two
 * stages. Known points first tie the scalar shapeWave to real sample values within a small
 * tolerance. Exact bit comparisons then tie the block form to the scalar form and to the separate
 * implementation in the reference namespace. testPhases feeds the bit comparisons, so its boundary
 * phases reach each of them.
 */
#include "engine/Algorithms.h"

#include "ReferenceVoice.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{

TEST (RoutingTable, RowsRouteTheNamedAlgorithms)
{
    struct Row
    {
        const char* name;
        // Entry k is the zero-based operator that operator k + 1 modulates, or -1 if it is a
        // carrier. In row 4, { -1, -1, 0, 2 }, operator 3 feeds operator 1, operator 4 feeds
        // operator 3, and 1 and 2 are heard directly.
        std::array<int, 4> targets;
    };

    const Row expected[] = {
        { "1: All carriers", { -1, -1, -1, -1 } }, { "2: 4 > 3 > 2 > 1", { -1, 0, 1, 2 } },
        { "3: 4 > 3, 2 > 1", { -1, 0, -1, 2 } },   { "4: 4 > 3 > 1, 2", { -1, -1, 0, 2 } },
        { "5: 4 > 2 > 1, 3", { -1, 0, -1, 1 } },   { "6: 4 > 3, 3 > 1, 2 > 1", { -1, 0, 0, 2 } },
        { "7: 4, 3, 2 > 1", { -1, 0, 0, 0 } },     { "8: 4 > 3 > 2, 1", { -1, -1, 1, 2 } },
        { "9: 4, 3 > 2 > 1", { -1, 0, 1, 1 } },    { "10: 3 > 1, 4 > 2", { -1, -1, 0, 1 } },
    };

    // This has to stop the test, because the loop below indexes expected by the table's own size.
    ASSERT_EQ (fm::kAlgorithms.size(), std::size (expected));

    for (size_t a = 0; a < fm::kAlgorithms.size(); ++a)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (fm::kAlgorithms[a][k], expected[a].targets[k])
                << expected[a].name << ", operator " << k + 1;
}

TEST (RoutingTable, OutOfRangeIndicesFoldToTheNearestRow)
{
    struct Case
    {
        int index;
        int row;
    };

    const Case cases[] = { { -1, 0 }, { -1000, 0 }, { 0, 0 }, { 9, 9 }, { 10, 9 }, { 12, 9 } };

    // Addresses are compared, so routingRow must return a reference into the table itself and not
    // a copy.
    for (const auto& c : cases)
        EXPECT_EQ (&fm::routingRow (c.index), &fm::kAlgorithms[(size_t) c.row]) << c.index;
}

TEST (ShapeWave, KnownValuesOfEachWaveform)
{
    struct Case
    {
        int code;
        float phase;
        float expected;
    };

    // The soft square is tanh (2.5 × sine), so its peak is about 0.98661 and not 1.
    const float squarePeak = std::tanh (2.5f);

    const Case cases[] = {
        { fm::kSine, 0.0f, 0.0f },
        { fm::kSine, 0.25f, 1.0f },
        { fm::kSine, 0.75f, -1.0f },
        // The triangle is in phase with the sine, peaks at ±1 and is straight in between.
        { fm::kTriangle, 0.0f, 0.0f },
        { fm::kTriangle, 0.125f, 0.5f },
        { fm::kTriangle, 0.25f, 1.0f },
        { fm::kTriangle, 0.375f, 0.5f },
        { fm::kTriangle, 0.75f, -1.0f },
        { fm::kSquare, 0.25f, squarePeak },
        { fm::kSquare, 0.75f, -squarePeak },
        { fm::kSquare, 0.5f, 0.0f },
        { fm::kSaw, 0.0f, -1.0f },
        { fm::kSaw, 0.5f, 0.0f },
        { fm::kSaw, 0.75f, 0.5f },
        { fm::kSaw, 0.999f, 0.998f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (fm::shapeWave (c.code, c.phase), c.expected, 2.0e-6f)
            << "code " << c.code << " phase " << c.phase;
}

TEST (ShapeWave, SoftSquareIsFlatterThanTheSine)
{
    // At 1/12 of a cycle the sine is at 0.5; the soft square is already near its plateau.
    EXPECT_GT (fm::shapeWave (fm::kSquare, 1.0f / 12.0f), 0.84f);
    // The bound sits just above tanh (2.5), which is about 0.98661.
    EXPECT_LT (fm::shapeWave (fm::kSquare, 0.25f), 0.9867f);
}

std::vector<float> testPhases()
{
    // 0.99999994f is the largest float below 1, the last phase before the wrap.
    std::vector<float> phases { 0.0f, 0.25f, 0.5f, 0.75f, 0.99999994f, 1.0e-7f };

    // 997 is prime, so past 0 these steps never land on the quarter points listed above.
    for (int i = 0; i < 997; ++i)
        phases.push_back ((float) i / 997.0f);

    return phases;
}

TEST (ShapeWave, UnknownCodesPlayTheSine)
{
    for (const int code : { 4, 7, -1, 1000 })
        for (const float p : testPhases())
            EXPECT_EQ (reference::bitsOf (fm::shapeWave (code, p)),
                       reference::bitsOf (fm::shapeWave (fm::kSine, p)))
                << "code " << code << " phase " << p;
}

TEST (ShapeWave, BlockFormGivesTheSameBitsAsSingleCalls)
{
    const auto phases = testPhases();

    for (const int code : { 0, 1, 2, 3, 7 })
    {
        std::vector<float> block (phases.size());
        fm::shapeWaveBlock (code, phases.data(), block.data(), (int) phases.size());

        for (size_t i = 0; i < phases.size(); ++i)
        {
            ASSERT_EQ (reference::bitsOf (block[i]),
                       reference::bitsOf (fm::shapeWave (code, phases[i])))
                << "code " << code << " phase " << phases[i];
            ASSERT_EQ (reference::bitsOf (block[i]),
                       reference::bitsOf (reference::shapeWave (code, phases[i])))
                << "code " << code << " phase " << phases[i];
        }
    }
}

} // namespace
