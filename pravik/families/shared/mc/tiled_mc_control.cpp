/*
 * Serves register access by offset, name, list and group by passing calls to a catalogue that
 * shares the tile selection, and carries out the memory DLL resets itself. The rules given at
 * construction shape the catalogue's name matching and the row filter. The DLL resets write
 * mode-register commands straight to the device in a strict order, with an idle wait or delays
 * between them. Frame buffer words are reached through a 64-bit offset joined from two halves.
 */
#include "pravik/families/shared/mc/tiled_mc_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_channel_map.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

namespace {

std::uint64_t FrameBufferOffset(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0x10 give 0x100000010.
    return (std::uint64_t{offsetHigh} << 32) | offsetLow;
}

// This bounds the number of status reads, not a time, so the longest wait depends on how fast the
// register reads are.
constexpr std::uint32_t kIdleWaitReads = 100000;
constexpr std::uint32_t kDllResetMicroseconds = 2000;

// The mode-register command that issues (bit 16) mode register 0 with its DLL-reset bit (8) and
// bit 20 set.
constexpr std::uint32_t kDllResetModeCommand = 0x110100;

}  // namespace

CTiledMcControl::CTiledMcControl(CGraphicsDevice* device, const McLayout& layout, const char* owner,
                                 bool tileSelect, const McCatalogueRules& rules)
    : CMcFieldControl(device, layout),
      m_selection(device, tileSelect),
      m_owner(owner),
      m_rules(rules),
      m_catalogue(device, m_selection, rules.caseBlindNames)
{
}

// The base is built anew from the device and layout, while the selection, rules and catalogue are
// copied from the other object.
CTiledMcControl::CTiledMcControl(const CTiledMcControl& other)
    : CMcFieldControl(other.m_pDevice, other.m_layout),
      m_selection(other.m_selection),
      m_owner(other.m_owner),
      m_rules(other.m_rules),
      m_catalogue(other.m_catalogue)
{
}

// Without the rule the caller's flag is ignored and the catalogue is given 1. RegOffToName and
// ReadRegList pass their flag through here; the includeInternal arguments of the other calls go on
// unfiltered.
std::uint32_t CTiledMcControl::RowFilter(std::uint32_t flag) const
{
    return m_rules.flagFiltersNamedRows ? flag : 1;
}

bool CTiledMcControl::ReadReg(std::uint32_t offset, std::uint32_t* value)
{
    return m_catalogue.ReadReg(offset, value);
}

bool CTiledMcControl::WriteReg(std::uint32_t offset, std::uint32_t value)
{
    return m_catalogue.WriteReg(offset, value);
}

bool CTiledMcControl::RegOffToName(std::uint32_t offset, std::uint32_t mcdSelect,
                                   std::uint32_t flag, char* name)
{
    return m_catalogue.RegOffToName(offset, mcdSelect, RowFilter(flag), name);
}

bool CTiledMcControl::RegNameToOff(const char* name, std::uint32_t* offset)
{
    return m_catalogue.RegNameToOff(name, offset);
}

bool CTiledMcControl::GetRegList(std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                 std::uint32_t includeInternal, std::uint32_t* count)
{
    return m_catalogue.GetRegList(offsets, mcdSelects, includeInternal, count);
}

bool CTiledMcControl::ReadRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                                  std::uint32_t flag, std::uint32_t* values, std::uint32_t* count)
{
    return m_catalogue.ReadRegList(offsets, mcdSelects, RowFilter(flag), values, count);
}

bool CTiledMcControl::WriteRegList(const std::uint32_t* offsets, const std::uint32_t* mcdSelects,
                                   const std::uint32_t* values, std::uint32_t* count)
{
    // The hook is passed as a callback so that the catalogue can run it as part of the list write.
    return m_catalogue.WriteRegList(offsets, mcdSelects, values, count,
                                    [this] { AfterRegisterListWrite(); });
}

bool CTiledMcControl::ReadRegGroup(std::uint32_t offset, std::uint32_t* offsets,
                                   std::uint32_t* mcdSelects, std::uint32_t includeInternal,
                                   std::uint32_t* values, std::uint32_t* count)
{
    return m_catalogue.ReadRegGroup(offset, offsets, mcdSelects, includeInternal, values, count);
}

