#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// A fuse block read one word at a time (a chip's die id): a write of the control register with
// the start bit set reads the fuse word its select bits name into the data register and raises
// the done bit of the status register; a write without the start bit drops the done bit. The
// control register and the status register's other bits are plain registers; the data
// register is read-only.
//
// Fault knob: never (the done bit never rises).
class FuseReadPort : public RegisterBlock {
public:
    struct Select {
        std::uint32_t bit;   // of the control register
        std::uint32_t word;  // fuse word it names
    };

    struct Layout {
        std::uint32_t control;  // byte offsets
        std::uint32_t startBit;
        std::uint32_t status;
        std::uint32_t doneBit;
        std::uint32_t data;
        std::vector<Select> selects;
    };

    FuseReadPort(RegisterStore& store, Layout layout, std::vector<std::uint32_t> words);

    void SetNever(bool never) { m_never = never; }

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterStore& m_store;
    Layout m_layout;
    std::vector<std::uint32_t> m_words;
    bool m_never = false;
    bool m_done = false;
    std::uint32_t m_data = 0;
};

}  // namespace pravik::sim
