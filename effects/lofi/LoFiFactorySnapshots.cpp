/*
 * Supplies the built-in lo-fi presets as a list of names and as XML elements built on request.
 * Both public functions read the same constant table, so a position in the name list is the index
 * to pass for the matching XML. The XML holds only the enable switch and the values listed for
 * that preset; parameters not listed are absent, and the code that applies the element has to
 * supply their defaults.
 */
#include "effects/lofi/LoFiSnapshots.h"

#include <utility>
#include <vector>

namespace solvantrix
{

namespace
{

    /** A factory snapshot: every parameter at its default, the lab on, and these values (parameter units). */
    struct FactoryLoFiSnapshot
    {
        // Points at a string literal, as do the ids below, so the struct owns no text and the
        // pointers stay valid for the whole run.
        const char* name;
        std::vector<std::pair<const char*, double>> values;
    };

    // The order of entries is part of the interface, because callers select by index: inserting or
    // moving an entry changes which preset a given index returns. Appending at the end leaves
    // existing indices intact.
    const std::vector<FactoryLoFiSnapshot>& factoryLoFiSnapshots()
    {
        // Built on the first call and kept until the program ends; C++ makes this initialisation
        // thread-safe. Values are in the parameter's own units, not normalised to 0..1, such as an
        // echo time of 450 or a hiss level of -44. An explicit zero, like the flutter of Dusty
        // Vinyl, is written to the XML, whereas leaving the row out means the default. Ids are
        // plain strings that nothing here checks, so a misspelt one compiles and goes into the XML
        // as it stands.
        static const std::vector<FactoryLoFiSnapshot> table{
            { "Subtle Tube Warmth",
              { { "lofi.tube.on", 1 },
                { "lofi.tube.drive", 25 },
                { "lofi.tube.warmth", 50 },
                { "lofi.tube.bias", 20 },
                { "lofi.tube.harmonics", 15 } } },
            { "Modern Tube Lo-Fi",
              { { "lofi.tube.on", 1 },
                { "lofi.tube.drive", 55 },
                { "lofi.tube.character", 50 },
                { "lofi.tube.bias", 40 },
                { "lofi.tape.on", 1 },
                { "lofi.tape.saturation", 40 },
                { "lofi.tape.hfloss", 50 },
                { "lofi.tape.bandwidth", 40 },
                { "lofi.tape.wow", 15 },
                { "lofi.tape.flutter", 10 },
                { "lofi.hiss.on", 1 },
                { "lofi.hiss.level", -44 },
                { "lofi.crackle.on", 1 },
                { "lofi.crackle.level", -40 },
                { "lofi.crackle.density", 30 } } },
            { "Dusty Vinyl",
              { { "lofi.tape.on", 1 },
                { "lofi.tape.hfloss", 35 },
                { "lofi.tape.wow", 10 },
                { "lofi.tape.flutter", 0 },
                { "lofi.surface.on", 1 },
                { "lofi.surface.level", -38 },
                { "lofi.crackle.on", 1 },
                { "lofi.crackle.level", -36 },
                { "lofi.crackle.density", 40 },
                { "lofi.dust.on", 1 },
                { "lofi.dust.level", -40 },
                { "lofi.clicks.on", 1 },
                { "lofi.clicks.level", -42 },
                { "lofi.clicks.density", 20 } } },
            { "Old Vinyl",
              { { "lofi.tube.on", 1 },
                { "lofi.tube.drive", 30 },
                { "lofi.tape.on", 1 },
                { "lofi.tape.hfloss", 60 },
                { "lofi.tape.bandwidth", 55 },
                { "lofi.tape.wow", 20 },
                { "lofi.tape.flutter", 5 },
                { "lofi.surface.on", 1 },
                { "lofi.surface.level", -32 },
                { "lofi.crackle.on", 1 },
                { "lofi.crackle.level", -30 },
                { "lofi.crackle.density", 60 },
                { "lofi.crackle.intensity", 70 },
                { "lofi.pops.on", 1 },
                { "lofi.pops.level", -30 },
                { "lofi.dust.on", 1 },
                { "lofi.dust.level", -34 },
                { "lofi.dust.intensity", 70 },
                { "lofi.rumble.on", 1 },
                { "lofi.rumble.level", -36 } } },
            { "Cassette Lo-Fi",
              { { "lofi.tape.on", 1 },
                { "lofi.tape.saturation", 45 },
                { "lofi.tape.wow", 35 },
                { "lofi.tape.flutter", 30 },
                { "lofi.tape.hfloss", 55 },
                { "lofi.tape.bandwidth", 50 },
                { "lofi.tape.wear", 20 },
                { "lofi.tape.instability", 20 },
                { "lofi.hiss.on", 1 },
                { "lofi.hiss.level", -38 },
                { "lofi.hiss.tone", 60 } } },
            { "Worn Tape",
              { { "lofi.tape.on", 1 },
                { "lofi.tape.saturation", 50 },
                { "lofi.tape.wow", 55 },
                { "lofi.tape.flutter", 40 },
                { "lofi.tape.hfloss", 65 },
                { "lofi.tape.bandwidth", 45 },
                { "lofi.tape.wear", 60 },
                { "lofi.tape.instability", 45 },
                { "lofi.hiss.on", 1 },
                { "lofi.hiss.level", -36 } } },
            { "Dreamy Analog",
              { { "lofi.tube.on", 1 },
                { "lofi.tube.drive", 25 },
                { "lofi.tube.warmth", 70 },
                { "lofi.tape.on", 1 },
                { "lofi.tape.wow", 30 },
                { "lofi.tape.flutter", 10 },
                { "lofi.tape.hfloss", 30 },
                { "lofi.echo.on", 1 },
                { "lofi.echo.time", 450 },
                { "lofi.echo.feedback", 45 },
                { "lofi.echo.tone", 40 },
                { "lofi.echo.damping", 50 },
                { "lofi.echo.saturation", 20 },
                { "lofi.echo.wow", 40 },
                { "lofi.echo.width", 70 },
                { "lofi.echo.mix", 30 },
                { "lofi.background.on", 1 },
                { "lofi.background.level", -50 } } },
            { "Dark Analog",
              { { "lofi.tube.on", 1 },
                { "lofi.tube.drive", 40 },
                { "lofi.tube.warmth", 90 },
                { "lofi.tube.character", 20 },
                { "lofi.tape.on", 1 },
                { "lofi.tape.hfloss", 75 },
                { "lofi.tape.bandwidth", 30 },
                { "lofi.tape.saturation", 40 },
                { "lofi.rumble.on", 1 },
                { "lofi.rumble.level", -42 },
                { "lofi.hum.on", 1 },
                { "lofi.hum.level", -50 } } },
            { "Broken Recorder",
              { { "lofi.tape.on", 1 },
                { "lofi.tape.wow", 80 },
                { "lofi.tape.flutter", 70 },
                { "lofi.tape.wear", 85 },
                { "lofi.tape.instability", 70 },
                { "lofi.tape.hfloss", 70 },
                { "lofi.tape.bandwidth", 70 },
                { "lofi.motion.on", 1 },
                { "lofi.motion.speed", 92 },
                { "lofi.mech.on", 1 },
                { "lofi.mech.level", -40 },
                { "lofi.hum.on", 1 },
                { "lofi.hum.level", -44 },
                { "lofi.hiss.on", 1 },
                { "lofi.hiss.level", -34 } } },
            { "Vintage Tape Echo",
              { { "lofi.tape.on", 1 },
                { "lofi.tape.saturation", 30 },
                { "lofi.tape.wow", 20 },
                { "lofi.tape.hfloss", 30 },
                { "lofi.echo.on", 1 },
                { "lofi.echo.time", 380 },
                { "lofi.echo.feedback", 60 },
                { "lofi.echo.tone", 45 },
                { "lofi.echo.damping", 55 },
                { "lofi.echo.saturation", 45 },
                { "lofi.echo.wow", 35 },
                { "lofi.echo.flutter", 30 },
                { "lofi.echo.width", 60 },
                { "lofi.echo.mix", 40 },
                { "lofi.hiss.on", 1 },
                { "lofi.hiss.level", -46 } } },
        };
        // Returning a reference avoids copying the nested vectors on each call.
        return table;
    }

} // namespace

// Returns the names in table order, so entry i belongs to factoryLoFiSnapshotXml (i).
juce::StringArray factoryLoFiSnapshotNames()
{
    juce::StringArray names;
    // Each name is copied into a juce::String. That constructor expects plain ASCII from a const
    // char*, so keep accented characters out of the table's names.
    for (const auto& snapshot : factoryLoFiSnapshots())
        names.add (snapshot.name);
    return names;
}

// Builds a new element that the caller owns, or returns null when the index is out of range. Index
// 0 gives a LOFI element named Subtle Tube Warmth with six PARAM children: the enable switch and
// its five listed values.
std::unique_ptr<juce::XmlElement> factoryLoFiSnapshotXml (int index)
{
    const auto& table = factoryLoFiSnapshots();
    // The sign is tested before the cast below, since -1 converted to size_t would become a huge
    // index. With ten entries the valid range is 0 to 9.
    if (index < 0 || index >= (int)table.size())
        return {};

    const auto& snapshot = table[(size_t)index];
    // The tag, the version and the attribute names form the stored format, so a reader of this XML
    // has to agree with them.
    auto element = std::make_unique<juce::XmlElement> ("LOFI");
    element->setAttribute ("version", 1);
    element->setAttribute ("name", snapshot.name);

    // Appends one id and value pair as a child. The lambda holds the element by reference, so it
    // may only be used before the element is returned.
    const auto addParam = [&element] (const char* id, double value)
    {
        // The parent element owns the new child; this pointer is only borrowed to fill in the
        // attributes and must not be deleted.
        auto* param = element->createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    };

    // No table entry lists lofi.enable, so writing it here for each preset creates no duplicate.
    // An entry that added its own would produce two children with the same id.
    addParam ("lofi.enable", 1);
    // Children keep the row order of the table, after the enable switch.
    for (const auto& [id, value] : snapshot.values)
        addParam (id, value);

    // Ownership moves to the caller without copying the XML tree.
    return element;
}

} // namespace solvantrix
