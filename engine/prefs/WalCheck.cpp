/*
 * Counts the commits that replaying a write-ahead log would lose. The header is checked first,
 * then the frames are walked with one running checksum until it disagrees; from there on, commit
 * frames are only counted. Nothing is written, and a log that cannot be read or recognised counts
 * as zero.
 */
#include "engine/prefs/WalCheck.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace nw {

namespace {

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t LittleEndian(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// The log's running checksum over whole 8-byte steps, in the byte order its magic names.
void Checksum(const unsigned char* data, size_t size, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t a = bigEndian ? BigEndian(data + i) : LittleEndian(data + i);
        const uint32_t b = bigEndian ? BigEndian(data + i + 4) : LittleEndian(data + i + 4);
        // The sums wrap modulo 2^32 and carry over from call to call, so blocks must be fed in
        // file order.
        s0 += a + s1;
        s1 += b + s0;
    }
}

}  // namespace

int DroppedWalCommits(const std::filesystem::path& walFile) {
    std::ifstream in(walFile, std::ios::binary);
    if (!in) return 0;
    const std::vector<unsigned char> wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() < kHeader) return 0;
    const uint32_t magic = BigEndian(wal.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return 0;
    const bool bigEndian = (magic & 1) != 0;
    const uint32_t pageSize = BigEndian(wal.data() + 8);
    // A power of two has no bit in common with itself minus one: 4096 & 4095 is 0, 4100 & 4099 is
    // not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return 0;
    const uint32_t salt1 = BigEndian(wal.data() + 16), salt2 = BigEndian(wal.data() + 20);
    uint32_t s0 = 0, s1 = 0;
    Checksum(wal.data(), 24, bigEndian, s0, s1);
    // A log whose header is itself damaged is ignored whole by SQLite; nothing in it is trusted.
    if (s0 != BigEndian(wal.data() + 24) || s1 != BigEndian(wal.data() + 28)) return 0;

    bool damaged = false;
    int dropped = 0;
    // An incomplete frame at the end is not looked at. With 4096-byte pages each step is 4120
    // bytes.
    for (size_t at = kHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
        const unsigned char* frame = wal.data() + at;
        // Frames of an earlier generation (other salts) are the log's normal leftovers.
        if (BigEndian(frame + 8) != salt1 || BigEndian(frame + 12) != salt2) {
            if (!damaged) break;
            continue;
        }
        // This header word is nonzero only in the frame that ends a transaction.
        const bool commit = BigEndian(frame + 4) != 0;
        if (damaged) {
            dropped += commit ? 1 : 0;
            continue;
        }
        // The frame's salts and stored sums are left out of the checksum. As each frame builds on
        // the one before, frames after a damaged one can no longer be verified and are judged by
        // their salts alone.
        Checksum(frame, 8, bigEndian, s0, s1);
        Checksum(frame + kFrameHeader, pageSize, bigEndian, s0, s1);
        if (s0 != BigEndian(frame + 16) || s1 != BigEndian(frame + 20)) {
            damaged = true;
            dropped += commit ? 1 : 0;
        }
    }
    return dropped;
}

}  // namespace nw
