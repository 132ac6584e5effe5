#pragma once

// The rule the open trim rows follow: one offset per category added to each preset's measured gain, the
// row kept strictly inside the category's extremes, rounded to 0.01 dB and never 0.

#include <vector>

namespace solvantrix::testing
{

double openTrimRow (double measuredGainDb, double offsetDb, double lowestDb, double highestDb);

// The category mean (given rows and open rows together) for an offset.
double categoryMean (const std::vector<double>& givenRows, const std::vector<double>& openGains, double offsetDb,
                     double lowestDb, double highestDb);

// An offset whose rounded mean equals the wanted one (the middle of all such offsets on a 0.0005 dB grid);
// NaN when none does.
double fitOffset (const std::vector<double>& givenRows, const std::vector<double>& openGains, double wantedMean,
                  double lowestDb, double highestDb);

// Spearman's rank correlation; tied values share their mean rank.
double rankCorrelation (const std::vector<double>& a, const std::vector<double>& b);

} // namespace solvantrix::testing
