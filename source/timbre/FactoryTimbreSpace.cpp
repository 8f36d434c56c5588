/*
 * Builds the shared distance space from the factory table once, on first use, and returns that
 * same object afterwards; the candidate list is copied afresh per call.
 */
#include "timbre/FactoryTimbre.h"

#include <cstddef>

namespace timbre
{
const TimbreSpace& factoryTimbreSpace()
{
    static const TimbreSpace space (
        std::vector<Features> (kFactoryTimbre.begin(), kFactoryTimbre.end()));
    return space;
}

std::vector<Candidate> factoryCandidates()
{
    std::vector<Candidate> candidates;

    for (int i = 0; i < kNumFactoryTimbres; ++i)
        candidates.push_back ({ i, kFactoryTimbre[(std::size_t) i] });

    return candidates;
}
} // namespace timbre
