#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A GPU's DMA copy engine in video memory: source, destination, command and status registers
// (byte offsets), and on engines with 40-bit addresses a register of each address's bits 39:32.
// A command with the start bit (31) copies its byte count (bits 20:0 or the engine's wider
// mask, whole dwords) from the source to the destination address at once, so the status (read
// 0) is idle whenever it is read; an engine whose busy bit lives elsewhere has no status here.
// The addresses are the memory controller's: the GPU's model maps each to a byte of video
// memory, or to none outside the frame buffer (reads give 0, writes are lost). The other
// registers read back what was written. Command flags may keep either address fixed and read
// the source from a register (a fill pattern).
class CopyEngine : public RegisterBlock {
public:
    static constexpr std::uint32_t kStartBit = 0x80000000;
    static constexpr std::uint32_t kByteCountMask = 0x001FFFFF;

    struct Layout {
        std::uint32_t source;
        std::uint32_t destination;
        std::uint32_t command;
        std::optional<std::uint32_t> status;
        std::optional<std::uint32_t> sourceHigh = std::nullopt;
        std::optional<std::uint32_t> destinationHigh = std::nullopt;
        std::uint32_t byteCountMask = kByteCountMask;
        // Command bits that keep the source or the destination at its first dword (0: none).
        std::uint32_t fixedSource = 0;
        std::uint32_t fixedDestination = 0;
        // The command bit whose source address is a register's byte offset (0: none).
        std::uint32_t registerSource = 0;
    };
    using AddressMap = std::function<std::optional<std::uint64_t>(std::uint64_t address)>;

    CopyEngine(RegisterStore& store, const Layout& layout, FrameBufferWindow& memory,
               AddressMap map);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    // Knob: commands are taken but move no data (for register sequences over whole memories).
    void SetMovesData(bool moves) { m_movesData = moves; }

    // The number of copies done, for tests.
    std::uint32_t Copies() const { return m_copies; }

private:
    std::uint64_t Address(std::uint32_t low, const std::optional<std::uint32_t>& high);
    void Copy(std::uint64_t source, std::uint64_t destination, std::uint32_t command);
    std::uint32_t SourceDword(std::uint64_t address, bool registerSource);

    RegisterStore& m_store;
    Layout m_layout;
    FrameBufferWindow& m_memory;
    AddressMap m_map;
    std::uint32_t m_copies = 0;
    bool m_movesData = true;
};

}  // namespace pravik::sim
