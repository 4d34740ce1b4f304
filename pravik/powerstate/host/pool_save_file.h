#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The static memory pool's save file, little-endian: i64 buffer address, u32 buffer size S,
// S bytes of buffer, u32 record count N, N records {i64 start, u32 size}, u32 checksum; 20 + S +
// 12 N bytes. The checksum adds every piece before it: its whole u32 words, then each byte left
// over as a signed 8-bit value.
namespace pravik::powerstate {

struct PoolRecord {
    std::uint64_t start = 0;
    std::uint32_t size = 0;
};

inline constexpr std::size_t kPoolAddressBytes = 8;
inline constexpr std::size_t kPoolWordBytes = 4;
inline constexpr std::size_t kPoolRecordBytes = kPoolAddressBytes + kPoolWordBytes;
inline constexpr std::size_t kPoolFileFixedBytes = kPoolAddressBytes + 3 * kPoolWordBytes;

// The pieces of a save file, as views into its bytes, in file order.
struct PoolSaveLayout {
    std::uint64_t bufferAddress = 0;
    std::uint32_t bufferSize = 0;
    std::span<const std::uint8_t> buffer;
    std::vector<PoolRecord> records;
    std::uint32_t storedChecksum = 0;
    // Every piece the checksum covers, in file order.
    std::vector<std::span<const std::uint8_t>> pieces;
};

std::uint32_t AddPieceToChecksum(std::uint32_t checksum, std::span<const std::uint8_t> piece);

// The pieces of a file, checked against its length before anything is taken from it: a buffer
// size above capacity, or a length other than its counts give, is refused with *refusal.
bool ReadPoolSaveLayout(std::span<const std::uint8_t> file, std::uint32_t capacity,
                        PoolSaveLayout* layout, std::string* refusal);

// Whether the records are blocks of the buffer: inside it, in ascending order, not overlapping.
bool RecordsAreBlocksOf(const std::vector<PoolRecord>& records, std::uint64_t bufferAddress,
                        std::uint32_t bufferSize, std::string* refusal);

// A keyed digest of a file's bytes: without the key, nobody can make other bytes that give the
// same digest.
class SaveFileDigest {
public:
    // A fresh random key.
    SaveFileDigest();
    std::uint64_t Of(std::span<const std::uint8_t> bytes) const;

private:
    std::array<std::uint64_t, 2> m_key{};
};

}  // namespace pravik::powerstate
