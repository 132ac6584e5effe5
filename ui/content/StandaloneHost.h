#pragma once

#include <juce_core/juce_core.h>

namespace solvantrix
{
/** The standalone program's audio device, reached through JUCE's standalone wrapper. Each function
    gives a neutral answer where there is no wrapper (the plug-ins, or before the standalone window
    exists): false, false, true, an empty text, 0 Hz, and nothing done. Message thread only. */

/** The standalone wrapper exists. */
bool isStandaloneHost();

/** The current audio device has at least one active input channel. */
bool hasActiveAudioInput();

/** The wrapper does not mute the device input (it mutes it by default; the source bar clears it). */
bool isStandaloneInputEnabled();
void setStandaloneInputEnabled (bool enabled);

/** "name  -  48.0 kHz  -  512 samples", or "No audio device: open Audio Settings" without a device. */
juce::String audioDeviceStatusText();

/** The current device's sample rate; 0 without the wrapper or without a running device. What a
    recording must be written at: the processor keeps its rate from before any device ran. */
double standaloneDeviceSampleRate();

/** Opens the wrapper's audio settings dialog. */
void showStandaloneAudioSettings();
} // namespace solvantrix
