/*
 * Fills a manager with JUCE's basic formats, then adds Opus as a non-default format.
 */
#include "ui/content/AudioFormats.h"

#include "ui/content/OpusAudioFormat.h"

namespace solvantrix
{

void registerAudioFormats (juce::AudioFormatManager& manager)
{
    manager.registerBasicFormats();
    manager.registerFormat (new OpusAudioFormat(), false);
}

} // namespace solvantrix
