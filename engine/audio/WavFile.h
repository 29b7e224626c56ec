#pragma once
// Reads a WAV file (PCM 8/16-bit or 32-bit float, any channel count) into mono float samples.
#include <filesystem>
#include <string>
#include <vector>

namespace nw::audio {

struct Pcm {
    std::vector<float> samples;  // mono, -1..1
    int sampleRate = 0;
};

// False with `error` set (what is wrong, where) for a file that is missing or not such a WAV.
bool ReadWav(const std::filesystem::path& file, Pcm& out, std::string* error);
// The same from bytes in memory; `name` goes into the error.
bool ParseWav(const std::vector<unsigned char>& bytes, const std::string& name, Pcm& out, std::string* error);

}  // namespace nw::audio
