// The Ravo memory controller's register table (names and groups), single registers by byte
// offset, the list and group operations and the frame-buffer dword access.
#include <iterator>

#include "pravik/base/text_copy.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/ravo/ravo_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_ravo.h"

using namespace ravo_mc;

namespace {

// Bytes a caller's name buffer holds: the longest name and its terminator fit.
constexpr std::uint32_t kNameLimit = 64;

// In table order; a group's members are listed in this order too.
const RavoMcRegister kRegisters[] = {
    {0x2004, 0, "CHMAP"},
    {0x2008, 0, "CHREMAP"},
    {0x2404, 0, "BANKMAP"},
    {0x2408, 0, "RAMCFG"},
    {0x2428, 0, "DRAM_TIMING"},
    {0x242C, 0, "DRAM_TIMING2"},
    {0x2464, 0, "ARB_RFSH_RATE"},
    {0x2600, 0, "MC_SEQ_CNTL"},
    {0x2608, 0, "MC_SEQ_DRAM"},
    {0x26D4, 0, "MC_IMP_CNTL"},
    {0x26D8, 0, "MC_SEQ_GENERAL_CONFIG"},
    {0x260C, 1, "MC_SEQ_RAS_TIMING_P"},
    {0x261C, 1, "MC_SEQ_RAS_TIMING_B"},
    {0x262C, 1, "MC_SEQ_RAS_TIMING_S"},
    {0x263C, 1, "MC_SEQ_RAS_TIMING_C"},
    {0x2610, 2, "MC_SEQ_CAS_TIMING_P"},
    {0x2620, 2, "MC_SEQ_CAS_TIMING_B"},
    {0x2630, 2, "MC_SEQ_CAS_TIMING_S"},
    {0x2640, 2, "MC_SEQ_CAS_TIMING_C"},
    {0x2614, 3, "MC_SEQ_MISC_TIMING_P"},
    {0x2624, 3, "MC_SEQ_MISC_TIMING_B"},
    {0x2634, 3, "MC_SEQ_MISC_TIMING_S"},
    {0x2644, 3, "MC_SEQ_MISC_TIMING_C"},
    {0x2618, 4, "MC_SEQ_MISC_TIMING2_P"},
    {0x2628, 4, "MC_SEQ_MISC_TIMING2_B"},
    {0x2638, 4, "MC_SEQ_MISC_TIMING2_S"},
    {0x2648, 4, "MC_SEQ_MISC_TIMING2_C"},
    {0x264C, 5, "MC_SEQ_RD_CTL_D0_P"},
    {0x2650, 5, "MC_SEQ_RD_CTL_D1_P"},
    {0x2694, 5, "MC_SEQ_RD_CTL_D0_B"},
    {0x2698, 5, "MC_SEQ_RD_CTL_D1_B"},
    {0x26A4, 5, "MC_SEQ_RD_CTL_D0_S"},
    {0x26A8, 5, "MC_SEQ_RD_CTL_D1_S"},
    {0x26B4, 5, "MC_SEQ_RD_CTL_D0_C"},
    {0x26B8, 5, "MC_SEQ_RD_CTL_D1_C"},
    {0x2654, 6, "MC_SEQ_WR_CTL_D0_P"},
    {0x2658, 6, "MC_SEQ_WR_CTL_D1_P"},
    {0x269C, 6, "MC_SEQ_WR_CTL_D0_B"},
    {0x26A0, 6, "MC_SEQ_WR_CTL_D1_B"},
    {0x26AC, 6, "MC_SEQ_WR_CTL_D0_S"},
    {0x26B0, 6, "MC_SEQ_WR_CTL_D1_S"},
    {0x26BC, 6, "MC_SEQ_WR_CTL_D0_C"},
    {0x26C0, 6, "MC_SEQ_WR_CTL_D1_C"},
    {0x265C, 7, "MC_SEQ_IO_CTL_D0"},
    {0x2660, 7, "MC_SEQ_IO_CTL_D1"},
    {0x266C, 8, "MC_SEQ_CK_PAD_CNTL_D0_I0"},
    {0x2670, 8, "MC_SEQ_CK_PAD_CNTL_D0_I1"},
    {0x2768, 8, "MC_SEQ_CK_PAD_CNTL_D1_I0"},
    {0x276C, 8, "MC_SEQ_CK_PAD_CNTL_D1_I1"},
    {0x2674, 9, "MC_SEQ_CMD_PAD_CNTL_D0_I0"},
    {0x2678, 9, "MC_SEQ_CMD_PAD_CNTL_D0_I1"},
    {0x2770, 9, "MC_SEQ_CMD_PAD_CNTL_D1_I0"},
    {0x2774, 9, "MC_SEQ_CMD_PAD_CNTL_D1_I1"},
    {0x267C, 10, "MC_SEQ_DQ_PAD_CNTL_D0_I0"},
    {0x2680, 10, "MC_SEQ_DQ_PAD_CNTL_D0_I1"},
    {0x2778, 10, "MC_SEQ_DQ_PAD_CNTL_D1_I0"},
    {0x277C, 10, "MC_SEQ_DQ_PAD_CNTL_D1_I1"},
    {0x2684, 11, "MC_SEQ_QS_PAD_CNTL_D0_I0"},
    {0x2688, 11, "MC_SEQ_QS_PAD_CNTL_D0_I1"},
    {0x2780, 11, "MC_SEQ_QS_PAD_CNTL_D1_I0"},
    {0x2784, 11, "MC_SEQ_QS_PAD_CNTL_D1_I1"},
    {0x268C, 12, "MC_SEQ_A_PAD_CNTL_D0_I0"},
    {0x2690, 12, "MC_SEQ_A_PAD_CNTL_D0_I1"},
    {0x2788, 12, "MC_SEQ_A_PAD_CNTL_D1_I0"},
    {0x278C, 12, "MC_SEQ_A_PAD_CNTL_D1_I1"},
    {0x2704, 13, "MC_IO_PAD_CNTL_D0_I0"},
    {0x2708, 13, "MC_IO_PAD_CNTL_D0_I1"},
    {0x2790, 13, "MC_IO_PAD_CNTL_D1_I0"},
    {0x2794, 13, "MC_IO_PAD_CNTL_D1_I1"},
    {0x2710, 14, "MC_IO_RD_DQ_CNTL_D0_I0"},
    {0x2714, 14, "MC_IO_RD_DQ_CNTL_D0_I1"},
    {0x2798, 14, "MC_IO_RD_DQ_CNTL_D1_I0"},
    {0x279C, 14, "MC_IO_RD_DQ_CNTL_D1_I1"},
    {0x2718, 15, "MC_IO_RD_QS_CNTL_D0_I0"},
    {0x271C, 15, "MC_IO_RD_QS_CNTL_D0_I1"},
    {0x27A0, 15, "MC_IO_RD_QS_CNTL_D1_I0"},
    {0x27A4, 15, "MC_IO_RD_QS_CNTL_D1_I1"},
    {0x2720, 16, "MC_IO_RD_QS2_CNTL_D0_I0"},
    {0x2724, 16, "MC_IO_RD_QS2_CNTL_D0_I1"},
    {0x27A8, 16, "MC_IO_RD_QS2_CNTL_D1_I0"},
    {0x27AC, 16, "MC_IO_RD_QS2_CNTL_D1_I1"},
    {0x2728, 17, "MC_IO_WR_CNTL_D0_I0"},
    {0x272C, 17, "MC_IO_WR_CNTL_D0_I1"},
    {0x27B0, 17, "MC_IO_WR_CNTL_D1_I0"},
    {0x27B4, 17, "MC_IO_WR_CNTL_D1_I1"},
    {0x2730, 18, "MC_IO_CK_PAD_CNTL_D0_I0"},
    {0x2734, 18, "MC_IO_CK_PAD_CNTL_D0_I1"},
    {0x27B8, 18, "MC_IO_CK_PAD_CNTL_D1_I0"},
    {0x27BC, 18, "MC_IO_CK_PAD_CNTL_D1_I1"},
    {0x2738, 19, "MC_IO_CMD_PAD_CNTL_D0_I0"},
    {0x273C, 19, "MC_IO_CMD_PAD_CNTL_D0_I1"},
    {0x27C0, 19, "MC_IO_CMD_PAD_CNTL_D1_I0"},
    {0x27C4, 19, "MC_IO_CMD_PAD_CNTL_D1_I1"},
    {0x2740, 20, "MC_IO_DQ_PAD_CNTL_D0_I0"},
    {0x2744, 20, "MC_IO_DQ_PAD_CNTL_D0_I1"},
    {0x27C8, 20, "MC_IO_DQ_PAD_CNTL_D1_I0"},
    {0x27CC, 20, "MC_IO_DQ_PAD_CNTL_D1_I1"},
    {0x2748, 21, "MC_IO_QS_PAD_CNTL_D0_I0"},
    {0x274C, 21, "MC_IO_QS_PAD_CNTL_D0_I1"},
    {0x27D0, 21, "MC_IO_QS_PAD_CNTL_D1_I0"},
    {0x27D4, 21, "MC_IO_QS_PAD_CNTL_D1_I1"},
    {0x2750, 22, "MC_IO_A_PAD_CNTL_D0_I0"},
    {0x2754, 22, "MC_IO_A_PAD_CNTL_D0_I1"},
    {0x27D8, 22, "MC_IO_A_PAD_CNTL_D1_I0"},
    {0x27DC, 22, "MC_IO_A_PAD_CNTL_D1_I1"},
    {0x2758, 23, "MC_IO_WR_DQ_CNTL_D0_I0"},
    {0x275C, 23, "MC_IO_WR_DQ_CNTL_D0_I1"},
    {0x27E0, 23, "MC_IO_WR_DQ_CNTL_D1_I0"},
    {0x27E4, 23, "MC_IO_WR_DQ_CNTL_D1_I1"},
    {0x2760, 24, "MC_IO_WR_QS_CNTL_D0_I0"},
    {0x2764, 24, "MC_IO_WR_QS_CNTL_D0_I1"},
    {0x27E8, 24, "MC_IO_WR_QS_CNTL_D1_I0"},
    {0x27EC, 24, "MC_IO_WR_QS_CNTL_D1_I1"},
    {0x2700, 25, "MC_IO_PAD_CNTL"},
    {0x27F0, 25, "MC_IO_PAD_CNTL_D0"},
    {0x27F4, 25, "MC_IO_PAD_CNTL_D1"},
    {0x26E8, 26, "MC_IO_RD_STR_NCNTL_B0_D0"},
    {0x2820, 26, "MC_IO_RD_STR_NCNTL_B0_D1"},
    {0x280C, 26, "MC_IO_RD_STR_NCNTL_B1_D0"},
    {0x2828, 26, "MC_IO_RD_STR_NCNTL_B1_D1"},
    {0x26F8, 26, "MC_IO_RD_STR_NCNTL_B2_D0"},
    {0x2830, 26, "MC_IO_RD_STR_NCNTL_B2_D1"},
    {0x27F8, 26, "MC_IO_RD_STR_NCNTL_B3_D0"},
    {0x2838, 26, "MC_IO_RD_STR_NCNTL_B3_D1"},
    {0x2800, 26, "MC_IO_RD_STR_NCNTL_B4_D0"},
    {0x2840, 26, "MC_IO_RD_STR_NCNTL_B4_D1"},
    {0x2808, 26, "MC_IO_RD_STR_NCNTL_B5_D0"},
    {0x2848, 26, "MC_IO_RD_STR_NCNTL_B5_D1"},
    {0x2810, 26, "MC_IO_RD_STR_NCNTL_B6_D0"},
    {0x2850, 26, "MC_IO_RD_STR_NCNTL_B6_D1"},
    {0x2818, 26, "MC_IO_RD_STR_NCNTL_B7_D0"},
    {0x2858, 26, "MC_IO_RD_STR_NCNTL_B7_D1"},
    {0x2890, 0, "MC_MISC_0"},
    {0x2894, 0, "MC_MISC_1"},
    {0x2814, 0, "MC_MISC_2"},
};

static_assert(std::size(kRegisters) == CRavoMcControl::kRegisterCount);

// Group 0 is no group.
const char* const kGroupNames[] = {
    "unknown group",
    "MC_SEQ_RAS_TIMING_x",
    "MC_SEQ_CAS_TIMING_x",
    "MC_SEQ_MISC_TIMING_x",
    "MC_SEQ_MISC_TIMING2_x",
    "MC_SEQ_RD_CTL_Dx_x",
    "MC_SEQ_WR_CTL_Dx_x",
    "MC_SEQ_IO_CTL_Dx",
    "MC_SEQ_CK_PAD_CNTL_Dx_Ix",
    "MC_SEQ_CMD_PAD_CNTL_Dx_Ix",
    "MC_SEQ_DQ_PAD_CNTL_Dx_Ix",
    "MC_SEQ_QS_PAD_CNTL_Dx_Ix",
    "MC_SEQ_A_PAD_CNTL_Dx_Ix",
    "MC_IO_PAD_CNTL_Dx_Ix",
    "MC_IO_RD_DQ_CNTL_Dx_Ix",
    "MC_IO_RD_QS_CNTL_Dx_Ix",
    "MC_IO_RD_QS2_CNTL_Dx_Ix",
    "MC_IO_WR_CNTL_Dx_Ix",
    "MC_IO_CK_PAD_CNTL_Dx_Ix",
    "MC_IO_CMD_PAD_CNTL_Dx_Ix",
    "MC_IO_DQ_PAD_CNTL_Dx_Ix",
    "MC_IO_QS_PAD_CNTL_Dx_Ix",
    "MC_IO_A_PAD_CNTL_Dx_Ix",
    "MC_IO_WR_DQ_CNTL_Dx_Ix",
    "MC_IO_WR_QS_CNTL_Dx_Ix",
    "MC_IO_PAD_CNTL_Dx",
    "MC_IO_RD_STR_NCNTL_Bx_Dx",
};

static_assert(std::size(kGroupNames) == CRavoMcControl::kGroupCount + 1);

const RavoMcRegister* FindRegister(std::uint32_t offset)
{
    for (const RavoMcRegister& row : kRegisters) {
        if (row.offset == offset) {
            return &row;
        }
    }
    return nullptr;
}

bool CopyName(const char* text, char* name)
{
    return name != nullptr && pravik::CopyTerminatedText(text, name, kNameLimit);
}

}  // namespace

