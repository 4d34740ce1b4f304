#include "pravik/families/glent/glent_mc_control.h"

#include <span>

#include "pravik/device/controls/mc_frame_buffer_save_file.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_help_text.h"
#include "pravik/families/shared/mc/mc_misc_functions.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kMemoryIndex = 0;
constexpr std::uint32_t kMemoryData = 1;
constexpr std::uint32_t kMemoryUpperIndex = 6;
constexpr std::uint32_t kMemoryBit = 0x80000000;
constexpr unsigned kUpperShift = 31;
constexpr char kControlName[] = "CGlentMcControl";

// The heading and the configuration option of every family's text.
constexpr std::size_t kHeadingLines = 4;
constexpr const char* kRegisterOption =
    "  -mcreg=<off,val>  Write a value 'val' to register at offset 'off'";
constexpr const char* kCalvikHelpLines[] = {
    "  -mccolbit         Get column configuration",
    "  -mcrowbit         Get row configuration",
    "  -mcrank           Get rank configuration",
    "  -mcbank           Get bank configuration",
};

constexpr ApuMcRegisters kCalvikRegisters = {0x9D8, 0x9D7, 0x801, 0x809, 0x150A};

// Items that are one field of a register plus a constant.
enum class Source { addressing, timing, channel };
struct FieldItem {
    std::uint32_t item;
    Source source;
    unsigned shift;
    std::uint32_t mask;
    std::uint32_t plus;
};
constexpr FieldItem kFieldItems[] = {
    {6, Source::addressing, 6, 3, 8}, {7, Source::addressing, 3, 7, 10},
    {9, Source::addressing, 0, 3, 2}, {10, Source::addressing, 2, 1, 0},
    {12, Source::channel, 0, 0xF, 8}, {13, Source::channel, 4, 0xF, 8},
    {14, Source::channel, 8, 0xF, 8}, {15, Source::timing, 0, 0xF, 8},
    {16, Source::timing, 4, 0xF, 8},  {17, Source::timing, 8, 0xF, 8},
    {18, Source::timing, 12, 0xF, 8}, {19, Source::timing, 16, 0xF, 8},
};

// The status functions' fields.
constexpr pravik::mc::MiscFieldRead kStatusFields[] = {
    {6, kMcArbMisc2Scrambling},       {11, kMcMemoryConfigurationBits4To3},
    {12, kMcMemoryConfigurationBit0}, {13, kMcPowerGatingControlBit16},
    {17, kMcArbDisplayClientOn},      {18, kMcMiscellaneousStatusBit31},
};

std::uint32_t SourceRegister(const ApuMcRegisters& registers, Source source)
{
    switch (source) {
    case Source::addressing:
        return registers.addressing;
    case Source::timing:
        return registers.timing;
    default:
        return registers.channel;
    }
}

std::uint32_t BusWidth(std::uint32_t addressing)
{
    if ((addressing & (1u << 11)) != 0) {
        return 16;
    }
    return (addressing & (1u << 8)) != 0 ? 64 : 32;
}

}  // namespace

const ApuMcLayout kGlentMcLayout = {{0x9DA, 0x9D9, 0x801, 0x809, 0x150A}, {}, false, false};
const ApuMcLayout kCalvikMcLayout = {kCalvikRegisters, kCalvikHelpLines, false, false};
const ApuMcLayout kMoxenMcLayout = {kCalvikRegisters, kCalvikHelpLines, true, false};
const ApuMcLayout kTezlinMcLayout = {kCalvikRegisters, kCalvikHelpLines, true, true};

CGlentMcControl::CGlentMcControl(CGraphicsDevice* device, const ApuMcLayout& layout)
    : CRefusingMcControl(device), m_layout(layout), m_saveArea(kFrameBufferSaveDwords, 0)
{
}

std::unique_ptr<CMcControl> CGlentMcControl::Clone()
{
    auto copy = std::make_unique<CGlentMcControl>(m_pDevice, m_layout);
    copy->m_saveArea = m_saveArea;
    return copy;
}

bool CGlentMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    *value = m_pDevice->MMRegRead32(offset >> 2);
    return true;
}

bool CGlentMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    m_pDevice->MMRegWrite32(offset >> 2, value);
    return true;
}

