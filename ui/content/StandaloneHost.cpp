/*
 * Answers questions about the audio device, and switches its input, by going through JUCE's
 * standalone wrapper object. No state is kept here: a call looks the wrapper up anew, and the
 * device queries then ask its device manager for the current device, so a changed or closed device
 * shows at the next call. Both lookups can give null, which the functions turn into their fallback
 * answers.
 */
#include "ui/content/StandaloneHost.h"

#include "core/text/Translations.h"

// JUCE's standalone wrapper header expects the modules it builds on to be included first.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace solvantrix
{
namespace
{
    juce::StandalonePluginHolder* holder()
    {
        return juce::StandalonePluginHolder::getInstance();
    }

    juce::AudioIODevice* currentDevice()
    {
        auto* h = holder();
        return h != nullptr ? h->deviceManager.getCurrentAudioDevice() : nullptr;
    }
} // namespace

bool isStandaloneHost()
{
    return holder() != nullptr;
}

bool hasActiveAudioInput()
{
    auto* device = currentDevice();
    return device != nullptr && device->getActiveInputChannels().countNumberOfSetBits() > 0;
}

bool isStandaloneInputEnabled()
{
    auto* h = holder();
    // The wrapper stores "muted", so the value is inverted here and in the setter.
    return h == nullptr || !(bool)h->getMuteInputValue().getValue();
}

void setStandaloneInputEnabled (bool enabled)
{
    if (auto* h = holder())
        h->getMuteInputValue().setValue (!enabled);
}

juce::String audioDeviceStatusText()
{
    // Checked first because currentDevice() is null in both cases: no wrapper gives an empty text,
    // a wrapper without a device gives the message.
    if (!isStandaloneHost())
        return {};

    auto* device = currentDevice();

    if (device == nullptr)
        return nimbra::text::tr ("No audio device: open Audio Settings");

    return device->getName() + "  -  " + juce::String (device->getCurrentSampleRate() / 1000.0, 1) + " kHz  -  " +
           juce::String (device->getCurrentBufferSizeSamples()) + " " + nimbra::text::tr ("samples");
}

double standaloneDeviceSampleRate()
{
    auto* device = currentDevice();
    return device != nullptr && device->isOpen() ? device->getCurrentSampleRate() : 0.0;
}

void showStandaloneAudioSettings()
{
    if (auto* h = holder())
        h->showAudioSettingsDialog();
}
} // namespace solvantrix
