#include "pravik/families/sorlen/sorlen_reset_control.h"

#include <cstring>

#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kResetType = 1;
constexpr std::uint32_t kSoftReset = 8200;
constexpr std::uint32_t kStatus1 = 8196;
constexpr std::uint32_t kStatus2 = 8197;

struct Branch {
    const char* name;
    unsigned resetBit;
};
constexpr Branch kBranches[CSorlenResetControl::kBranchCount] = {
    {"CP", 0},  {"CB", 1},  {"DB", 3},  {"PA", 5},  {"SC", 6},  {"SPI", 8},
    {"SH", 9},  {"SX", 10}, {"TC", 11}, {"TA", 12}, {"VC", 13}, {"VGT", 14},
};

// A status bit: its name, register (1 or 2), lowest bit and width.
struct Status {
    const char* name;
    unsigned reg;
    unsigned bit;
    unsigned width;
};
constexpr Status kStatuses[CSorlenResetControl::kStatusCount] = {
    {"CMDFIFO_AVAIL", 1, 0, 4},      {"SRBM_RQ_PENDING", 1, 5, 1}, {"CF_RQ_PENDING", 1, 7, 1},
    {"PF_RQ_PENDING", 1, 8, 1},      {"GRBM_EE_BUSY", 1, 10, 1},   {"DB03_CLEAN", 1, 12, 1},
    {"CB03_CLEAN", 1, 13, 1},        {"TA_BUSY", 1, 14, 1},        {"VGT_BUSY_NO_DMA", 1, 16, 1},
    {"VGT_BUSY", 1, 17, 1},          {"SX_BUSY", 1, 20, 1},        {"SH_BUSY", 1, 21, 1},
    {"SPI03_BUSY", 1, 22, 1},        {"SC_BUSY", 1, 24, 1},        {"PA_BUSY", 1, 25, 1},
    {"DB03_BUSY", 1, 26, 1},         {"CP_COHERENCY_BUSY", 1, 28, 1}, {"CP_BUSY", 1, 29, 1},
    {"CB03_BUSY", 1, 30, 1},         {"GUI_ACTIVE", 1, 31, 1},     {"SX_CLEAN", 2, 1, 1},
    {"CB0_BUSY", 2, 20, 1},          {"CB1_BUSY", 2, 21, 1},       {"CB2_BUSY", 2, 22, 1},
    {"CB3_BUSY", 2, 23, 1},          {"DB0_BUSY", 2, 16, 1},       {"DB1_BUSY", 2, 17, 1},
    {"DB2_BUSY", 2, 18, 1},          {"DB3_BUSY", 2, 19, 1},       {"SPI0_BUSY", 2, 8, 1},
    {"SPI1_BUSY", 2, 9, 1},          {"SPI2_BUSY", 2, 10, 1},      {"SPI3_BUSY", 2, 11, 1},
    {"TA0_BUSY", 2, 12, 1},          {"TA1_BUSY", 2, 13, 1},       {"TA2_BUSY", 2, 14, 1},
    {"TA3_BUSY", 2, 15, 1},          {"TA4_BUSY", 2, 24, 1},       {"TA5_BUSY", 2, 25, 1},
    {"TA6_BUSY", 2, 26, 1},          {"TA7_BUSY", 2, 27, 1},       {"TA8_BUSY", 2, 28, 1},
    {"TA9_BUSY", 2, 29, 1},          {"TA10_BUSY", 2, 30, 1},      {"TA11_BUSY", 2, 31, 1},
    {"TA12_BUSY", 2, 4, 1},          {"TA13_BUSY", 2, 5, 1},       {"TA14_BUSY", 2, 6, 1},
    {"TA15_BUSY", 2, 7, 1},
};

}  // namespace

bool CSorlenResetControl::IsResetTypeSupported(std::uint32_t type)
{
    return type == kResetType;
}

bool CSorlenResetControl::ResetDevice(std::uint32_t type, std::uint32_t branchMask)
{
    if (type != kResetType) {
        return false;
    }
    std::uint32_t reset = 0;
    for (std::uint32_t branch = 0; branch < kBranchCount; ++branch) {
        if ((branchMask & (1u << branch)) != 0) {
            reset |= 1u << kBranches[branch].resetBit;
        }
    }
    m_pDevice->MMRegWrite32(kSoftReset, reset);
    m_pDevice->MMRegRead32(kSoftReset);
    m_pDevice->MMRegWrite32(kSoftReset, 0);
    return true;
}

std::uint32_t CSorlenResetControl::GetControlBranchCount(std::uint32_t type)
{
    return type == kResetType ? kBranchCount : 0;
}

bool CSorlenResetControl::GetControlBranchName(std::uint32_t type, std::uint32_t branch,
                                               char* name)
{
    if (type != kResetType || branch >= kBranchCount) {
        return false;
    }
    std::strcpy(name, kBranches[branch].name);
    return true;
}

std::uint32_t CSorlenResetControl::GetStatusCount(std::uint32_t type)
{
    return type == kResetType ? kStatusCount : 0;
}

bool CSorlenResetControl::GetStatusName(std::uint32_t type, std::uint32_t index, char* name)
{
    if (type != kResetType || index >= kStatusCount) {
        return false;
    }
    std::strcpy(name, kStatuses[index].name);
    return true;
}

bool CSorlenResetControl::GetStatus(std::uint32_t type, std::uint32_t index, std::uint32_t* value)
{
    if (type != kResetType) {
        return false;
    }
    const std::uint32_t registers[] = {m_pDevice->MMRegRead32(kStatus1),
                                       m_pDevice->MMRegRead32(kStatus2)};
    if (index >= kStatusCount) {
        return false;
    }
    const Status& status = kStatuses[index];
    *value = (registers[status.reg - 1] >> status.bit) & ((1u << status.width) - 1);
    return true;
}