bool CGlentMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    const ApuMcRegisters& regs = m_layout.registers;
    for (const FieldItem& field : kFieldItems) {
        if (field.item == item) {
            const std::uint32_t reg = m_pDevice->MMRegRead32(SourceRegister(regs, field.source));
            *value = ((reg >> field.shift) & field.mask) + field.plus;
            return true;
        }
    }
    switch (item) {
    case 1:
        *value = m_pDevice->MMRegRead32(regs.size);
        return true;
    case 4:
        *value = m_pDevice->MMRegRead32(regs.location) << 24;
        return true;
    case 5:
        *value = (m_pDevice->MMRegRead32(regs.location) << 8) | 0xFFFFFF;
        return true;
    case 8:
        *value = 1u << pravik::mc::Bits(m_pDevice->MMRegRead32(regs.channel), 13, 12);
        return true;
    case 11:
        *value = BusWidth(m_pDevice->MMRegRead32(regs.addressing));
        return true;
    default:
        return false;
    }
}

bool CGlentMcControl::Help(std::uint32_t /*verbose*/)
{
    PrintMcHelpLines(std::span(pravik::mc::kMcCommonHelpLines).first(kHeadingLines));
    PrintMcHelpLines(m_layout.helpLines);
    pravik::mc::Printf("%s\n", kRegisterOption);
    return true;
}

bool CGlentMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value,
                                    std::uint32_t* /*extra*/)
{
    if (!m_layout.miscFunctions) {
        return false;
    }
    for (const pravik::mc::MiscFieldRead& field : kStatusFields) {
        if (field.code == command) {
            pravik::mc::Put(
                value, pravik::mc::FieldOf(m_pDevice->MMRegRead32(field.field.reg), field.field));
            return true;
        }
    }
    switch (command) {
    case 1:
        return SaveRestoreFramebuffer(2);
    case 2:
        return SaveRestoreFramebuffer(3);
    case 3:
        return ChangeScrambling(5, 0);
    case 4:
        return ChangeScrambling(1, 4);
    case 5:
        return ChangeScrambling(0, 1);
    default:
        return false;
    }
}

FrameBufferAccess CGlentMcControl::FrameBuffer()
{
    return {[this](std::uint64_t address) {
                return ReadFBMemory32(static_cast<std::int64_t>(address));
            },
            [this](std::uint64_t address, std::uint32_t value) {
                WriteFBMemory32(static_cast<std::int64_t>(address), value);
            }};
}

// Through the file, one that cannot be written would let the restore load an older one: nothing
// changes.
bool CGlentMcControl::ChangeScrambling(std::uint32_t set, std::uint32_t clear)
{
    if (m_layout.scramblingInSaveArea) {
        SaveRestoreFramebuffer(0);
        WriteScrambling(set, clear);
        SaveRestoreFramebuffer(1);
        return true;
    }
    if (!SaveFrameBufferStart(FrameBuffer(), kControlName)) {
        return false;
    }
    WriteScrambling(set, clear);
    RestoreCheckedFrameBufferStart(FrameBuffer(), kControlName);
    return true;
}

void CGlentMcControl::WriteScrambling(std::uint32_t set, std::uint32_t clear)
{
    m_pDevice->MMRegWrite32(kMcArbMisc2, (m_pDevice->MMRegRead32(kMcArbMisc2) & ~clear) | set);
}

void CGlentMcControl::SelectMemory(std::int64_t address)
{
    m_pDevice->MMRegWrite32(kMemoryIndex, static_cast<std::uint32_t>(address) | kMemoryBit);
    m_pDevice->MMRegWrite32(kMemoryUpperIndex, static_cast<std::uint32_t>(address >> kUpperShift));
}

std::uint32_t CGlentMcControl::ReadFBMemory32(std::int64_t address)
{
    SelectMemory(address);
    return m_pDevice->MMRegRead32(kMemoryData);
}

void CGlentMcControl::WriteFBMemory32(std::int64_t address, std::uint32_t value)
{
    SelectMemory(address);
    m_pDevice->MMRegWrite32(kMemoryData, value);
}

bool CGlentMcControl::SaveRestoreFramebuffer(std::int8_t mode)
{
    const FrameBufferAccess memory = FrameBuffer();
    const FrameBufferStartModes modes{
        [this, &memory] {
            for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
                m_saveArea[i] = memory.read(4 * i);
            }
        },
        [this, &memory] {
            for (std::uint32_t i = 0; i < kFrameBufferSaveDwords; ++i) {
                memory.write(4 * i, m_saveArea[i]);
            }
        },
        [] {}};
    return SaveRestoreFrameBufferStart(mode, memory, kControlName, modes);
}
