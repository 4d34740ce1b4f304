#pragma once

#include <cstdint>

namespace pravik {

class CPCIDevice;

// One capability block in a function's configuration space. Construction searches the
// capability list and throws std::range_error when the block cannot be found.
class CPCICaps {
public:
    CPCICaps(CPCIDevice* device, std::uint16_t capabilityId, std::uint16_t sizeInDwords,
             bool skipSearch = false);
    virtual ~CPCICaps() = default;

    CPCICaps(const CPCICaps&) = delete;
    CPCICaps& operator=(const CPCICaps&) = delete;

    std::uint32_t ReadRegister(std::uint16_t offset);
    void WriteRegister(std::uint16_t offset, std::uint32_t value);

    std::uint16_t GetOffset() const { return m_Offset; }
    bool IsFound() const { return m_bFound; }
    std::uint16_t GetSizeInDwords() const { return m_SizeInDwords; }

private:
    void Search();

    CPCIDevice* m_pDevice;
    std::uint16_t m_Offset = 0;
    std::uint16_t m_CapabilityId;
    bool m_bFound = false;
    std::uint16_t m_SizeInDwords;
};

}  // namespace pravik
