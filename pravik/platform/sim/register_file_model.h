#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

// The default model: plain storage that reads back what was written. Pages are allocated on
// first write, so large ranges cost nothing. Parameters: "fill" (the byte unwritten storage
// reads as, 0 by default), "bytes" ({offset: hexadecimal bytes}) and "dwords" ({offset: value}).
class RegisterFileModel : public Model {
public:
    explicit RegisterFileModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;
    void ReadBytes(std::uint64_t offset, std::span<std::uint8_t> out) override;
    void WriteBytes(std::uint64_t offset, std::span<const std::uint8_t> in) override;

private:
    static constexpr std::uint64_t kPageSize = 4096;
    using Page = std::array<std::uint8_t, kPageSize>;

    // The page of that number, or null when nothing was written there.
    Page* PageAt(std::uint64_t number) const;
    Page& WritablePage(std::uint64_t offset);

    std::uint8_t m_fill = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Page>> m_pages;
    // The page looked up last, null when nothing was written there: polls and runs of registers
    // stay on one page.
    mutable std::uint64_t m_lastNumber = 0;
    mutable Page* m_lastPage = nullptr;
    mutable bool m_lastKnown = false;
};

}  // namespace pravik::sim
