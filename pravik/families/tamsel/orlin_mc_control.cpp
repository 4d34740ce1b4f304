#include "pravik/families/tamsel/orlin_mc_control.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc_phy_layout.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"

using namespace orlin_mc;

namespace {

constexpr std::uint32_t kSettleMicroseconds = 1000;
constexpr std::uint32_t kIdleWaitReads = 100000;

// The PHY's words: the data value also goes to the WCK phase words, the strobe value to the
// DBI and EDC ones; calibration flags only in bits 0 and 4.
constexpr std::uint32_t kEdcRxPhaseD0 = 265;
constexpr std::uint32_t kDbiTxPhaseD0 = 296;
constexpr std::uint32_t kEdcTxPhaseD0 = 297;
constexpr std::uint32_t kWckTxPhaseD0 = 298;
constexpr std::uint32_t kD1Words = 16;  // a D1 phase word follows its D0 word by 16
constexpr std::uint32_t kDataTxWords[] = {kWckTxPhaseD0, kWckTxPhaseD0 + kD1Words};
constexpr std::uint32_t kStrobeTxWords[] = {kDbiTxPhaseD0, kDbiTxPhaseD0 + kD1Words, kEdcTxPhaseD0,
                                            kEdcTxPhaseD0 + kD1Words};
constexpr std::uint32_t kCalibrationAllowed[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x11, 0x11};
constexpr std::uint32_t kImpedance[] = {kImpedanceControl, kImpedanceControl1};
constexpr std::uint32_t kVrefTransmit[] = {kTxControlDphy0D0, kTxControlDphy1D0, kTxControlDphy0D1,
                                           kTxControlDphy1D1};

// The clock phase goes to every byte; strengths are P and N of six bits each. The memory size
// is the whole register, set to any value; DDR3 is memory type 11.
constexpr McPhyVariant kOrlinPhy = {
    .edcRxPhase = kEdcRxPhaseD0,
    .clockTxSpread = 0x01010101,
    .dataTxWords = kDataTxWords,
    .strobeTxWords = kStrobeTxWords,
    .writeClockDelays = true,
    .strengthAllowed = 0x3F3F,
    .calibrationAllowed = kCalibrationAllowed,
    .impedance = kImpedance,
    .vrefTransmit = kVrefTransmit,
};

const McLayout& OrlinLayout()
{
    static const CMcPhyLayout layout(
        kOrlinPhy, pravik::mc::ArbConfiguration(true, {kMemorySizeMb}, {kSeqMisc0, 11}));
    return layout.Layout();
}

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

const NamedCode kMemoryTypes[] = {{1, "DDR1"},  {2, "DDR2"},  {3, "GDDR3"},
                                  {11, "DDR3"}, {4, "GDDR4"}, {5, "GDDR5"}};
const NamedCode kVendors[] = {{1, "SAMSUNG"}, {2, "QIMONDA"}, {3, "ELPIDA"}, {4, "ETRON"},
                              {5, "NANYA"},   {6, "HYNIX"},   {7, "MOSEL"},  {8, "WINBOND"},
                              {9, "ESMT"},    {15, "MICRON"}};

template <std::size_t Size, std::size_t Count>
void CopyName(char (&target)[Size], const NamedCode (&names)[Count], std::uint32_t code,
              const char* other)
{
    const char* name = other;
    for (const NamedCode& entry : names) {
        if (entry.code == code) {
            name = entry.name;
        }
    }
    std::snprintf(target, Size, "%s", name);
}

}  // namespace

COrlinMcControl::COrlinMcControl(CGraphicsDevice* device) : CMcFieldControl(device, OrlinLayout())
{
    ReadMemoryConfiguration();
}

COrlinMcControl::COrlinMcControl(const COrlinMcControl& other)
    : CMcFieldControl(other.m_pDevice, other.m_layout),
      m_registerTable(other.m_registerTable),
      m_registerCount(other.m_registerCount),
      m_groupNames(other.m_groupNames),
      m_groupCount(other.m_groupCount),
      m_savedMcConfig(other.m_savedMcConfig),
      m_savedTileSelect(other.m_savedTileSelect),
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
    const std::uint32_t misc0 = m_pDevice->MMRegRead32(kSeqMisc0);
    CopyName(m_memory.typeName, kMemoryTypes, Bits(misc0, 31, 28), "MEM");
    SelectAllMcds();
    const std::uint32_t ramConfig = m_pDevice->MMRegRead32(kArbRamConfig);
    m_memory.bankBits = Bits(ramConfig, 1, 0) + 2;
    m_memory.rankBit = Bits(ramConfig, 2, 2);
    m_memory.channelCode = Bits(m_pDevice->MMRegRead32(kSharedChannelMap), 13, 12);
    m_memory.asicBurstCode = 3 - Bits(m_pDevice->MMRegRead32(kSeqDram), 14, 14);
    const bool primaryTimings = Bits(m_pDevice->MMRegRead32(kTimingSet), 16, 16) != 0;
    m_memory.asicCasLatency =
        Bits(m_pDevice->MMRegRead32(primaryTimings ? kSeqCasTiming : kSeqCasTimingLp), 28, 24);
    const std::uint32_t writeLatency = Bits(
        m_pDevice->MMRegRead32(primaryTimings ? kSeqWriteControlD0 : kSeqWriteControlD0Lp), 7, 4);
    m_memory.asicWriteLatency =
        (writeLatency + 1) / 2 + Bits(m_pDevice->MMRegRead32(kWriteLatencyExtra), 3, 2);
    DecodeMemoryVendor(static_cast<std::uint8_t>(Bits(misc0, 11, 8)));
    const std::uint32_t modeRegisters01 = m_pDevice->MMRegRead32(kModeRegisters01);
    const std::uint32_t modeRegisters23 = m_pDevice->MMRegRead32(kModeRegisters23);
    m_memory.mr0 = Bits(modeRegisters01, 15, 0);
    m_memory.mr1 = Bits(modeRegisters01, 31, 16);
    m_memory.mr2 = Bits(modeRegisters23, 15, 0);
    DecodeModeRegisters(m_memory.mr0, m_memory.mr2);
    m_memory.strobeMode = 0;
    if (Bits(modeRegisters23, 21, 21) != 0) {
        const std::uint32_t threshold = Bits(m_pDevice->MMRegRead32(kSeqMisc7), 19, 16);
        const std::uint32_t clockCode = Bits(m_pDevice->MMRegRead32(kMemoryClockCode), 27, 24);
        m_memory.strobeMode = clockCode >= threshold ? 2 : 1;
        m_memory.strobeModeRegister = clockCode >= threshold ? kSeqMisc5 : kSeqMisc6;
    }
    RestoreSelection();
    ChooseRegisterTables();
}

