#pragma once

// Lo-fi snapshots: the values of every "lofi." parameter in one "LOFI" element ("version" 1, an optional
// "name", one "PARAM" with "id" and "value" per parameter, each value in the parameter's own unit). The same
// element is the "LOFI" child of the plug-in state, the global file "GlobalLoFi.xml", a user ".lofisnap" file
// and each of the ten factory snapshots. Recalling one sets every "lofi." parameter it lacks to its default
// and touches only parameters whose value changes. Never touches "syn." or "main." parameters.
//
// All functions run on the caller's thread (message thread, or the host's state calls), never on the audio
// thread. Files are written to a temporary sibling that then replaces the target, so a failed write leaves
// the previous file intact; files over 4 MiB are not read.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace solvantrix
{

/** A new "LOFI" element with "version" 1 and one "PARAM" per "lofi." parameter, in parameter order. */
std::unique_ptr<juce::XmlElement> captureLoFiSnapshot (const juce::AudioProcessor& processor);

/** Sets every "lofi." parameter from the element: absent or unreadable values give the default, values out of
    range are clamped, unknown IDs are ignored. Answers false, with nothing changed, when the tag is not "LOFI"
    (compared ignoring case). Changes go through the host-notifying setter; no undo transaction of its own. */
bool applyLoFiSnapshot (juce::AudioProcessor& processor, const juce::XmlElement& element);

/** Creates the parent folder, captures and writes the document (no "name"); answers whether it was written. */
bool saveLoFiSnapshotFile (const juce::AudioProcessor& processor, const juce::File& file);

/** Reads a snapshot document and applies its root element. False, with nothing changed, when the file is
    missing, larger than 4 MiB, unreadable, not XML, or its root is not "LOFI". */
bool loadLoFiSnapshotFile (juce::AudioProcessor& processor, const juce::File& file);

/** The name as a user snapshot file takes it: trimmed, the characters "#@,;:<>*^|?\/ and the double quote
    removed, at most 64 characters. Empty when nothing usable is left. */
juce::String cleanLoFiSnapshotName (const juce::String& name);

/** Writes "<clean name>.lofisnap" into the folder (created when missing), with "name" set, replacing a file of
    that name. False, writing nothing, when the cleaned name is empty; false when the folder or file cannot be
    written. */
bool saveUserLoFiSnapshot (const juce::AudioProcessor& processor, const juce::File& folder, const juce::String& name);

/** Every file directly in the folder whose name ends in ".lofisnap", sorted by full path ignoring case;
    empty for a missing folder. */
juce::Array<juce::File> listUserLoFiSnapshots (const juce::File& folder);

/** As loadLoFiSnapshotFile. */
bool loadUserLoFiSnapshot (juce::AudioProcessor& processor, const juce::File& file);

/** The ten factory snapshot names in table order. */
juce::StringArray factoryLoFiSnapshotNames();

/** The element of a factory snapshot, or nothing outside 0..9. */
std::unique_ptr<juce::XmlElement> factoryLoFiSnapshotXml (int index);

/** False outside 0..9, else applyLoFiSnapshot of the factory element. */
bool applyFactoryLoFiSnapshot (juce::AudioProcessor& processor, int index);

} // namespace solvantrix
