#pragma once

// The synthesizer's stereo effects rack, run in place on the summed voices once per render span.
// Fixed order, each stage only when switched on: drive, distortion, EQ, chorus, phaser, flanger, delay,
// reverb (Room: juce::Reverb at 0.6 x its wet signal; Plate: the kvl::fx plate, wet only), width; then
// the side guard on every sample. Switching a stage off and on keeps its state; only prepare clears it.
// Everything is allocated in prepare; process never allocates.

#include "effects/fx/PlateReverb.h"
#include "effects/rack/FxRackSettings.h"
#include "effects/rack/RackChorus.h"
#include "effects/rack/RackDelay.h"
#include "effects/rack/RackDistortion.h"
#include "effects/rack/RackDrive.h"
#include "effects/rack/RackEq.h"
#include "effects/rack/RackFlanger.h"
#include "effects/rack/RackPhaser.h"
#include "effects/rack/RackStereo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace solvantrix
{

class FxRack
{
public:
    static constexpr float roomWetScale = 0.6f;
    static constexpr float platePreDelayMs = 15.0f;

    FxRack();
    ~FxRack();

    /** Sizes every buffer for the rate and block size, builds a fresh plate and resets. Not real-time. */
    void prepare (double sampleRate, int blockSize);

    /** Clears every state except the LFO phases. */
    void reset() noexcept;

    /** numSamples must not exceed the prepared block size (the reverb passes samples beyond it dry). */
    void process (float* left, float* right, int numSamples, const FxRackSettings& settings, double bpm) noexcept;

    /** The plate behind the Plate type, null before the first prepare (for tests). */
    const kvl::fx::PlateReverb* getPlateReverb() const noexcept { return plate.get(); }

    /** The Room type's reverb parameters for the given settings (for tests that drive their own). */
    static juce::Reverb::Parameters roomParameters (const FxRackSettings::Reverb& settings) noexcept;

private:
    void processReverb (float* left, float* right, int numSamples, const FxRackSettings::Reverb& settings) noexcept;

    rack::SideGuard sideGuard;
    double sampleRate = 48000.0;
    rack::RackDrive drive;
    rack::RackDistortion distortion;
    rack::RackEq eq;
    rack::RackChorus chorus;
    rack::RackPhaser phaser;
    rack::RackFlanger flanger;
    rack::RackDelay delay;
    juce::Reverb room;
    std::unique_ptr<kvl::fx::PlateReverb> plate;
    juce::AudioBuffer<float> scratch;

    JUCE_DECLARE_NON_COPYABLE (FxRack)
};

} // namespace solvantrix