const RavoMcRegister* CRavoMcControl::RegisterTable()
{
    return kRegisters;
}

bool CRavoMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    *value = Read(offset / 4);
    return true;
}

bool CRavoMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    Write(offset / 4, value);
    return true;
}

bool CRavoMcControl::RegOffToName(std::uint32_t offset, std::uint32_t /*unused1*/,
                                  std::uint32_t /*unused2*/, char* name)
{
    const RavoMcRegister* row = FindRegister(offset);
    return row != nullptr && CopyName(row->name, name);
}

bool CRavoMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    if (name == nullptr || offset == nullptr) {
        return false;
    }
    for (const RavoMcRegister& row : kRegisters) {
        if (pravik::mc::SameName(row.name, name)) {
            *offset = row.offset;
            return true;
        }
    }
    return false;
}

bool CRavoMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* /*unused1*/,
                                std::uint32_t /*unused2*/, std::uint32_t* count)
{
    if (offsets == nullptr || count == nullptr) {
        return false;
    }
    std::uint32_t stored = 0;
    for (; stored < kRegisterCount && stored < *count; ++stored) {
        offsets[stored] = kRegisters[stored].offset;
    }
    *count = stored;
    return true;
}

bool CRavoMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* /*unused1*/,
                                 std::uint32_t /*unused2*/, std::uint32_t* values,
                                 std::uint32_t* count)
{
    if (count == nullptr || (*count != 0 && (offsets == nullptr || values == nullptr))) {
        return false;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (FindRegister(offsets[i]) == nullptr) {
            *count = i;
            return false;
        }
        values[i] = Read(offsets[i] / 4);
    }
    return true;
}

