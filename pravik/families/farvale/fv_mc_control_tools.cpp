// The memory controller's console tools (CFVMcConsole) over this control: help, settings and
// AC parameters, the DMA copy, channel lookup, performance counters and replay, the GDDR5
// functions and the miscellaneous functions.
#include <cstring>
#include <string>

#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_mc_console.h"
#include "pravik/families/farvale/fv_mc_control.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/mc_memory_identity.h"
#include "pravik/families/shared/mc/mcd_selection.h"

namespace {

// "2.55, 15" and its end: the microcode revision text of Gddr5Functions code 17.
constexpr std::size_t kRevisionTextBytes = 9;

}  // namespace

// The control as its console tools' host.
class CFVMcControlConsoleHost final : public CFVMcConsoleHost {
public:
    // Both arguments are borrowed and must outlive the host, which WithConsole keeps only for the
    // length of one tool call.
    CFVMcControlConsoleHost(CFVMcControl& control, CGraphicsDevice* device)
        : m_control(control), m_device(device)
    {
    }

    std::uint32_t ToolRead(std::uint32_t reg) override { return m_device->MMRegRead32(reg); }
    void ToolWrite(std::uint32_t reg, std::uint32_t value) override
    {
        m_device->MMRegWrite32(reg, value);
    }
    std::uint32_t ToolReadIoDebug(std::uint32_t index) override
    {
        return pravik::mc::ReadIoDebug(m_device, index);
    }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        pravik::mc::WriteIoDebug(m_device, index, value);
    }
    void ToolSelectMcd(std::uint32_t mcd) override
    {
        // The reads after the selection drop their values; they are there so that the selection
        // has reached the chip before the tool's next register access.
        m_control.Selection().Select(mcd);
        m_device->MMRegRead32(pravik::mc::kMcConfig);
        if (m_control.Selection().HasTileSelect()) {
            m_device->MMRegRead32(pravik::mc::kMcTileSelect);
        }
    }
    void ToolSelectAllMcds() override { m_control.Selection().SelectAll(true); }
    // There is one slot, so a second save replaces the first and nested save and restore pairs are
    // not supported.
    void ToolSaveSelection() override
    {
        m_savedMcConfig = m_device->MMRegRead32(pravik::mc::kMcConfig);
        if (m_control.Selection().HasTileSelect()) {
            m_savedTileSelect = m_device->MMRegRead32(pravik::mc::kMcTileSelect);
        }
    }
    // Must follow ToolSaveSelection on the same host: before that, the saved values are still zero
    // and would be written to the selection registers.
    void ToolRestoreSelection() override
    {
        m_device->MMRegWrite32(pravik::mc::kMcConfig, m_savedMcConfig);
        // The same condition as in the save, so the tile select register is written back only on
        // chips where it was read.
        if (m_control.Selection().HasTileSelect()) {
            m_device->MMRegWrite32(pravik::mc::kMcTileSelect, m_savedTileSelect);
        }
    }
    std::uint32_t ToolChannelCount() override { return m_control.GetChannelCount(); }
    void ToolDelay(std::uint32_t microseconds) override
    {
        m_device->MicroSecondDelay(microseconds);
    }

    CGraphicsDevice* ToolDevice() override { return m_device; }
    FVMcMemoryFacts MemoryFacts() override
    {
        // The braces fill FVMcMemoryFacts by position, the inner group being its first member. A
        // reordering or a new field there has to be repeated here, and neighbouring fields of the
        // same type would be swapped without a compiler error.
        const CFVMcControl::MemoryIdentity& m = m_control.m_memory;
        return {{m.memoryTypeName, m.chipName, m.modeRegister1, m.rankBit, m.bankBits,
                 m.powerStateByte, m.vrefMiscSelect},
                m.vrefMiscRegister,
                m.timingCasLatency,
                m.casLatency,
                m.timingWriteLatency,
                m.writeLatency,
                m.seqBurstLengthLog2,
                m.burstLengthLog2,
                m.writeRecovery,
                {m.channelAddressBits[0], m.channelAddressBits[1], m.channelAddressBits[2]}};
    }
    std::uint32_t ReadFB32(std::uint32_t offset) override
    {
        // Frame buffer words go through the control's indirect access with a second argument of 0,
        // and WriteFB32 uses the same path, so the two address the same word for one offset.
        return m_control.ReadIndirectReg(offset, 0);
    }
    void WriteFB32(std::uint32_t offset, std::uint32_t value) override
    {
        m_control.WriteIndirectReg(offset, 0, value);
    }
    // Returns quietly without training when no microcode version is reported or the memory
    // controller does not go idle.
    void RunTraining() override { m_control.ApplyOffsetChanges(); }
    void SetDisplayFetch(bool enable) override { m_control.SetDisplayHold(enable ? 1 : 0); }
    // A result of 0 stands for automatic read training; see GetReadDelayCode.
    std::int8_t GetFixedRxTraining() override { return m_control.GetReadDelayCode(); }
    std::string SetVendorName(std::uint32_t id) override
    {
        // The name is written into the control's own memory identity, so it stays there after the
        // console is gone; the caller gets a separate string.
        pravik::mc::NameMemoryVendor(m_control.m_memory.vendorName, id);
        return m_control.m_memory.vendorName;
    }
    void SetPartNumber(const std::string& part) override
    {
        char* field = m_control.m_memory.partNumber;
        // One byte is kept back for the end mark, so a longer part number is cut to fit. The size
        // is taken of the member itself, since that of field would be the size of a pointer.
        const std::size_t length = std::min(part.size(), sizeof m_control.m_memory.partNumber - 1);
        std::memcpy(field, part.data(), length);
        field[length] = '\0';
    }
    std::vector<McListedRegister> ReadGddr5InitList() override
    {
        // The list is empty for memory other than GDDR5, as ChooseRegisterTables sets it.
        return m_control.ReadInitList(m_control.InitList(), McUnmatchedInitEntry::kLeftOut);
    }
    // The buffer belongs to the control because a new console is built for each call: what one
    // tool call leaves in it is still there for the next.
    std::vector<std::uint32_t>& ScratchBuffer() override { return m_control.m_scratchBuffer; }
    void StoreClocks(std::uint32_t engineClock, std::uint32_t memoryClock) override
    {
        // Kept in the control for the same reason as the scratch buffer, as host and console end
        // with the call.
        m_control.m_engineClock = engineClock;
        m_control.m_memoryClock = memoryClock;
    }

