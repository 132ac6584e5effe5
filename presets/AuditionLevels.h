#pragma once

// What the offline audition measures of one render, and the trim that levels it. The peak is the largest
// absolute sample of either channel; the loudness is the loudest 300 ms mean square, taken as the best three
// consecutive 100 ms windows of both channels (a last incomplete window does not count).

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace solvantrix
{

struct LevelMeasurement
{
    double peakDb = -200.0; // floored at 1e-10 (-200 dB)
    double rmsDb = -200.0;  // floored at 1e-20 (-200 dB)
    bool finite = true;     // every sample was finite; both levels read -200 when not
};

// The measuring step: feed it the rendered blocks in order, then read the measurement.
class AuditionMeter
{
public:
    static constexpr int windowFrames = 4800; // 100 ms at 48 kHz

    void addBlock (const juce::AudioBuffer<float>& stereo);
    LevelMeasurement getMeasurement() const;

private:
    float peak = 0.0f;
    bool finite = true;
    double windowSum = 0.0;
    int windowCount = 0;
    std::vector<double> windows; // mean squares of the complete windows
};

// The new trim in dB: the smaller of the gains that bring the peak to -3.5 dBFS and the loudness to the
// target, added to the old trim and kept within -30 to +12 dB.
float computeTrimDb (const LevelMeasurement& measurement, float renderedTrimDb, float targetDb);

} // namespace solvantrix