// The pads take the new settings once, after the last register.
bool CRavoMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t* /*unused*/,
                                  const std::uint32_t* values, std::uint32_t* count)
{
    if (count == nullptr || (*count != 0 && (offsets == nullptr || values == nullptr))) {
        return false;
    }
    std::uint32_t written = 0;
    for (; written < *count && FindRegister(offsets[written]) != nullptr; ++written) {
        Write(offsets[written] / 4, values[written]);
        Read(offsets[written] / 4);
    }
    const bool all = written == *count;
    if (written != 0) {
        PulsePadUpdate();
    }
    if (!all) {
        *count = written;
    }
    return all;
}

template <class Access>
bool CRavoMcControl::AccessRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                    std::uint32_t* count, Access access)
{
    if (count == nullptr) {
        return false;
    }
    if (*count == 0) {
        return true;
    }
    const RavoMcRegister* first = FindRegister(offset);
    if (first == nullptr || offsets == nullptr) {
        *count = 0;
        return false;
    }
    std::uint32_t taken = 0;
    for (const RavoMcRegister& row : kRegisters) {
        const bool member = first->group == 0 ? &row == first : row.group == first->group;
        if (member && taken < *count) {
            offsets[taken] = row.offset;
            access(row, taken);
            ++taken;
        }
    }
    *count = taken;
    return true;
}

