/*
 * Turns WAV bytes into mono float samples. ReadWav bounds the file size, loads the bytes and hands
 * them to ParseWav, which walks the chunks to find the format and the data, checks that the pair
 * can be read, and only then writes to the output. Failures go through Fail, which puts the file's
 * name before the reason and returns false.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/ClipSynth.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace nw::audio {

namespace {

// Five minutes of 8-channel float samples at 96 kHz; a bigger file is not read into memory.
constexpr uintmax_t kMaxWavBytes = 256u << 20;

uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool Fail(std::string* error, const std::string& name, const std::string& what) {
    if (error) *error = name + ": " + what;
    return false;
}

}  // namespace

bool ParseWav(const std::vector<unsigned char>& b, const std::string& name, Pcm& out, std::string* error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(error, name, "not a WAV file (no RIFF/WAVE header)");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b.data() + at + 4);
        const size_t body = at + 8;
        // Compared by subtraction: the loop condition keeps body within the buffer, so this cannot
        // wrap, while body + size could where size_t has 32 bits.
        if (size > b.size() - body) return Fail(error, name, "a chunk runs past the end of the file");
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, name, "the format chunk is too short");
            format = U16(b.data() + body);
            channels = U16(b.data() + body + 2);
            rate = U32(b.data() + body + 4);
            bits = U16(b.data() + body + 14);
            // The extensible form holds the real format code in the first two bytes of a GUID at
            // offset 24, hence at least 26 bytes.
            if (format == 0xFFFE && size >= 26) format = U16(b.data() + body + 24);  // extensible
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length and size leaves the pad byte out: a 5-byte chunk at
        // 12 has its body at 20, and the next header is at 26.
        at = body + size + (size & 1);
    }
    if (!channels || !rate || rate > 384000) return Fail(error, name, "no usable format chunk");
    if (!data) return Fail(error, name, "no data chunk");
    const bool pcm = format == 1 && (bits == 8 || bits == 16);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) return Fail(error, name, "only 8/16-bit PCM and 32-bit float samples are read");
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // Drops an incomplete last frame: 16-bit stereo has 4-byte frames, so 10 bytes give 2. The
    // checks above keep both divisors here above zero.
    const size_t frames = dataSize / frameBytes;
    if (frames / rate > static_cast<size_t>(kMaxClipSeconds))
        return Fail(error, name, fmt::format("the sound lasts longer than {} seconds", kMaxClipSeconds));
    out.sampleRate = static_cast<int>(rate);
    out.samples.assign(frames, 0.0f);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            const unsigned char* p = data + f * frameBytes + c * (bits / 8);
            float v;
            // 8-bit samples are unsigned with silence at 128, so byte 0 gives -1 and 255 about
            // 0.992; 16-bit ones are signed.
            if (bits == 8) v = (static_cast<int>(p[0]) - 128) / 128.0f;
            else if (bits == 16) v = static_cast<int16_t>(U16(p)) / 32768.0f;
            else {
                uint32_t raw = U32(p);
                std::memcpy(&v, &raw, 4);
                // NaN is unequal to itself. Left in, it would spoil the sum of the whole frame.
                if (!(v == v)) v = 0;
            }
            sum += v;
        }
        out.samples[f] = sum / channels;  // positional sound is mono
    }
    return true;
}

bool ReadWav(const std::filesystem::path& file, Pcm& out, std::string* error) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (!ec && bytes > kMaxWavBytes)
        return Fail(error, file.string(), fmt::format("the file is larger than {} MiB", kMaxWavBytes >> 20));
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, file.string(), "cannot be read");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseWav(data, file.string(), out, error);
}

}  // namespace nw::audio
