#include "pravik/families/varrow/varrow_reset_control.h"

namespace {

constexpr GraphicsEngineResetLayout::Branch kBranches[] = {
    {"CP", 0}, {"RLC", 2}, {"GFX", 16}, {"CPF", 17}, {"CPC", 18}, {"CPG", 19},
};
constexpr std::uint32_t kSoftReset = 0x2008;
constexpr std::uint32_t kBranchBits = 0xF0005;
constexpr std::uint32_t kRLCBit = 1u << 2;
constexpr std::uint32_t kKeptAcrossReset = 0x2418;

// Sources: 0 and 1 the engine status registers, 2 to 5 the four shader engines.
constexpr std::uint32_t kStatusRegisters[] = {0x2004, 0x2002, 0x2005, 0x2006, 0x200E, 0x200F};

constexpr GraphicsEngineResetLayout::Status kEngineStatus[] = {
    {"ME0PIPE0_CMDFIFO_AVAIL", 0, 0, 4},
    {"SRBM_RQ_PENDING", 0, 5, 1},
    {"ME0PIPE0_CF_RQ_PENDING", 0, 7, 1},
    {"ME0PIPE0_PF_RQ_PENDING", 0, 8, 1},
    {"GDS_DMA_RQ_PENDING", 0, 9, 1},
    {"DB_CLEAN", 0, 12, 1},
    {"CB_CLEAN", 0, 13, 1},
    {"TA_BUSY", 0, 14, 1},
    {"GDS_BUSY", 0, 15, 1},
    {"WD_BUSY_NO_DMA", 0, 16, 1},
    {"VGT_BUSY", 0, 17, 1},
    {"IA_BUSY_NO_DMA", 0, 18, 1},
    {"IA_BUSY", 0, 19, 1},
    {"SX_BUSY", 0, 20, 1},
    {"WD_BUSY", 0, 21, 1},
    {"SPI_BUSY", 0, 22, 1},
    {"BCI_BUSY", 0, 23, 1},
    {"SC_BUSY", 0, 24, 1},
    {"PA_BUSY", 0, 25, 1},
    {"DB_BUSY", 0, 26, 1},
    {"CP_COHERENCY_BUSY", 0, 28, 1},
    {"CP_BUSY", 0, 29, 1},
    {"CB_BUSY", 0, 30, 1},
    {"GUI_ACTIVE", 0, 31, 1},
    {"ME0PIPE1_CMDFIFO_AVAIL", 1, 0, 4},
    {"ME0PIPE1_CF_RQ_PENDING", 1, 4, 1},
    {"ME0PIPE1_PF_RQ_PENDING", 1, 5, 1},
    {"ME1PIPE0_RQ_PENDING", 1, 6, 1},
    {"ME1PIPE1_RQ_PENDING", 1, 7, 1},
    {"ME1PIPE2_RQ_PENDING", 1, 8, 1},
    {"ME1PIPE3_RQ_PENDING", 1, 9, 1},
    {"ME2PIPE0_RQ_PENDING", 1, 10, 1},
    {"ME2PIPE1_RQ_PENDING", 1, 11, 1},
    {"ME2PIPE2_RQ_PENDING", 1, 12, 1},
    {"ME2PIPE3_RQ_PENDING", 1, 13, 1},
    {"RLC_RQ_PENDING", 1, 14, 1},
    {"RLC_BUSY", 1, 24, 1},
    {"TC_BUSY", 1, 25, 1},
};
constexpr GraphicsEngineResetLayout::Status kUnassigned[10] = {};
constexpr GraphicsEngineResetLayout::Status kEngineBusy[] = {
    {"CPF_BUSY", 1, 28, 1},
    {"CPC_BUSY", 1, 29, 1},
    {"CPG_BUSY", 1, 30, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine0[] = {
    {"DB_CLEAN (SE0)", 2, 1, 1},  {"CB_CLEAN (SE0)", 2, 2, 1},  {"BCI_BUSY (SE0)", 2, 22, 1},
    {"VGT_BUSY (SE0)", 2, 23, 1}, {"PA_BUSY (SE0)", 2, 24, 1},  {"TA_BUSY (SE0)", 2, 25, 1},
    {"SX_BUSY (SE0)", 2, 26, 1},  {"SPI_BUSY (SE0)", 2, 27, 1}, {"SC_BUSY (SE0)", 2, 29, 1},
    {"DB_BUSY (SE0)", 2, 30, 1},  {"CB_BUSY (SE0)", 2, 31, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine1[] = {
    {"DB_CLEAN (SE1)", 3, 1, 1},  {"CB_CLEAN (SE1)", 3, 2, 1},  {"BCI_BUSY (SE1)", 3, 22, 1},
    {"VGT_BUSY (SE1)", 3, 23, 1}, {"PA_BUSY (SE1)", 3, 24, 1},  {"TA_BUSY (SE1)", 3, 25, 1},
    {"SX_BUSY (SE1)", 3, 26, 1},  {"SPI_BUSY (SE1)", 3, 27, 1}, {"SC_BUSY (SE1)", 3, 29, 1},
    {"DB_BUSY (SE1)", 3, 30, 1},  {"CB_BUSY (SE1)", 3, 31, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine2[] = {
    {"DB_CLEAN (SE2)", 4, 1, 1},  {"CB_CLEAN (SE2)", 4, 2, 1},  {"BCI_BUSY (SE2)", 4, 22, 1},
    {"VGT_BUSY (SE2)", 4, 23, 1}, {"PA_BUSY (SE2)", 4, 24, 1},  {"TA_BUSY (SE2)", 4, 25, 1},
    {"SX_BUSY (SE2)", 4, 26, 1},  {"SPI_BUSY (SE2)", 4, 27, 1}, {"SC_BUSY (SE2)", 4, 29, 1},
    {"DB_BUSY (SE2)", 4, 30, 1},  {"CB_BUSY (SE2)", 4, 31, 1},
};
constexpr GraphicsEngineResetLayout::Status kShaderEngine3[] = {
    {"DB_CLEAN (SE3)", 5, 1, 1},  {"CB_CLEAN (SE3)", 5, 2, 1},  {"BCI_BUSY (SE3)", 5, 22, 1},
    {"VGT_BUSY (SE3)", 5, 23, 1}, {"PA_BUSY (SE3)", 5, 24, 1},  {"TA_BUSY (SE3)", 5, 25, 1},
    {"SX_BUSY (SE3)", 5, 26, 1},  {"SPI_BUSY (SE3)", 5, 27, 1}, {"SC_BUSY (SE3)", 5, 29, 1},
    {"DB_BUSY (SE3)", 5, 30, 1},  {"CB_BUSY (SE3)", 5, 31, 1},
};

constexpr auto kStatuses = JoinStatuses(kEngineStatus, kUnassigned, kEngineBusy, kShaderEngine0,
                                        kShaderEngine1, kShaderEngine2, kShaderEngine3);
static_assert(kStatuses.size() == 95);

constexpr GraphicsEngineResetLayout kLayout = {kSoftReset, kBranches, kStatusRegisters, kStatuses};

}  // namespace

CVarrowResetControl::CVarrowResetControl(CGraphicsDevice* device)
    : CGraphicsEngineResetControl(device, kLayout)
{
}

bool CVarrowResetControl::ResetDevice(std::uint32_t type, std::uint32_t branchMask)
{
    return ResetKeeping(type, branchMask, branchMask & kBranchBits, kRLCBit, kKeptAcrossReset);
}