bool CTiledMcControl::WriteRegGroup(std::uint32_t offset, std::uint32_t value,
                                    std::uint32_t* offsets, std::uint32_t* mcdSelects,
                                    std::uint32_t includeInternal, std::uint32_t* count)
{
    return m_catalogue.WriteRegGroup(offset, value, offsets, mcdSelects, includeInternal, count);
}

bool CTiledMcControl::RegOffToGroupName(std::uint32_t offset, std::int32_t includeInternal,
                                        char* name)
{
    // The cast keeps zero and nonzero apart: -1 becomes 0xFFFFFFFF.
    return m_catalogue.RegOffToGroupName(offset, static_cast<std::uint32_t>(includeInternal), name);
}

bool CTiledMcControl::RegGroupNameToOff(const char* name, std::uint32_t* offset,
                                        std::uint32_t includeInternal)
{
    return m_catalogue.RegGroupNameToOff(name, offset, includeInternal);
}

// Polls the busy field without a delay between reads and returns at the first zero. After the last
// read it logs the operation's name and returns false, and the caller decides what to skip.
bool CTiledMcControl::WaitForMcIdle(const char* operation) const
{
    for (std::uint32_t reads = 0; reads < kIdleWaitReads; ++reads) {
        if (pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcBusyStatus), kMcBusyStatusBusy) == 0) {
            return true;
        }
    }
    Error() << m_owner << "::" << operation << "() - memory controller not idle, giving up"
            << std::endl;
    return false;
}

// Clears one bit of the DRAM word, issues the reset commands if the controller goes idle, then
// puts the word back. The result is true in both cases, so a timeout shows only in the log.
bool CTiledMcControl::ResetAsicDll()
{
    const std::uint32_t dram = m_pDevice->MMRegRead32(kMcSeqDram);
    // Mode register 0 as last kept in the misc register is the base of each command, so its other
    // settings are sent again unchanged.
    const std::uint32_t mr0 =
        pravik::mc::FieldOf(m_pDevice->MMRegRead32(kMcSeqMisc1), kMcSeqMisc1Mr0);
    m_pDevice->MMRegWrite32(kMcSeqDram, pravik::mc::WithField(dram, kMcSeqDramBit12, 0));
    if (WaitForMcIdle("ResetAsicDll")) {
        m_pDevice->MMRegWrite32(kMcModeRegisterCommand, mr0 | 0x20000);
        // The OR sets the DLL-reset bit whatever the kept value holds: 0x22 would be sent as
        // 0x110122.
        m_pDevice->MMRegWrite32(kMcModeRegisterCommand, mr0 | kDllResetModeCommand);
        // The delay must stay between the reset and the commands after it, to give the DLL time to
        // settle.
        m_pDevice->MicroSecondDelay(kDllResetMicroseconds);
        // None of these commands adds bit 8, so the reset bit goes back to what the kept mode
        // register has. The order of the writes matters.
        for (const std::uint32_t command : {0x20000u, 0x30000u, 0x130000u}) {
            m_pDevice->MMRegWrite32(kMcModeRegisterCommand, mr0 | command);
        }
    }
    // Outside the idle check, so the saved word returns even when the wait gave up.
    m_pDevice->MMRegWrite32(kMcSeqDram, dram);
    return true;
}

std::uint32_t CTiledMcControl::ReadIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh)
{
    return pravik::mc::ReadFrameBuffer(m_pDevice, FrameBufferOffset(offsetLow, offsetHigh));
}

std::uint32_t CTiledMcControl::WriteIndirectReg(std::uint32_t offsetLow, std::uint32_t offsetHigh,
                                                std::uint32_t value)
{
    pravik::mc::WriteFrameBuffer(m_pDevice, FrameBufferOffset(offsetLow, offsetHigh), value);
    // Zero is the fixed result and says nothing about the write.
    return 0;
}

// Sends the reset command alone, with the caller's wait on both sides: the first lets earlier work
// finish, the second lets the reset take effect. The caller also supplies the mode register value.
// An empty wait throws std::bad_function_call before anything is written.
void CTiledMcControl::ResetDdrMemoryDll(std::uint32_t modeRegister0,
                                        const std::function<void()>& wait)
{
    wait();
    m_pDevice->MMRegWrite32(kMcModeRegisterCommand, modeRegister0 | kDllResetModeCommand);
    wait();
}
