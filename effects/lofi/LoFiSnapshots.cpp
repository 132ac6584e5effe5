#include "effects/lofi/LoFiSnapshots.h"

#include "core/XmlText.h"

#include "core/BoundedXml.h"

#include <cmath>
#include <map>

namespace solvantrix
{

namespace
{

    constexpr juce::int64 maximumFileBytes = 4 * 1024 * 1024;

    template <typename Processor, typename Visit>
    void forEachLoFiParameter (Processor& processor, Visit&& visit)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->getParameterID().startsWith ("lofi."))
                    visit (*ranged);
    }


    // The value a parameter holds, in its own units, as it is: a fresh parameter's default reads back as
    // itself, where a trip through the normalised form would shift it by a rounding step.
    float heldPlainValue (const juce::RangedAudioParameter& parameter)
    {
        if (auto* p = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
            return p->get();
        if (auto* p = dynamic_cast<const juce::AudioParameterInt*> (&parameter))
            return (float)p->get();
        if (auto* p = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
            return (float)p->getIndex();
        if (auto* p = dynamic_cast<const juce::AudioParameterBool*> (&parameter))
            return p->get() ? 1.0f : 0.0f;
        return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue()));
    }

    // Sets a parameter to a legal plain value so that it holds exactly that value where its range can:
    // of the normalised values next to the converted one, the one that converts back to the value.
    void setHeldPlainValue (juce::RangedAudioParameter& parameter, float plain)
    {
        auto normalised = parameter.convertTo0to1 (plain);
        if (heldPlainValue (parameter) == plain && parameter.getValue() == normalised)
            return;

        auto candidate = normalised;
        for (int step = 0; step < 8 && parameter.convertFrom0to1 (candidate) != plain; ++step)
            candidate = juce::jlimit (0.0f, 1.0f,
                                      std::nextafter (candidate, parameter.convertFrom0to1 (candidate) < plain ? 2.0f : -1.0f));
        if (parameter.convertFrom0to1 (candidate) == plain)
            normalised = candidate;

        if (parameter.getValue() != normalised)
            parameter.setValueNotifyingHost (normalised);
    }

    bool writeDocument (const juce::XmlElement& element, const juce::File& file)
    {
        if (!file.getParentDirectory().createDirectory().wasOk())
            return false;

        juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
        {
            juce::FileOutputStream out (temporary.getFile());
            if (!out.openedOk())
                return false;
            element.writeTo (out, juce::XmlElement::TextFormat());
            out.flush();
            if (out.getStatus().failed())
                return false;
        }

        // Renames over the target in one step; the temporary file is removed whatever happens.
        return temporary.overwriteTargetFileWithTemporary();
    }

} // namespace

std::unique_ptr<juce::XmlElement> captureLoFiSnapshot (const juce::AudioProcessor& processor)
{
    auto element = std::make_unique<juce::XmlElement> ("LOFI");
    element->setAttribute ("version", 1);

    forEachLoFiParameter (processor,
                          [&] (juce::RangedAudioParameter& parameter)
                          {
                              auto* param = element->createNewChildElement ("PARAM");
                              param->setAttribute ("id", parameter.getParameterID());
                              param->setAttribute ("value", shortestDecimalText (heldPlainValue (parameter)));
                          });

    return element;
}

bool applyLoFiSnapshot (juce::AudioProcessor& processor, const juce::XmlElement& element)
{
    if (!hasTag (element, "LOFI"))
        return false;

    // The first "PARAM" of each id counts; later ones with the same id are ignored.
    std::map<juce::String, const juce::XmlElement*> firstById;
    for (auto* child : element.getChildIterator())
        if (hasTag (*child, "PARAM"))
            firstById.emplace (child->getStringAttribute ("id"), child);

    forEachLoFiParameter (processor,
                          [&] (juce::RangedAudioParameter& parameter)
                          {
                              const auto found = firstById.find (parameter.getParameterID());
                              if (found != firstById.end() && found->second->hasAttribute ("value"))
                              {
                                  const double value =
                                      found->second->getDoubleAttribute ("value"); // text that is no number reads 0
                                  if (std::isfinite (value))
                                  {
                                      const auto& range = parameter.getNormalisableRange();
                                      const auto clamped = juce::jlimit (range.start, range.end, (float)value);
                                      setHeldPlainValue (parameter, range.snapToLegalValue (clamped));
                                      return;
                                  }
                              }

                              if (parameter.getValue() != parameter.getDefaultValue())
                                  parameter.setValueNotifyingHost (parameter.getDefaultValue());
                          });

    return true;
}

bool saveLoFiSnapshotFile (const juce::AudioProcessor& processor, const juce::File& file)
{
    const auto element = captureLoFiSnapshot (processor);
    return writeDocument (*element, file);
}

bool loadLoFiSnapshotFile (juce::AudioProcessor& processor, const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > maximumFileBytes)
        return false;

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return false;

    // Read at most the cap, whatever the file grew to meanwhile; parse from text only (no external entities)
    // and only when its elements nest no deeper than a snapshot can need.
    juce::MemoryBlock bytes;
    if (in.readIntoMemoryBlock (bytes, maximumFileBytes + 1) > (size_t)maximumFileBytes)
        return false;

    const auto xml = parseBoundedXml (bytes.toString());
    return xml != nullptr && applyLoFiSnapshot (processor, *xml);
}

juce::String cleanLoFiSnapshotName (const juce::String& name)
{
    return name.trim().removeCharacters ("\"#@,;:<>*^|?\\/").substring (0, 64);
}

bool saveUserLoFiSnapshot (const juce::AudioProcessor& processor, const juce::File& folder, const juce::String& name)
{
    const auto cleaned = cleanLoFiSnapshotName (name);
    if (cleaned.isEmpty())
        return false;

    if (!folder.createDirectory().wasOk())
        return false;

    auto element = captureLoFiSnapshot (processor);
    element->setAttribute ("name", cleaned);
    return writeDocument (*element, folder.getChildFile (cleaned + ".lofisnap"));
}

juce::Array<juce::File> listUserLoFiSnapshots (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (!folder.isDirectory())
        return files;

    // A name starting with "." is hidden: an interrupted save's temporary sibling, never a snapshot.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (file.getFileName().endsWith (".lofisnap") && !file.getFileName().startsWithChar ('.'))
            files.add (file);

    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               {
                   const auto byCase = a.getFullPathName().compareIgnoreCase (b.getFullPathName());
                   return byCase != 0 ? byCase < 0 : a.getFullPathName().compare (b.getFullPathName()) < 0;
               });
    return files;
}

bool loadUserLoFiSnapshot (juce::AudioProcessor& processor, const juce::File& file)
{
    return loadLoFiSnapshotFile (processor, file);
}

bool applyFactoryLoFiSnapshot (juce::AudioProcessor& processor, int index)
{
    const auto element = factoryLoFiSnapshotXml (index);
    return element != nullptr && applyLoFiSnapshot (processor, *element);
}

} // namespace solvantrix
