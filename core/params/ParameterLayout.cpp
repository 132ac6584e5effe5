/*
 * Assembles the flat parameter list by running one adder per block, each appending to the same
 * layout. The call order alone decides the indices, so a parameter inserted anywhere but at the
 * end shifts all that follow it.
 */
#include "core/params/ParameterLayout.h"

#include "core/params/ParameterAdders.h"
#include "core/params/ParameterFactory.h"
#include "core/params/ParameterIds.h"
#include "core/params/ParameterRanges.h"
#include "effects/lofi/LoFiParameters.h"

namespace solvantrix
{

// The order here has to match mainOutput, mainBypass, mainGuard and mainQuality in ParameterIndex.
void addMainParameters (ParameterAdders& add)
{
    add.addFloatParameter ("main.output", "Output", steppedRange (-24.0f, 12.0f, 0.01f), 0.0f, "dB");
    add.addBoolParameter ("main.bypass", "Bypass", false);
    add.addBoolParameter ("main.guard", "Clip Guard", true);

    // The quality is applied by the processor's timer with the engine re-prepared, so hosts must not automate it.
    add.layout.add (makeQualityParameter (parameterIdWithVersion ("main.quality"), { "Eco", "Normal", "High", "Ultra" },
                                          1, juce::AudioParameterChoiceAttributes().withAutomatable (false)));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    ParameterAdders add{ layout };

    addOscillatorParameters (add);   //   0-40
    addEnvelopeCurveParameter (add); //  41
    addWavetableParameters (add);    //  42-50
    addFilterParameters (add);       //  51-74
    addModulationParameters (add);   //  75-194
    addEffectParameters (add);       // 195-239
    addPerformanceParameters (add);  // 240-260
    // Takes the layout itself instead of the adder, but still has to run between the performance
    // and main blocks.
    addLoFiParameters (layout);      // 261-383
    addMainParameters (add);         // 384-387

    return layout;
}

} // namespace solvantrix
