#pragma once

#include "timbre/TimbreFeatures.h"

#include <array>
#include <vector>

namespace timbre
{
// A preset (by its index in the shared preset index space) and its features.
struct Candidate
{
    int index;
    Features features;
};

struct Neighbour
{
    int index;
    double distance;
};

// Distances between presets' features. Each feature is scaled by its spread
// over a reference set (the factory bank), so that dB, octaves and fractions
// weigh alike, and then by the weight of its kind: the band levels share
// their kind's weight among their bands, so seven bands count as much as one
// centroid does.
class TimbreSpace
{
public:
    explicit TimbreSpace (const std::vector<Features>& reference);

    double distance (const Features& a, const Features& b) const;

    // The count nearest candidates to target, nearest first (equal distances
    // by index), leaving out the candidate whose index is exclude.
    std::vector<Neighbour> nearest (const Features& target, int exclude,
                                    const std::vector<Candidate>& candidates, int count) const;

private:
    std::array<double, numFeatures> scale {};
};
} // namespace timbre
