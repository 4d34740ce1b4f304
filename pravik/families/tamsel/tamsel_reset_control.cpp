#include "pravik/families/tamsel/tamsel_reset_control.h"

#include <cstring>
#include <iterator>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kSoftReset = 8200;
constexpr std::uint32_t kStatusRegisters[] = {8196, 8197, 8198};

// The control branches and the bit of the soft-reset register each pulses.
struct Branch {
    const char* name;
    unsigned bit;
};
constexpr Branch kBranches[] = {{"CP", 0},  {"CB", 1},  {"DB", 3},  {"PA", 5},
                                {"SC", 6},  {"SPI", 8}, {"SH", 9},  {"SX", 10},
                                {"TC", 11}, {"TA", 12}, {"VC", 13}, {"VGT", 14}};

// A status item: its name, the status register (an index of kStatusRegisters) and its bits.
struct StatusItem {
    const char* name;
    unsigned source;
    unsigned lowBit;
    unsigned bits;
};
constexpr StatusItem kStatusItems[] = {
    {"CMDFIFO_AVAIL", 0, 0, 4},    {"SRBM_RQ_PENDING", 0, 5, 1}, {"CF_RQ_PENDING", 0, 7, 1},
    {"PF_RQ_PENDING", 0, 8, 1},    {"GRBM_EE_BUSY", 0, 10, 1},   {"SX_CLEAN", 0, 11, 1},
    {"DB_CLEAN", 0, 12, 1},        {"CB_CLEAN", 0, 13, 1},       {"TA_BUSY", 0, 14, 1},
    {"VGT_BUSY_NO_DMA", 0, 16, 1}, {"VGT_BUSY", 0, 17, 1},       {"SX_BUSY", 0, 20, 1},
    {"SH_BUSY", 0, 21, 1},         {"SPI_BUSY", 0, 22, 1},       {"SC_BUSY", 0, 24, 1},
    {"PA_BUSY", 0, 25, 1},         {"DB_BUSY", 0, 26, 1},        {"CP_COHERENCY_BUSY", 0, 28, 1},
    {"CP_BUSY", 0, 29, 1},         {"CB_BUSY", 0, 30, 1},        {"GUI_ACTIVE", 0, 31, 1},
    {"SX_CLEAN (SE0)", 1, 0, 1},   {"DB_CLEAN (SE0)", 1, 1, 1},  {"CB_CLEAN (SE0)", 1, 2, 1},
    {"TA_BUSY (SE0)", 1, 25, 1},   {"SX_BUSY (SE0)", 1, 26, 1},  {"SPI_BUSY (SE0)", 1, 27, 1},
    {"SH_BUSY (SE0)", 1, 28, 1},   {"SC_BUSY (SE0)", 1, 29, 1},  {"DB_BUSY (SE0)", 1, 30, 1},
    {"CB_BUSY (SE0)", 1, 31, 1},   {"SX_CLEAN (SE1)", 2, 0, 1},  {"DB_CLEAN (SE1)", 2, 1, 1},
    {"CB_CLEAN (SE1)", 2, 2, 1},   {"TA_BUSY (SE1)", 2, 25, 1},  {"SX_BUSY (SE1)", 2, 26, 1},
    {"SPI_BUSY (SE1)", 2, 27, 1},  {"SH_BUSY (SE1)", 2, 28, 1},  {"SC_BUSY (SE1)", 2, 29, 1},
    {"DB_BUSY (SE1)", 2, 30, 1},   {"CB_BUSY (SE1)", 2, 31, 1},
};

void CopyName(const char* text, char* name)
{
    std::memcpy(name, text, std::strlen(text) + 1);
}

}  // namespace

bool CTamselResetControl::ResetDevice(std::uint32_t type, std::uint32_t branchMask)
{
    if (type != kGraphicsEngine) {
        return false;
    }
    std::uint32_t pulse = 0;
    for (std::size_t branch = 0; branch < std::size(kBranches); ++branch) {
        if ((branchMask & (1u << branch)) != 0) {
            pulse |= 1u << kBranches[branch].bit;
        }
    }
    m_pDevice->MMRegWrite32(kSoftReset, pulse);
    m_pDevice->MMRegRead32(kSoftReset);
    m_pDevice->MMRegWrite32(kSoftReset, 0);
    return true;
}

std::uint32_t CTamselResetControl::GetControlBranchCount(std::uint32_t type)
{
    return type == kGraphicsEngine ? static_cast<std::uint32_t>(std::size(kBranches)) : 0;
}

bool CTamselResetControl::GetControlBranchName(std::uint32_t type, std::uint32_t branch, char* name)
{
    if (branch >= GetControlBranchCount(type)) {
        return false;
    }
    CopyName(kBranches[branch].name, name);
    return true;
}

std::uint32_t CTamselResetControl::GetStatusCount(std::uint32_t type)
{
    return type == kGraphicsEngine ? static_cast<std::uint32_t>(std::size(kStatusItems)) : 0;
}

bool CTamselResetControl::GetStatusName(std::uint32_t type, std::uint32_t index, char* name)
{
    if (index >= GetStatusCount(type)) {
        return false;
    }
    CopyName(kStatusItems[index].name, name);
    return true;
}

// The three status registers are read on every call; an index past the items reads no value.
bool CTamselResetControl::GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value)
{
    if (type != kGraphicsEngine) {
        return false;
    }
    std::uint32_t status[std::size(kStatusRegisters)];
    for (std::size_t i = 0; i < std::size(kStatusRegisters); ++i) {
        status[i] = m_pDevice->MMRegRead32(kStatusRegisters[i]);
    }
    if (index >= std::size(kStatusItems)) {
        return false;
    }
    const StatusItem& item = kStatusItems[index];
    *value = (status[item.source] >> item.lowBit) & ((1u << item.bits) - 1);
    return true;
}
