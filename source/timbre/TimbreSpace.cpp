#include "timbre/TimbreSpace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace timbre
{
namespace
{
// How much each kind of feature counts; the band levels share their kind's
// weight among the bands. The weights were chosen by measuring, over the
// factory bank, how often two of a preset's three nearest presets share its
// category while each kind's weight was varied: the sustain's band levels and
// how the level falls while held and after the release tell the kinds of
// sound apart best, the attack's band levels least.
double kindWeight (int feature)
{
    const double perBand = 1.0 / std::sqrt ((double) kNumBands);

    if (feature < sustainBands)
        return 0.25 * perBand;
    if (feature < attackCentroid)
        return perBand;

    switch (feature)
    {
        case attackCentroid:
            return 0.8;
        case sustainCentroid:
            return 0.8;
        case centroidMovement:
            return 0.25;
        case attackTime:
            return 0.7;
        case holdDecay:
            return 1.0;
        case releaseDecay:
            return 0.7;
        case inharmonicity:
            return 0.8;
        case loudness:
            return 0.56;
        default:
            return 1.0;
    }
}
} // namespace

TimbreSpace::TimbreSpace (const std::vector<Features>& reference)
{
    for (int f = 0; f < numFeatures; ++f)
    {
        double sum = 0.0, sumSquares = 0.0;

        for (const auto& r : reference)
        {
            sum += r[(size_t) f];
            sumSquares += (double) r[(size_t) f] * (double) r[(size_t) f];
        }

        const double n = (double) std::max<size_t> (1, reference.size());
        const double mean = sum / n;
        const double spread = std::sqrt (std::max (0.0, sumSquares / n - mean * mean));
        // A feature that never varies over the reference set cannot tell presets apart.
        scale[(size_t) f] = spread > 1.0e-9 ? kindWeight (f) / spread : 0.0;
    }
}

double TimbreSpace::distance (const Features& a, const Features& b) const
{
    double sum = 0.0;

    for (size_t f = 0; f < scale.size(); ++f)
    {
        const double d = ((double) a[f] - (double) b[f]) * scale[f];
        sum += d * d;
    }

    return std::sqrt (sum);
}

std::vector<Neighbour> TimbreSpace::nearest (const Features& target, int exclude,
                                             const std::vector<Candidate>& candidates,
                                             int count) const
{
    std::vector<Neighbour> all;
    all.reserve (candidates.size());

    for (const auto& c : candidates)
        if (c.index != exclude)
            all.push_back ({ c.index, distance (target, c.features) });

    const auto closer = [] (const Neighbour& x, const Neighbour& y)
    { return x.distance != y.distance ? x.distance < y.distance : x.index < y.index; };

    const auto keep = (size_t) std::clamp (count, 0, (int) all.size());
    std::partial_sort (all.begin(), all.begin() + (std::ptrdiff_t) keep, all.end(), closer);
    all.resize (keep);
    return all;
}
} // namespace timbre
