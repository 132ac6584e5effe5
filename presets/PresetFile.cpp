/*
 * Reads and writes presets as XML documents. On the way in, readPresetFile takes size-limited
 * bytes from readRegularFile, and readPresetBytes parses them, resets the entry and fills it from
 * the root's children. On the way out, exportPresetEntry builds the document, writePresetDocument
 * turns it into text and replaceFileWithBytes puts it in place of the old file. The functions
 * share no state, and a failure comes back as false or an empty optional.
 */
#include "presets/PresetFile.h"

#include "core/BoundedXml.h"
#include "core/XmlText.h"

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace solvantrix
{

namespace
{
    constexpr int maxMetaTextLength = 400;

    // The fallback stands in only for an absent attribute; one that is present but empty stays
    // empty.
    juce::String metaText (const juce::XmlElement& meta, const char* name, const juce::String& fallback = {})
    {
        return meta.hasAttribute (name) ? meta.getStringAttribute (name).substring (0, maxMetaTextLength) : fallback;
    }

    // Broken at every ";", each piece trimmed, empty pieces dropped; the cut comes before the split.
    juce::StringArray metaTags (const juce::XmlElement& meta, const char* name)
    {
        juce::StringArray tags;
        // The limit covers the whole list, not each tag, so a very long list can end in a
        // shortened tag.
        const auto text = meta.getStringAttribute (name).substring (0, maxMetaTextLength);
        // " pad; ;warm " gives "pad" and "warm". The empty third argument means quotes do not
        // protect a ";".
        for (const auto& piece : juce::StringArray::fromTokens (text, ";", ""))
            if (piece.trim().isNotEmpty())
                tags.add (piece.trim());
        return tags;
    }

    // Staying in the target's folder lets the last step be a rename instead of a copy between
    // volumes. The random part keeps two writers of one preset apart: "Bass.svpreset" may go
    // through ".Bass-1a2b3c4d.part".
    juce::File temporarySiblingFor (const juce::File& target)
    {
        // Hidden and without the preset extension, so a scan never lists a half-written file.
        return target.getParentDirectory().getNonexistentChildFile (
            "." + target.getFileNameWithoutExtension() + "-" +
                juce::String::toHexString (juce::Random::getSystemRandom().nextInt()),
            ".part", false);
    }
} // namespace

bool isRegularFile (const juce::File& file)
{
    struct stat info
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    // A FIFO or device would block the open or never end; only regular files are opened.
    if (!isRegularFile (file) || file.getSize() > maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (!in.openedOk())
        return std::nullopt;

    juce::MemoryBlock bytes;
    // One byte more than allowed tells a file that grew since its size was read.
    const auto read = in.readIntoMemoryBlock (bytes, (ssize_t)maxBytes + 1);
    // With a limit of 4194304 the read asks for 4194305 bytes; getting them all proves the file
    // too large, and cutting it instead would pass on a broken document.
    if ((juce::int64)read > maxBytes || in.getStatus().failed())
        return std::nullopt;

    return bytes;
}

bool replaceFileWithBytes (const juce::File& target, const juce::MemoryBlock& bytes)
{
    const auto temporary = temporarySiblingFor (target);
    bool written = false;
    {
        // The inner scope closes the stream before the size is checked and the file is moved.
        juce::FileOutputStream out (temporary);
        if (out.openedOk())
        {
            out.write (bytes.getData(), bytes.getSize());
            out.flush();
            written = !out.getStatus().failed();
        }
    }

    // A short write is a failure too: the stream records failed writes, not missing bytes.
    if (written && temporary.getSize() == (juce::int64)bytes.getSize() && temporary.replaceFileIn (target))
        return true;

    // Every failure ends here, so no temporary file is left behind and the target has not been
    // given partial content.
    temporary.deleteFile();
    return false;
}

bool writePresetDocument (const juce::XmlElement& root, const juce::File& target)
{
    // The text is complete in memory before the disk is touched, which gives replaceFileWithBytes
    // an exact byte count to check against.
    juce::MemoryOutputStream text;
    root.writeTo (text, juce::XmlElement::TextFormat());
    return replaceFileWithBytes (target, text.getMemoryBlock());
}

bool isExtraStateElement (const juce::XmlElement& element)
{
    // Decided by exclusion, so the extra element may carry whatever tag its provider chose.
    return !hasTag (element, "PARAM") && !hasTag (element, "COMPARE") && !hasTag (element, "META");
}

void readPresetMeta (const juce::XmlElement& meta, PresetMeta& into)
{
    into.formatVersion = meta.getIntAttribute ("formatVersion", 1);
    into.id = metaText (meta, "id");
    into.subcategory = metaText (meta, "subcategory");
    into.description = metaText (meta, "description");
    into.synthesis = metaText (meta, "synthesis");
    into.voicing = metaText (meta, "voicing");
    into.range = metaText (meta, "range");
    into.tempo = metaText (meta, "tempo");
    into.author = metaText (meta, "author", "User");
    into.genres = metaTags (meta, "genres");
    into.character = metaTags (meta, "character");
    // Index 0 reads "macro1" and index 7 reads "macro8", the same numbering writePresetMeta uses.
    for (size_t i = 0; i < into.macroNames.size(); ++i)
        into.macroNames[i] = metaText (meta, ("macro" + juce::String ((int)i + 1)).toRawUTF8());
}

void writePresetMeta (juce::XmlElement& root, const PresetEntry& entry)
{
    auto* meta = root.createNewChildElement ("META");
    const auto& m = entry.meta;
    meta->setAttribute ("formatVersion", m.formatVersion);
    // readPresetMeta does not read this one back; whoever loads the file sets the category.
    meta->setAttribute ("category", entry.category);

    // These names must match the ones readPresetMeta asks for, or a field is lost on the next
    // load.
    const std::pair<const char*, const juce::String*> texts[] = {
        { "id", &m.id },
        { "subcategory", &m.subcategory },
        { "description", &m.description },
        { "synthesis", &m.synthesis },
        { "voicing", &m.voicing },
        { "range", &m.range },
        { "tempo", &m.tempo },
        { "author", &m.author },
    };
    // Empty texts are left out; on reading, an absent attribute takes its default, which is "User"
    // for the author and empty for the rest.
    for (const auto& [name, text] : texts)
        if (text->isNotEmpty())
            meta->setAttribute (name, *text);

    // Since ";" separates the tags, a tag holding one comes back as two.
    meta->setAttribute ("genres", m.genres.joinIntoString (";"));
    meta->setAttribute ("character", m.character.joinIntoString (";"));

    for (size_t i = 0; i < m.macroNames.size(); ++i)
        if (m.macroNames[i].isNotEmpty())
            meta->setAttribute ("macro" + juce::String ((int)i + 1), m.macroNames[i]);
}

bool readPresetBytes (const juce::MemoryBlock& bytes, const juce::File& file, PresetEntry& entry)
{
    auto size = bytes.getSize();
    auto* data = static_cast<const char*> (bytes.getData());
    // Skips a UTF-8 byte order mark, which some editors put in front of the text, so that parsing
    // starts at the XML itself.
    if (size >= 3 && (unsigned char)data[0] == 0xef && (unsigned char)data[1] == 0xbb && (unsigned char)data[2] == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    // Both refusals happen before the first assignment below, which is what keeps the entry
    // untouched on failure.
    const auto root = parseBoundedXml (juce::String::fromUTF8 (data, (int)size));
    if (root == nullptr || !hasTag (*root, "SYNTH"))
        return false;

    entry.name =
        (root->hasAttribute ("preset") ? root->getStringAttribute ("preset") : file.getFileNameWithoutExtension())
            .substring (0, maxPresetNameLength);
    entry.isFactory = false;
    entry.file = file;
    // readParamValues only appends and a document may lack "META" or an extra element, so a reused
    // entry would otherwise keep parts of its previous sound.
    entry.values.clear();
    entry.extra.reset();
    entry.meta = PresetMeta();

    for (auto* child : root->getChildIterator())
    {
        if (hasTag (*child, "META"))
            readPresetMeta (*child, entry.meta);
        else if (isExtraStateElement (*child))
            entry.extra = std::make_shared<const juce::XmlElement> (*child);
    }

    readParamValues (*root, entry.values);
    return true;
}

bool readPresetFile (const juce::File& file, PresetEntry& entry)
{
    const auto bytes = readRegularFile (file, maxPresetFileBytes);
    return bytes.has_value() && readPresetBytes (*bytes, file, entry);
}

bool exportPresetEntry (const PresetEntry& entry, const juce::File& target)
{
    juce::XmlElement root ("SYNTH");
    root.setAttribute ("version", "1");
    root.setAttribute ("preset", entry.name);

    for (const auto& value : entry.values)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", value.id);
        param->setAttribute ("value", (double)value.value);
    }

    // The root deletes its children, so it gets its own copy and the shared element stays with the
    // entry.
    if (entry.extra != nullptr)
        root.addChildElement (new juce::XmlElement (*entry.extra));

    writePresetMeta (root, entry);

    // A folder that cannot be made shows as the failed write that follows.
    target.getParentDirectory().createDirectory();
    return writePresetDocument (root, target);
}

void readParamValues (const juce::XmlElement& parent, std::vector<ParamValue>& into)
{
    for (auto* child : parent.getChildIterator())
    {
        if (!hasTag (*child, "PARAM"))
            continue;

        const auto id = child->getStringAttribute ("id");
        // An absent value becomes NaN and fails the finite test below; the attribute's plain
        // default of 0 would pass as a real setting.
        const auto value = child->hasAttribute ("value") ? child->getDoubleAttribute ("value")
                                                         : std::numeric_limits<double>::quiet_NaN();
        if (id.isNotEmpty() && std::isfinite (value))
            into.push_back ({ id, (float)value });
    }
}

} // namespace solvantrix
