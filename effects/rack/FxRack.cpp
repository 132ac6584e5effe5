/*
 * Runs a stereo signal through a chain of switchable effects, each working on the previous one's
 * output in the same two arrays. The reverb alone needs a copy: processReverb renders its wet
 * signal in scratch and blends it back by the mix. prepare sets the rate of every stage, builds
 * the plate and ends with reset, so it has to come before process.
 */
#include "effects/rack/FxRack.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

FxRack::FxRack() = default;
FxRack::~FxRack() = default;

void FxRack::prepare (double rate, int blockSize)
{
    blockSize = std::max (1, blockSize);
    sampleRate = rate;

    drive.prepare (rate);
    distortion.prepare (rate);
    eq.prepare (rate);
    chorus.prepare (rate);
    phaser.prepare (rate);
    flanger.prepare (rate);
    delay.prepare (rate);
    sideGuard.prepare (rate);
    room.setSampleRate (rate);

    // A plate that refuses the rate stays unprepared: the Plate type then leaves the signal dry.
    plate = std::make_unique<kvl::fx::PlateReverb>();
    kvl::fx::EffectSpec spec;
    spec.sampleRate = rate;
    spec.maxBlockSize = blockSize;
    spec.numChannels = 2;
    spec.seed = 0x9E3779B9u;
    plate->prepare (spec);
    // These values stay fixed, while decay, damping and width follow the settings on each
    // processReverb call. The plate returns no dry signal because the mix is done there.
    plate->setWetOnly (true);
    plate->setParameter (kvl::fx::PlateReverb::mix, 1.0f);
    plate->setParameter (kvl::fx::PlateReverb::preDelayMs, platePreDelayMs);

    // Skipping an unchanged size avoids a needless reallocation when prepare is called again.
    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != blockSize)
        scratch.setSize (2, blockSize);

    reset();
}

void FxRack::reset() noexcept
{
    sideGuard.reset();
    drive.reset();
    distortion.reset();
    eq.reset();
    chorus.reset();
    phaser.reset();
    flanger.reset();
    delay.reset();
    room.reset();
    // The plate does not exist until the first prepare, and reset may be called earlier.
    if (plate != nullptr)
        plate->reset();
}

juce::Reverb::Parameters FxRack::roomParameters (const FxRackSettings::Reverb& s) noexcept
{
    juce::Reverb::Parameters p;
    // Maps size 0..1 to 0.3..0.99, short of a full 1; size 0.6 gives 0.714.
    p.roomSize = s.size * 0.69f + 0.3f;
    p.damping = s.damping;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    p.width = s.width;
    p.freezeMode = 0.0f;
    return p;
}

void FxRack::processReverb (float* left, float* right, int numSamples, const FxRackSettings::Reverb& s) noexcept
{
    // The wet copy cannot be longer than scratch. Samples past it stay dry, and before prepare the
    // count is 0, so nothing is done.
    const int m = std::min (numSamples, scratch.getNumSamples());
    if (m <= 0)
        return;
    float* wetL = scratch.getWritePointer (0);
    float* wetR = scratch.getWritePointer (1);
    const float mix = s.mix;

    if (s.plate && plate != nullptr)
    {
        if (! plate->isPrepared())
            return; // unsupported rate: the plate leaves the signal dry
        // Exponential, so equal steps of size multiply the decay equally: 0.4 s at 0, about 1.8 s
        // at 0.5 and 8 s at 1. Damping 0.5 likewise gives about 3800 Hz.
        plate->setParameter (kvl::fx::PlateReverb::decayTimeSec, std::pow (20.0f, s.size) * 0.4f);
        plate->setParameter (kvl::fx::PlateReverb::dampingHz, std::pow (0.1f, s.damping) * 12000.0f);
        plate->setParameter (kvl::fx::PlateReverb::width, std::clamp (s.width, 0.0f, 1.0f));
        std::copy (left, left + m, wetL);
        std::copy (right, right + m, wetR);
        float* channels[2] = { wetL, wetR };
        // A fixed, halted transport: the tempo handed to process reaches the delay but not the
        // plate.
        kvl::fx::EffectTransport transport;
        transport.bpm = 120.0;
        transport.ppqPosition = 0.0;
        transport.isPlaying = false;
        plate->process (channels, 2, m, transport);
        for (int i = 0; i < m; ++i)
        {
            left[i] += (wetL[i] - left[i]) * mix;
            right[i] += (wetR[i] - right[i]) * mix;
        }
        return;
    }

    room.setParameters (roomParameters (s));
    std::copy (left, left + m, wetL);
    std::copy (right, right + m, wetR);
    room.processStereo (wetL, wetR, m);
    for (int i = 0; i < m; ++i)
    {
        left[i] += (roomWetScale * wetL[i] - left[i]) * mix;
        right[i] += (roomWetScale * wetR[i] - right[i]) * mix;
    }
}

void FxRack::process (float* left, float* right, int numSamples, const FxRackSettings& s, double bpm) noexcept
{
    if (left == nullptr || right == nullptr || numSamples <= 0)
        return;

    // A stage that is off is not called at all, so its state stands still until it is switched on
    // again.
    if (s.drive.on)
        drive.process (left, right, numSamples, s.drive);
    if (s.dist.on)
        distortion.process (left, right, numSamples, s.dist);
    if (s.eq.on)
        eq.process (left, right, numSamples, s.eq);
    if (s.chorus.on)
        chorus.process (left, right, numSamples, s.chorus);
    if (s.phaser.on)
        phaser.process (left, right, numSamples, s.phaser);
    if (s.flanger.on)
        flanger.process (left, right, numSamples, s.flanger);
    if (s.delay.on)
        delay.process (left, right, numSamples, s.delay, bpm);
    if (s.reverb.on)
        processReverb (left, right, numSamples, s.reverb);
    if (s.width.on)
        rack::applyWidth (left, right, numSamples, s.width.amount);

    // Runs last and without a switch, so it also covers what the width stage has done to the
    // sides.
    sideGuard.process (left, right, numSamples);
}

} // namespace solvantrix
