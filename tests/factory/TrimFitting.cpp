/*
 * Turns measured gains into two-decimal trim rows and searches for the one offset that gives a
 * category its wanted mean. fitOffset tries offsets in turn and asks categoryMean about each;
 * categoryMean builds the open rows with openTrimRow, so the search sees the same clamping and
 * rounding as the final rows. rankCorrelation is independent of that path and compares two lists
 * by order alone.
 */
#include "TrimFitting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace solvantrix::testing
{
namespace
{
    double round2 (double x)
    {
        return std::round (x * 100.0) / 100.0;
    }

    // Sorts indexes rather than values, so each rank can be stored at its value's original
    // position. Equal values at sorted positions i to j share rank (i + j) / 2 + 1: { 1, 1, 2 }
    // gives 1.5, 1.5, 3.
    std::vector<double> ranks (const std::vector<double>& x)
    {
        std::vector<size_t> order (x.size());
        std::iota (order.begin(), order.end(), 0);
        std::sort (order.begin(), order.end(), [&] (size_t a, size_t b) { return x[a] < x[b]; });
        std::vector<double> r (x.size());
        for (size_t i = 0; i < order.size();)
        {
            size_t j = i;
            while (j + 1 < order.size() && x[order[j + 1]] == x[order[i]])
                ++j;
            const double mean = (double)(i + j) / 2.0 + 1.0;
            for (size_t k = i; k <= j; ++k)
                r[order[k]] = mean;
            i = j + 1;
        }
        return r;
    }
} // namespace

double openTrimRow (double measuredGainDb, double offsetDb, double lowestDb, double highestDb)
{
    // std::clamp needs ordered limits, so lowestDb and highestDb must lie at least 0.02 apart.
    auto row = round2 (std::clamp (measuredGainDb + offsetDb, lowestDb + 0.01, highestDb - 0.01));
    // The unrounded sum picks the side: -0.001 rounds to zero and becomes -0.01.
    if (row == 0.0)
        row = measuredGainDb + offsetDb < 0.0 ? -0.01 : 0.01;
    return row;
}

double categoryMean (const std::vector<double>& givenRows, const std::vector<double>& openGains, double offsetDb,
                     double lowestDb, double highestDb)
{
    double sum = std::accumulate (givenRows.begin(), givenRows.end(), 0.0);
    for (auto g : openGains)
        sum += openTrimRow (g, offsetDb, lowestDb, highestDb);
    return sum / (double)(givenRows.size() + openGains.size());
}

double fitOffset (const std::vector<double>& givenRows, const std::vector<double>& openGains, double wantedMean,
                  double lowestDb, double highestDb)
{
    std::vector<double> fits;
    // wantedMean must itself have two decimals, or no offset can match it.
    for (double c = -40.0; c <= 40.0; c += 0.0005)
        if (std::abs (round2 (categoryMean (givenRows, openGains, c, lowestDb, highestDb)) - wantedMean) < 1.0e-9)
            fits.push_back (c);
    if (fits.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return fits[fits.size() / 2];
}

double rankCorrelation (const std::vector<double>& a, const std::vector<double>& b)
{
    const auto ra = ranks (a);
    const auto rb = ranks (b);
    const auto n = (double)ra.size();
    const double meanA = std::accumulate (ra.begin(), ra.end(), 0.0) / n;
    const double meanB = std::accumulate (rb.begin(), rb.end(), 0.0) / n;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (size_t i = 0; i < ra.size(); ++i)
    {
        sab += (ra[i] - meanA) * (rb[i] - meanB);
        saa += (ra[i] - meanA) * (ra[i] - meanA);
        sbb += (rb[i] - meanB) * (rb[i] - meanB);
    }
    // A list whose values are all equal has no spread, so the result is 0 instead of a division by
    // zero.
    return saa > 0.0 && sbb > 0.0 ? sab / std::sqrt (saa * sbb) : 0.0;
}

} // namespace solvantrix::testing