bool CRavoMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                  std::uint32_t* /*unused1*/, std::uint32_t /*unused2*/,
                                  std::uint32_t* values, std::uint32_t* count)
{
    if (values == nullptr && count != nullptr && *count != 0) {
        return false;
    }
    return AccessRegGroup(offset, offsets, count,
                          [&](const RavoMcRegister& row, std::uint32_t slot) {
                              values[slot] = Read(row.offset / 4);
                          });
}

bool CRavoMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                   std::uint32_t* offsets, std::uint32_t* /*unused1*/,
                                   std::uint32_t /*unused2*/, std::uint32_t* count)
{
    return AccessRegGroup(offset, offsets, count, [&](const RavoMcRegister& row, std::uint32_t) {
        Write(row.offset / 4, value);
        Read(row.offset / 4);
    });
}

bool CRavoMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t /*unused*/, char* name)
{
    const RavoMcRegister* row = FindRegister(offset);
    return row != nullptr && row->group != 0 && CopyName(kGroupNames[row->group], name);
}

bool CRavoMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                       std::uint32_t /*unused*/)
{
    if (name == nullptr || offset == nullptr) {
        return false;
    }
    for (std::uint32_t group = 1; group <= kGroupCount; ++group) {
        if (!pravik::mc::SameName(kGroupNames[group], name)) {
            continue;
        }
        for (const RavoMcRegister& row : kRegisters) {
            if (row.group == group) {
                *offset = row.offset;
                return true;
            }
        }
    }
    return false;
}

std::uint32_t CRavoMcControl::ReadFrameBuffer32(std::uint32_t address, std::uint32_t /*high*/)
{
    Write(kFrameBufferIndex, address | pravik::mc::MaskOf(kFrameBufferIndexMemory));
    return Read(kFrameBufferData);
}

void CRavoMcControl::WriteFrameBuffer32(std::uint32_t address, std::uint32_t /*high*/,
                                        std::uint32_t value)
{
    Write(kFrameBufferIndex, address | pravik::mc::MaskOf(kFrameBufferIndexMemory));
    Write(kFrameBufferData, value);
}

std::uint32_t CRavoMcControl::ReadIndirectReg(std::uint32_t address, std::uint32_t high)
{
    return ReadFrameBuffer32(address, high);
}

std::uint32_t CRavoMcControl::WriteIndirectReg(std::uint32_t address, std::uint32_t high,
                                               std::uint32_t value)
{
    WriteFrameBuffer32(address, high, value);
    return 0;
}
