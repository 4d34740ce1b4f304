#include "pravik/families/tamsel/orlin_mc_control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mc_phy_layout.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;
using namespace pravik::mc::fields;

namespace {

constexpr std::uint32_t kSettleMicroseconds = 1000;

// Calibration flags only in bits 0 and 4.
constexpr std::uint32_t kCalibrationAllowed[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x11, 0x11};

// The clock phase goes to every byte. The memory size is the whole register, set to any value;
// DDR3 is memory type 11.
constexpr McPhyVariant kOrlinPhy = pravik::mc::OrlinPhy(0x01010101, kCalibrationAllowed);

const McLayout& OrlinLayout()
{
    static const CMcPhyLayout layout(
        kOrlinPhy, pravik::mc::ArbConfiguration(true, {kMcMemorySize}, {kMcSeqMisc0, 11}));
    return layout.Layout();
}

}  // namespace

COrlinMcControl::COrlinMcControl(CGraphicsDevice* device)
    : CTiledMcControl(device, OrlinLayout(), "COrlinMcControl", true, {false, true})
{
    ReadMemoryConfiguration();
}

COrlinMcControl::COrlinMcControl(const COrlinMcControl& other)
    : CTiledMcControl(other),
      m_memory(other.m_memory),
      m_memoryClock(other.m_memoryClock),
      m_engineClock(other.m_engineClock),
      m_tuningMenuSeams(other.m_tuningMenuSeams)
{
}

std::unique_ptr<CMcControl> COrlinMcControl::Clone()
{
    return std::unique_ptr<CMcControl>(new (std::nothrow) COrlinMcControl(*this));
}

void COrlinMcControl::ReadMemoryConfiguration()
{
    SaveSelection();
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kMcSeqMisc0);
    pravik::mc::NameMemoryType(m_memory.typeName, FieldOf(misc0, kMcSeqMisc0Type));
    SelectAllMcds();
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kMcArbRamcfg);
    m_memory.bankBits = FieldOf(ramConfig, kMcArbRamcfgBankCode) + 2;
    m_memory.rankBit = FieldOf(ramConfig, kMcArbRamcfgRank);
    m_memory.channelCode = ReadField(kMcSharedChmapChannels);
    m_memory.asicBurstCode = 3 - ReadField(kMcSeqDramShortBurst);
    const bool primaryTimings = ReadField(kMcTimingSetPrimary) != 0;
    m_memory.asicCasLatency =
        FieldOf(m_pDevice->MMRegRead32(primaryTimings ? kMcSeqCasTiming : kMcSeqCasTimingLp),
                kMcSeqCasTimingCl);
    const std::uint32_t writeLatency =
        FieldOf(m_pDevice->MMRegRead32(primaryTimings ? kMcSeqWrCtlD0 : kMcSeqWrCtlD0Lp),
                kMcSeqWrCtlD0OrlinLatency);
    m_memory.asicWriteLatency = (writeLatency + 1) / 2 + ReadField(kMcSeqTxframingByte0D0Latency);
    DecodeMemoryVendor(static_cast<std::uint8_t>(FieldOf(misc0, kMcSeqMisc0Vendor)));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kMcSeqMisc1);
    const std::uint32_t modeRegisters23 = m_pDevice->MMRegRead32(kMcSeqReserveM);
    m_memory.mr0 = FieldOf(modeRegisters01, kMcSeqMisc1Mr0);
    m_memory.mr1 = FieldOf(modeRegisters01, kMcSeqMisc1Mr1);
    m_memory.mr2 = FieldOf(modeRegisters23, kMcSeqReserveMMr2);
    DecodeModeRegisters(m_memory.mr0, m_memory.mr2);
    m_memory.strobeMode = 0;
    if (pravik::mc::IsSet(modeRegisters23, kMcSeqReserveMStrobeMode)) {
        const std::uint32_t threshold = ReadField(kMcSeqMisc7StrobeThreshold);
        const std::uint32_t clockCode = ReadField(kMcSeqCgClockCode);
        m_memory.strobeMode = clockCode >= threshold ? 2 : 1;
        m_memory.strobeModeRegister = clockCode >= threshold ? kMcSeqMisc5 : kMcSeqMisc6;
    }
    RestoreSelection();
    ChooseRegisterTables();
}

void COrlinMcControl::DecodeMemoryVendor(std::uint8_t code)
{
    pravik::mc::NameMemoryVendor(m_memory.vendorName, code);
}

bool COrlinMcControl::IsType(const char* name) const
{
    return std::memcmp(m_memory.typeName, name, std::strlen(name) + 1) == 0;
}

void COrlinMcControl::DecodeModeRegisters(std::uint32_t mr0, std::uint32_t mr2)
{
    const pravik::mc::DramLatencies latencies =
        pravik::mc::DecodeModeRegisters(m_memory.typeName, m_memory.vendorName, mr0, mr2);
    m_memory.dramCasLatency = latencies.casLatency;
    m_memory.dramWriteLatency = latencies.writeLatency;
    m_memory.dramBurstCode = latencies.burstCode;
    m_memory.dramWriteRecovery = latencies.writeRecovery;
}

void COrlinMcControl::SettleAfterTuning()
{
    SyncMclkYclk();
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
}

void COrlinMcControl::SaveSelection()
{
    m_selection.Save();
}

void COrlinMcControl::RestoreSelection()
{
    m_selection.Restore();
}

void COrlinMcControl::SelectAllMcds()
{
    m_selection.SelectAll();
}

void COrlinMcControl::SelectMcd(std::uint32_t mcd)
{
    m_selection.Select(mcd);
}

void COrlinMcControl::AfterTimingChange()
{
    SettleAfterTuning();
}

void COrlinMcControl::AfterRegisterListWrite()
{
    SettleAfterTuning();
}

void COrlinMcControl::AfterOffsetChange()
{
    RetrainMemory();
}