void COrlinMcControl::DecodeMemoryVendor(std::uint8_t code)
{
    CopyName(m_memory.vendorName, kVendors, code, "UNKNOWN");
}

bool COrlinMcControl::IsType(const char* name) const
{
    return std::memcmp(m_memory.typeName, name, std::strlen(name) + 1) == 0;
}

void COrlinMcControl::DecodeModeRegisters(std::uint32_t mr0, std::uint32_t mr2)
{
    MemoryConfiguration& m = m_memory;
    if (IsType("GDDR5")) {
        m.dramCasLatency = Bits(mr0, 6, 3) + 5;
        m.dramWriteLatency = Bits(mr0, 2, 0);
        m.dramBurstCode = 3;
        m.dramWriteRecovery = (mr0 >> 8) + 4;
    } else if (IsType("GDDR4")) {
        const std::uint32_t cas = Bits(mr0, 6, 3);
        m.dramCasLatency = cas < 6 ? cas + 16 : cas;
        m.dramWriteLatency = Bits(mr0, 11, 9);
        m.dramBurstCode = 3;
    } else if (IsType("GDDR3")) {
        const std::uint32_t cas = Bits(mr0, 6, 4);
        if (std::strcmp(m.vendorName, "QIMONDA") == 0) {
            m.dramCasLatency = cas == 7 ? 7 : cas + 8;
        } else if (Bits(mr0, 2, 2) != 0) {
            m.dramCasLatency = cas + 12;
        } else {
            m.dramCasLatency = cas < 5 ? cas + 8 : cas;
        }
        m.dramWriteLatency = Bits(mr0, 11, 9);
        m.dramBurstCode = Bits(mr0, 1, 0);
    } else if (IsType("DDR3")) {
        m.dramCasLatency = Bits(mr0, 2, 2) * 8 + Bits(mr0, 6, 4) + 4;
        m.dramWriteLatency = Bits(mr2, 5, 3) + 5;
        m.dramBurstCode = Bits(mr0, 1, 0) != 0 ? 2 : 3;
    } else if (IsType("DDR2")) {
        m.dramCasLatency = Bits(mr0, 7, 4);
        m.dramWriteLatency = m.dramCasLatency - 1;
        m.dramBurstCode = Bits(mr0, 1, 0);
    } else {
        m.dramCasLatency = Bits(mr0, 7, 4);
        m.dramWriteLatency = 1;
        m.dramBurstCode = Bits(mr0, 1, 0);
    }
}

void COrlinMcControl::SettleAfterTuning()
{
    SyncMclkYclk();
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
    m_pDevice->MicroSecondDelay(kSettleMicroseconds);
}

void COrlinMcControl::SaveSelection()
{
    m_savedMcConfig = m_pDevice->MMRegRead32(kMcConfig);
    m_savedTileSelect = m_pDevice->MMRegRead32(kTileSelect);
}

void COrlinMcControl::RestoreSelection()
{
    m_pDevice->MMRegWrite32(kMcConfig, m_savedMcConfig);
    m_pDevice->MMRegWrite32(kTileSelect, m_savedTileSelect);
}

void COrlinMcControl::SelectAllMcds()
{
    m_pDevice->MMRegWrite32(kTileSelect, kAllMcds);
    m_pDevice->MMRegWrite32(kMcConfig, kAllMcds);
}

void COrlinMcControl::SelectMcd(std::uint32_t mcd)
{
    m_pDevice->MMRegWrite32(kMcConfig, McConfigOf(mcd));
    m_pDevice->MMRegWrite32(kTileSelect, TileSelectOf(mcd));
}

bool COrlinMcControl::WaitForMcIdle(const char* operation)
{
    for (std::uint32_t reads = 0; reads < kIdleWaitReads; ++reads) {
        if (Bits(m_pDevice->MMRegRead32(kGuiStatus), 13, 8) == 0) {
            return true;
        }
    }
    CToolLog::Instance()->Error << "COrlinMcControl::" << operation
                                << "() - memory controller not idle, giving up" << std::endl;
    return false;
}

void COrlinMcControl::AfterTimingChange()
{
    SettleAfterTuning();
}

void COrlinMcControl::AfterOffsetChange()
{
    RetrainMemory();
}
