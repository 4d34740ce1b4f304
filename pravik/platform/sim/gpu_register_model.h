#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/block_table.h"
#include "pravik/platform/sim/blocks/gpio_pads.h"
#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/i2c/display_i2c_lines.h"
#include "pravik/platform/sim/model.h"
#include "pravik/platform/sim/model_params.h"
#include "pravik/platform/sim/register_file_model.h"
#include "pravik/platform/sim/register_space.h"
#include "pravik/platform/sim/trace.h"

namespace pravik::sim {

// A GPU's registers behind its register BAR ("gpu_registers"). The register space is 4 GB
// of byte offsets; the BAR shows its start directly, and the index/data pair at bytes 0
// (index) and 4 (data) of the BAR reaches all of it. The GPU's display I2C lines hang here.
// Every register access leaves a trace line that names its path: "direct" through the BAR,
// "mm_pair" through the BAR's pair, or the path of another pair ("io_pair").
//
// A simulated GPU is a set of register blocks: a dword access on any path goes to the block
// that serves its offset, found in a table of the blocks' claims built once (an overlay's claims
// over the others'), and the registers no block serves read back what was written. A block that
// answers beyond its claims is asked before the table when it is an overlay, after it otherwise. A
// family's model is its constructor, which adds its blocks; they take their parameters from
// Params(). When it starts, the model refuses a parameter nothing took, two blocks that claim one
// offset, unless just one of them is an overlay (a block added later, by a test, is refused the
// same way), and a "dwords" value at an offset claimed by a block that is not given the plain
// registers (RegisterStore), which would hide the value.
//
// Parameters: "dwords" ({offset: value}, offsets anywhere in the register space),
// "memory_decode" (false: the BAR reads all ones and drops writes), "i2c" (the lines,
// DisplayI2CLines) and "gpio" (general-purpose pads with a serial flash and an I2C bus on them,
// MACHINE_FORMAT.md).
class GpuRegisterModel : public Model, public RegisterSpace, public RegisterStore {
public:
    static constexpr std::uint32_t kIndexOffset = 0;
    static constexpr std::uint32_t kDataOffset = 4;

    explicit GpuRegisterModel(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) final;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) final;

    std::uint32_t ReadRegister(std::uint32_t offset, const char* path) final;
    void WriteRegister(std::uint32_t offset, std::uint32_t value, const char* path) final;

    template <typename Block, typename... Arguments>
    Block& AddBlock(Arguments&&... arguments)
    {
        return Add<Block>(false, std::forward<Arguments>(arguments)...);
    }
    // A block whose claims lie over the others', which may serve their offsets.
    template <typename Block, typename... Arguments>
    Block& AddOverlay(Arguments&&... arguments)
    {
        return Add<Block>(true, std::forward<Arguments>(arguments)...);
    }

    // The parameters, while the model is built.
    ModelParams& Params() { return m_params.value(); }
    // The value a plain register starts with, unless the machine file's "dwords" give it one;
    // before the model starts.
    void Preset(std::uint32_t offset, std::uint32_t value);
    void Start() override;

    // The plain registers, without a trace line and without the blocks: for tests, and for
    // blocks that keep registers there.
    std::uint32_t Peek(std::uint32_t offset) final;
    void Poke(std::uint32_t offset, std::uint32_t value) final;
    // The same by dword index.
    std::uint32_t PeekIndex(std::uint32_t index) { return Peek(index * 4); }
    void PokeIndex(std::uint32_t index, std::uint32_t value) { Poke(index * 4, value); }

    void SetMemoryDecode(bool on) { m_memoryDecode = on; }
    DisplayI2CLines& I2C() { return *m_lines; }
    // The general-purpose pads, or null without them.
    GpioPads* Gpio() { return m_gpio; }

private:
    using Blocks = BlockTable::Blocks;

    template <typename Block, typename... Arguments>
    Block& Add(bool overlay, Arguments&&... arguments)
    {
        // A block given the plain registers may show what they hold (it only watches them).
        constexpr bool seesPlainRegisters =
            (std::is_convertible_v<std::remove_cvref_t<Arguments>*, RegisterStore*> || ...);
        auto block = std::make_unique<Block>(std::forward<Arguments>(arguments)...);
        Block& added = *block;
        if (!seesPlainRegisters && !m_started) {
            m_hidingBlocks.push_back(&added);
        }
        Adopt(std::move(block), overlay ? m_overlays : m_blocks);
        return added;
    }
    void Adopt(std::unique_ptr<RegisterBlock> block, Blocks& kind);
    // Throws MachineError when the block claims an offset one of the first count of kind claims.
    void RefuseSharedOffsets(const Blocks& kind, std::size_t count,
                             const RegisterBlock& block) const;
    void AddGpioPads(Machine& machine, const nlohmann::json& description, const std::string& where);
    RegisterBlock* BlockFor(std::uint32_t offset);
    // The first of the blocks that answer beyond their claims that serves the offset there; their
    // own claims are in the table.
    static RegisterBlock* FirstServing(const std::vector<RegisterBlock*>& blocks,
                                       std::uint32_t offset);
    void BuildTable();
    static std::vector<RegisterBlock*> AnsweringUnclaimed(const Blocks& kind);
    void RefuseHiddenDwords();
    // The block that claims the offset without access to the plain registers, or shows its own
    // bits in place of some the value sets; null when none does.
    const RegisterBlock* HiderOf(std::uint32_t offset, std::uint32_t value) const;
    // A trace line of the access, built only while the trace is on.
    void Note(const char* access, const char* path, std::uint32_t offset, std::uint32_t value)
    {
        if (m_trace.Enabled()) {
            NoteLine(access, path, offset, value);
        }
    }
    void NoteLine(const char* access, const char* path, std::uint32_t offset, std::uint32_t value);

    std::string m_name;
    Trace& m_trace;
    std::unique_ptr<RegisterFileModel> m_registers;
    std::unique_ptr<DisplayI2CLines> m_lines;
    Blocks m_blocks;
    bool m_memoryDecode = true;
    GpioPads* m_gpio = nullptr;
    Blocks m_overlays;
    // The overlays and blocks that answer beyond their claims, and the table of every claim;
    // built at the first access after a block was added.
    std::vector<RegisterBlock*> m_wideOverlays;
    std::vector<RegisterBlock*> m_wideBlocks;
    BlockTable m_table;
    bool m_tableBuilt = false;
    std::optional<ModelParams> m_params;
    // The offsets of the machine file's "dwords" and their fields, until the model starts.
    std::map<std::uint64_t, std::string> m_givenDwords;
    // The blocks not given the plain registers, which hide what those hold at their offsets.
    std::vector<const RegisterBlock*> m_hidingBlocks;
    bool m_started = false;
};

// The GPU register model of the BAR that holds the address, or null.
GpuRegisterModel* FindGpuRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
