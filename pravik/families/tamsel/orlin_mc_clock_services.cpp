// The memory controller's clock services: MCLK/YCLK synchronisation, the DLL reset, the
// retraining, and the microcode id they depend on.
#include <cstdio>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/tamsel/orlin_mc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace orlin_mc;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kSyncStepMicroseconds = 5000;
constexpr std::uint32_t kRetrainSettleMicroseconds = 1000;
constexpr std::uint32_t kRetrainWaitReads = 100000;
constexpr std::uint32_t kMicrocodeTextSize = 9;

}  // namespace

bool COrlinMcControl::SyncMclkYclk()
{
    const bool gddr5 = IsType("GDDR5");
    SaveSelection();
    for (std::uint32_t mcd = 0; mcd < kMcdCount; ++mcd) {
        SelectMcd(mcd);
        m_pDevice->MMRegRead32(kMcTileSelect);
        const auto step = [this](std::uint32_t clear, std::uint32_t set) {
            const std::uint32_t value = m_pDevice->MMRegRead32(kMcSeqFifoCtl);
            m_pDevice->MMRegWrite32(kMcSeqFifoCtl, (value & ~clear) | set);
            m_pDevice->MicroSecondDelay(kSyncStepMicroseconds);
        };
        step(0, MaskOf(kMcSeqFifoCtlBits9To8));
        step(MaskOf(kMcSeqFifoCtlBits9To8), 0);
        if (!gddr5) {
            step(MaskOf(kMcSeqFifoCtlBits3To2), InField(kMcSeqFifoCtlBits3To2, 1));
            step(MaskOf(kMcSeqFifoCtlBits7To6) | MaskOf(kMcSeqFifoCtlBits3To2),
                 InField(kMcSeqFifoCtlBits7To6, 1));
        }
        step(MaskOf(kMcSeqFifoCtlBits7To6), 0);
    }
    RestoreSelection();
    std::printf("\n\nMCLK and YCLK Synchronized !\n\n");
    std::fflush(stdout);
    return true;
}

void COrlinMcControl::RetrainMemory()
{
    std::uint32_t microcode = 0;
    GetUcodeVersion(&microcode, nullptr);
    if (microcode == 0 || !WaitForMcIdle("RetrainMemory")) {
        return;
    }
    m_pDevice->MMRegWrite32(kMcTrainingHold, 1);
    const std::uint32_t control = m_pDevice->MMRegRead32(kMcSeqSupCntl) |
                                  MaskOf(kMcSeqSupCntlBit0) | MaskOf(kMcSeqSupCntlBit2);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl, control);
    m_pDevice->MMRegWrite32(kMcSeqSupCntl,
                            m_pDevice->MMRegRead32(kMcSeqSupCntl) & ~MaskOf(kMcSeqSupCntlBit2));
    SaveSelection();
    for (std::uint32_t mcd = 0; mcd < GetChannelCount() / 2; ++mcd) {
        m_pDevice->MMRegWrite32(kMcConfig, McConfigOf(mcd));
        m_pDevice->MMRegRead32(kMcConfig);
        m_pDevice->MMRegWrite32(kMcTileSelect, TileSelectOf(mcd));
        m_pDevice->MMRegRead32(kMcTileSelect);
        std::uint32_t reads = 0;
        while (ReadField(kRetrainDone) == 0 && ++reads < kRetrainWaitReads) {
        }
        if (reads == kRetrainWaitReads) {
            Error() << "COrlinMcControl::RetrainMemory() - MCD " << mcd
                    << " did not finish retraining" << std::endl;
        }
    }
    RestoreSelection();
    m_pDevice->MMRegWrite32(kMcTrainingHold, 0);
    pravik::toolroot::Environment()->MicroSecondDelay(kRetrainSettleMicroseconds);
}

std::uint32_t COrlinMcControl::GetChannelCount()
{
    return pravik::mc::ChannelCount(m_pDevice);
}

bool COrlinMcControl::GetUcodeVersion(std::uint32_t* number, char* text)
{
    const std::uint32_t id = ReadIoDebug(kMcIoDebugUcodeVersion);
    if (number != nullptr) {
        *number = FieldOf(id, kMcIoDebugUcodeVersionOnes) +
                  10 * FieldOf(id, kMcIoDebugUcodeVersionTens) +
                  100 * FieldOf(id, kMcIoDebugUcodeVersionHundreds);
    }
    if (text != nullptr) {
        std::snprintf(text, kMicrocodeTextSize, "%0.2f, %d",
                      static_cast<double>(
                          static_cast<float>(FieldOf(id, kMcIoDebugUcodeVersionHundreds)) / 100.0f),
                      static_cast<int>(FieldOf(id, kMcIoDebugUcodeVersionTens)));
    }
    return true;
}
