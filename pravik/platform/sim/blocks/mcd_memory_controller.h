#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "pravik/platform/sim/blocks/register_block_space.h"

namespace pravik::sim {

class GpuRegisterModel;

// The memory controller of the GPUs with four MCDs, as their models add it: the MCDs selected
// by whichever of the select registers was written last (0xF: writes reach every MCD, reads see
// MCD 0), runs of per-MCD registers and the IO-debug words behind the index/data pair banked by
// that selection, a performance-monitor control whose writes restart the selected MCD's counts,
// and video memory behind the pair 0/1 with the upper index, aliasing above its size.
//
// Parameter "mc": "vram_mb" (the video memory's size, 256), "mcd_registers" and
// "training_words" ({index: value for every MCD, or [four values]}).
class McdMemoryController {
public:
    struct RegisterRun {
        std::uint32_t first;  // dword index
        std::uint32_t count;
    };
    struct Layout {
        std::vector<LatestSelect::Encoding> selects;
        std::vector<RegisterRun> mcdRegisters;
        std::uint32_t perfControl;  // dword indices
        std::vector<std::uint32_t> perfCounts;
        std::uint32_t ioDebugWords;
        IndexDataPair::Layout ioDebugPair;
        std::uint32_t frameBufferUpperIndex;
    };
    static constexpr std::uint32_t kMcdCount = 4;

    McdMemoryController(GpuRegisterModel& model, const Layout& layout);

    // The selection in force, in the form the banked blocks take.
    std::function<std::uint32_t()> Selection();
    std::uint32_t PeekMcdRegister(std::uint32_t mcd, std::uint32_t index);
    void PokeMcdRegister(std::uint32_t mcd, std::uint32_t index, std::uint32_t value);
    std::uint32_t PeekIoDebugWord(std::uint32_t mcd, std::uint32_t word);
    void PokeIoDebugWord(std::uint32_t mcd, std::uint32_t word, std::uint32_t value);
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }

private:
    void Seed(const nlohmann::json& values, const std::string& where, bool ioDebugWords);
    BankedRegisters& BankOf(std::uint32_t index);

    std::uint32_t m_ioDebugWords;
    LatestSelect* m_select = nullptr;
    std::vector<BankedRegisters*> m_mcdRegisters;
    std::unique_ptr<BankedRegisters> m_ioDebug;
    std::unique_ptr<RegisterBlockSpace> m_ioDebugSpace;
    FrameBufferWindow* m_videoMemory = nullptr;
};

}  // namespace pravik::sim
