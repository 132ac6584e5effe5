#pragma once

// Preset files: one sound as a small XML document, a "SYNTH" root with "PARAM" values, an optional
// extra-state element and a "META" block as the last child. Readers fail closed: only regular files of
// at most maxPresetFileBytes are opened, and text that nests deeper than a preset can is refused.
// Writers replace the target through a temporary sibling, so a failed write keeps the old file.

#include "presets/PresetEntry.h"

#include <optional>

namespace solvantrix
{

inline const juce::String presetExtension{ ".svpreset" };

// A preset's name is at most this long, wherever it comes from (a file, a state, a save).
constexpr int maxPresetNameLength = 64;

/** The name a save stores for what the user typed: trimmed and cut to maxPresetNameLength; empty
    when nothing is left. */
inline juce::String presetNameToSave (const juce::String& typed)
{
    return typed.trim().substring (0, maxPresetNameLength);
}

/** The file name a preset of that name is saved under in its folder. */
inline juce::String presetFileNameFor (const juce::String& presetName)
{
    return juce::File::createLegalFileName (presetName) + presetExtension;
}

// Larger files are no presets: they are neither read nor imported.
constexpr juce::int64 maxPresetFileBytes = 4 * 1024 * 1024;

/** Fills the entry from the file; false (entry untouched) for anything but an XML document whose root
    is "SYNTH". The category is left to the caller. */
bool readPresetFile (const juce::File& file, PresetEntry& entry);

/** The same from bytes already read; the file only names the entry and becomes entry.file. */
bool readPresetBytes (const juce::MemoryBlock& bytes, const juce::File& file, PresetEntry& entry);

/** Every field from the "META" attributes, each absent one to its default; texts cut to 400 characters. */
void readPresetMeta (const juce::XmlElement& meta, PresetMeta& into);

/** Appends "META" built from the entry's meta and category. */
void writePresetMeta (juce::XmlElement& root, const PresetEntry& entry);

/** True for a child of the root that is none of "PARAM", "COMPARE" and "META" (any case). */
bool isExtraStateElement (const juce::XmlElement& element);

// Appends the "PARAM" children with an ID and a finite value, in document order.
void readParamValues (const juce::XmlElement& parent, std::vector<ParamValue>& into);

/** Writes the entry as a preset file: its own values, a copy of its extra element, its META. */
bool exportPresetEntry (const PresetEntry& entry, const juce::File& target);

/** Writes the document in the file's text form through a temporary sibling; true when every byte
    reached the target. */
bool writePresetDocument (const juce::XmlElement& root, const juce::File& target);

/** Writes the bytes through a temporary sibling that then replaces the target. */
bool replaceFileWithBytes (const juce::File& target, const juce::MemoryBlock& bytes);

/** The whole file when it is a regular file of at most maxBytes bytes; nothing for a folder, a FIFO,
    a device, a missing or unreadable file, or a larger one. */
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes);

/** True when the path names a regular file (after following links), never opening it. */
bool isRegularFile (const juce::File& file);

} // namespace solvantrix
