#pragma once

// The golden renders: fixed MIDI played through a fresh processor for a set of patches, each at
// every quality level, and the effects rack and the lo-fi lab with everything switched on. The
// golden test compares each render with its recorded file; the record_goldens tool (tools/) writes
// the files. Both use this code, so the recorded and the compared renders cannot drift apart.
//
// A case is rendered at host blocks of 64, 100 and 512 samples with its events at the same
// samples. Its file is "<name>.f32" (left then right, float32, rendered at 512); a host block whose
// render differs from the 512 one has a file of its own, "<name>@<block>.f32".

#include <filesystem>
#include <string>
#include <vector>

namespace solvantrix::golden
{

struct Setting
{
    const char* id;
    float value; // plain value
};

struct Case
{
    std::string name;              // file stem and test name
    std::vector<Setting> settings; // applied to a fresh processor before prepare
    int numSamples;
};

constexpr double sampleRate = 48000.0;
constexpr int hostBlocks[] = { 64, 100, 512 };
constexpr int recordedBlock = 512;

/** Every voice patch at Eco, Normal, High and Ultra (including the original default and heavy ones). */
std::vector<Case> voiceCases();

/** The rack with its nine effects on, and the lab with every stage and noise generator on. */
std::vector<Case> effectCases();

/** Left then right, numSamples each, rendered in host blocks of blockSize samples. Empty when a
    parameter id of the case does not exist. */
std::vector<float> render (const Case& c, int blockSize);

std::filesystem::path goldenDirectory();

/** The file a render at blockSize is compared with: its own when one was recorded, else the 512 one. */
std::filesystem::path goldenFileFor (const Case& c, int blockSize);
std::filesystem::path ownFileFor (const Case& c, int blockSize);

bool readFloats (const std::filesystem::path& path, std::vector<float>& out, size_t count);
bool writeFloats (const std::filesystem::path& path, const std::vector<float>& samples);

} // namespace solvantrix::golden
