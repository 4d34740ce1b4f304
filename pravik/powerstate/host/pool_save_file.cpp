#include "pravik/powerstate/host/pool_save_file.h"

#include <bit>
#include <random>

namespace pravik::powerstate {

namespace {

std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) {
        value = value << 8 | bytes[i - 1];
    }
    return value;
}

// Reads the file's pieces in order; a piece past the end makes it fail.
class PieceReader {
public:
    PieceReader(std::span<const std::uint8_t> file, PoolSaveLayout* layout)
        : m_file(file), m_layout(layout)
    {
    }

    std::span<const std::uint8_t> Piece(std::size_t size)
    {
        const std::span<const std::uint8_t> piece = m_file.subspan(m_position, size);
        m_position += size;
        m_layout->pieces.push_back(piece);
        return piece;
    }
    std::uint64_t Number(std::size_t size) { return LittleEndian(Piece(size)); }
    std::uint32_t Word() { return static_cast<std::uint32_t>(Number(kPoolWordBytes)); }
    std::uint32_t TrailingWord() const
    {
        return static_cast<std::uint32_t>(LittleEndian(m_file.subspan(m_position, kPoolWordBytes)));
    }
    std::size_t Left() const { return m_file.size() - m_position; }

private:
    std::span<const std::uint8_t> m_file;
    std::size_t m_position = 0;
    PoolSaveLayout* m_layout;
};

// SipHash-2-4 over the bytes.
class SipHash {
public:
    explicit SipHash(const std::array<std::uint64_t, 2>& key)
        : m_v{key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull,
              key[0] ^ 0x6c7967656e657261ull, key[1] ^ 0x7465646279746573ull}
    {
    }

    std::uint64_t Of(std::span<const std::uint8_t> bytes)
    {
        const std::size_t whole = bytes.size() / 8 * 8;
        for (std::size_t i = 0; i < whole; i += 8) {
            Absorb(LittleEndian(bytes.subspan(i, 8)));
        }
        Absorb(LittleEndian(bytes.subspan(whole)) | static_cast<std::uint64_t>(bytes.size()) << 56);
        m_v[2] ^= 0xFF;
        for (int round = 0; round < 4; ++round) {
            Round();
        }
        return m_v[0] ^ m_v[1] ^ m_v[2] ^ m_v[3];
    }

private:
    void Absorb(std::uint64_t word)
    {
        m_v[3] ^= word;
        Round();
        Round();
        m_v[0] ^= word;
    }
    void Round()
    {
        m_v[0] += m_v[1];
        m_v[1] = std::rotl(m_v[1], 13) ^ m_v[0];
        m_v[0] = std::rotl(m_v[0], 32);
        m_v[2] += m_v[3];
        m_v[3] = std::rotl(m_v[3], 16) ^ m_v[2];
        m_v[0] += m_v[3];
        m_v[3] = std::rotl(m_v[3], 21) ^ m_v[0];
        m_v[2] += m_v[1];
        m_v[1] = std::rotl(m_v[1], 17) ^ m_v[2];
        m_v[2] = std::rotl(m_v[2], 32);
    }

    std::array<std::uint64_t, 4> m_v;
};

}  // namespace

std::uint32_t AddPieceToChecksum(std::uint32_t checksum, std::span<const std::uint8_t> piece)
{
    const std::size_t whole = piece.size() / kPoolWordBytes * kPoolWordBytes;
    for (std::size_t i = 0; i < whole; i += kPoolWordBytes) {
        checksum += static_cast<std::uint32_t>(LittleEndian(piece.subspan(i, kPoolWordBytes)));
    }
    for (std::size_t i = whole; i < piece.size(); ++i) {
        checksum += static_cast<std::uint32_t>(
            static_cast<std::int32_t>(static_cast<std::int8_t>(piece[i])));
    }
    return checksum;
}

bool ReadPoolSaveLayout(std::span<const std::uint8_t> file, std::uint32_t capacity,
                        PoolSaveLayout* layout, std::string* refusal)
{
    *layout = PoolSaveLayout{};
    PieceReader reader(file, layout);
    if (file.size() < kPoolFileFixedBytes) {
        *refusal = "the file is shorter than its fixed fields";
        return false;
    }
    layout->bufferAddress = reader.Number(kPoolAddressBytes);
    layout->bufferSize = reader.Word();
    if (layout->bufferSize > capacity) {
        *refusal = "buffer size " + std::to_string(layout->bufferSize) + " is larger than the " +
                   std::to_string(capacity) + "-byte buffer";
        return false;
    }
    if (reader.Left() < std::size_t{layout->bufferSize} + 2 * kPoolWordBytes) {
        *refusal = "the file is shorter than its buffer size says";
        return false;
    }
    layout->buffer = reader.Piece(layout->bufferSize);
    const std::uint64_t count = reader.Word();
    if (reader.Left() != count * kPoolRecordBytes + kPoolWordBytes) {
        *refusal = "the file's length does not match its " + std::to_string(count) + " records";
        return false;
    }
    layout->records.resize(static_cast<std::size_t>(count));
    for (PoolRecord& record : layout->records) {
        record.start = reader.Number(kPoolAddressBytes);
        record.size = reader.Word();
    }
    layout->storedChecksum = reader.TrailingWord();
    return true;
}

bool RecordsAreBlocksOf(const std::vector<PoolRecord>& records, std::uint64_t bufferAddress,
                        std::uint32_t bufferSize, std::string* refusal)
{
    std::uint64_t next = bufferAddress;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PoolRecord& record = records[i];
        if (record.start < next || record.start - bufferAddress > bufferSize ||
            record.size > bufferSize - (record.start - bufferAddress)) {
            *refusal = "record " + std::to_string(i) + " is no block of the buffer";
            return false;
        }
        next = record.start + record.size;
    }
    return true;
}

SaveFileDigest::SaveFileDigest()
{
    std::random_device source;
    for (std::uint64_t& word : m_key) {
        word = static_cast<std::uint64_t>(source()) << 32 | source();
    }
}

std::uint64_t SaveFileDigest::Of(std::span<const std::uint8_t> bytes) const
{
    return SipHash(m_key).Of(bytes);
}

}  // namespace pravik::powerstate
