#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One contiguous data block of an .MCS image: a run of consecutive data records within one
// 64 KB segment. The bytes grow as records arrive.
class CMCSRecord {
public:
    CMCSRecord(std::uint32_t upper, std::uint32_t loadOffset);

    // Bytes of data held.
    std::uint32_t GetLength() const;
    // Extended linear address of the block, already shifted left by 16.
    std::uint32_t GetUpperAddress() const { return upperAddress; }
    // 16-bit load offset of the block's first data record.
    std::uint32_t GetOffset() const { return offset; }
    // Linear address of the first byte.
    std::uint32_t GetStartAddress() const { return upperAddress + offset; }
    const std::uint8_t* GetData() const { return data.data(); }

    // Whether the user picked the block for flashing or verifying; set when created.
    bool IsSelected() const { return selected; }
    void SetSelected(bool on) { selected = on; }

    void SetOffset(std::uint32_t loadOffset) { offset = loadOffset; }
    void AppendBytes(const std::uint8_t* bytes, std::size_t count)
    {
        data.insert(data.end(), bytes, bytes + count);
    }

private:
    std::uint32_t upperAddress;
    std::uint32_t offset;
    std::vector<std::uint8_t> data;
    bool selected = true;
};