private:
    CFVMcControl& m_control;
    CGraphicsDevice* m_device;
    // The selection as ToolSaveSelection last read it; valid only within the tool call that saved
    // it.
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedTileSelect = 0;
};

namespace {

// Builds a fresh host and console for one tool call and passes on the tool's result. The console
// refers to the host, so the host is declared first and destroyed last. Nothing stored in either
// object lasts to the next call; lasting state has to sit in the control.
template <class Tool>
bool WithConsole(CFVMcControl& control, CGraphicsDevice* device,
                 const pravik::mc::TuningMenuSeams& seams, Tool tool)
{
    CFVMcControlConsoleHost host(control, device);
    CFVMcConsole console(host);
    // The seams have to be in place before the tool runs, since the new console knows nothing of
    // those given to earlier ones.
    console.SetTuningMenuSeams(seams);
    return tool(console);
}

}  // namespace

bool CFVMcControl::Help(std::uint32_t showInternal)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CFVMcConsole& console) { return console.Help(showInternal != 0); });
}

bool CFVMcControl::DisplaySettings()
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [](CFVMcConsole& console) { return console.DisplaySettings(); });
}

bool CFVMcControl::DisplayAcParams(std::uint32_t /*option*/)
{
    // The option is accepted for the interface's sake and has no effect.
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [](CFVMcConsole& console) { return console.DisplayAcParams(); });
}

bool CFVMcControl::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize,
                                 std::uint32_t destination, std::uint32_t count)
{
    // The lambda captures by reference, which holds because WithConsole runs it before returning
    // and does not keep it.
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CFVMcConsole& console) {
        return console.MemoryCopyDMA(source, chunkSize, destination, count);
    });
}

bool CFVMcControl::AddressToChannel(std::uint32_t address, std::uint32_t* channel)
{
    // A missing output pointer ends the call as a failure before a console is built, so no
    // register is touched.
    return channel != nullptr &&
           WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CFVMcConsole& console) {
               return console.GetAddressChannel(address, channel);
           });
}

bool CFVMcControl::SelectPerfCounterEvent(std::uint32_t mode)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CFVMcConsole& console) { return console.SetupPerfCounters(mode); });
}

bool CFVMcControl::ReadPerfCounters(std::uint32_t mode, std::uint32_t* record)
{
    // The record is where the counters go, so a null one fails here, before the counters are
    // accessed.
    return record != nullptr &&
           WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CFVMcConsole& console) {
               return console.ReadPerfCounters(mode, record);
           });
}

bool CFVMcControl::SetReplay(std::uint32_t enable)
{
    // Any nonzero value switches replay on; the console sees only true or false.
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CFVMcConsole& console) { return console.SetReplay(enable != 0); });
}

// The argument block comes as u32 words behind the text pointer.
bool CFVMcControl::Gddr5Functions(std::uint32_t command, std::uint32_t* value, char* text)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CFVMcConsole& console) {
        // The caller's text has to be aligned for 32-bit words, as the console treats it as
        // std::int32_t. For code 17 it also needs room for 9 bytes, the 8 characters of the
        // longest revision text and the end mark.
        return console.Gddr5Functions(command, value,
                                      static_cast<std::int32_t*>(static_cast<void*>(text)),
                                      kRevisionTextBytes);
    });
}

// The text argument is the calling program's name (the tuning menu's).
bool CFVMcControl::MiscFunctions(std::uint32_t command, std::uint32_t* value, std::uint32_t* extra)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CFVMcConsole& console) {
        // The third argument is declared as a word pointer but is read as characters, so callers
        // must pass a C string or, as AfterDelayChange does, null.
        return console.MiscFunctions(command, value, reinterpret_cast<const char*>(extra));
    });
}

bool CFVMcControl::SaveRestoreFramebuffer(std::int8_t mode)
{
    // The saving and the restoring call each get their own console, so data that has to pass from
    // one to the other must live in the control and not in the console.
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CFVMcConsole& console) { return console.SaveRestoreFrameBuffer(mode); });
}

void CFVMcControl::SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams)
{
    // Takes effect from the next tool call, when WithConsole hands the stored seams to the new
    // console.
    m_tuningMenuSeams = std::move(seams);
}
