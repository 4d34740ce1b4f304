// The memory controller's console tools (CGVMcConsole) over this control: configuration keys,
// help, displays, the GDDR5 and miscellaneous functions, GECC and the DMA copy.
#include <cstring>
#include <string>

#include "pravik/base/tool_root.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/gorvale/gv_mc_control.h"
#include "pravik/families/shared/mc/mc_register_catalogue.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/hwaccess/environment/environment.h"

using namespace pravik::mc::sorlen_regs;

namespace {

// The microcode version text of Gddr5Functions code 17.
constexpr std::size_t kUcodeTextBytes = 32;

}  // namespace

// The control as its console tools' host.
class CGVMcControlConsoleHost final : public CGVMcConsoleHost {
public:
    CGVMcControlConsoleHost(CGVMcControl& control, CGraphicsDevice* device)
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
        return m_control.ReadMcIoDebugReg(index);
    }
    void ToolWriteIoDebug(std::uint32_t index, std::uint32_t value) override
    {
        m_control.WriteMcIoDebugReg(index, value);
    }
    // The MCD only; the MCC select stays.
    void ToolSelectMcd(std::uint32_t mcd) override
    {
        ToolWrite(kMcTileSelect, pravik::mc::InField(kMcTileSelectReadSelect, mcd) |
                                     pravik::mc::InField(kMcTileSelectWriteMask, 1u << mcd));
        ToolRead(kMcTileSelect);
    }
    void ToolSelectAllMcds() override { m_control.SelectRegisterInstance(0xF); }
    void ToolSaveSelection() override
    {
        m_savedMcc = ToolRead(kMcConfig);
        m_savedMcd = ToolRead(kMcTileSelect);
    }
    void ToolRestoreSelection() override
    {
        ToolWrite(kMcConfig, m_savedMcc);
        ToolRead(kMcConfig);
        ToolWrite(kMcTileSelect, m_savedMcd);
        ToolRead(kMcTileSelect);
    }
    std::uint32_t ToolChannelCount() override { return m_control.GetChannelCount(); }
    void ToolDelay(std::uint32_t microseconds) override
    {
        m_device->MicroSecondDelay(microseconds);
    }

    CGraphicsDevice* ToolDevice() override { return m_device; }
    GVMcMemoryFacts MemoryFacts() override
    {
        const CGVMcControl::MemoryIdentity& m = m_control.Memory();
        GVMcMemoryFacts facts;
        facts.typeName = m.memoryType;
        facts.chipName = m.chipName;
        facts.borrak = pravik::IsBorrakDevice(m_device);
        facts.deviceId = m_device->GetDeviceID();
        facts.modeRegister1 = m.mr1;
        facts.rankBit = m.rankBit;
        facts.bankBits = m.bankBits;
        facts.columnBits = m.columnBits;
        facts.rowBits = m.rowBits;
        facts.powerState = m.dpmState;
        facts.strobeMode = m.strobeMode;
        facts.strobeModeRegister = m.strobeModeReg;
        facts.asicCasLatency = m.asicCasLatency;
        facts.dramCasLatency = m.dramCasLatency;
        facts.asicWriteLatency = m.asicWriteLatency;
        facts.dramWriteLatency = m.dramWriteLatency;
        facts.asicBurstCode = m.asicBurstCode;
        facts.dramBurstCode = m.dramBurstCode;
        facts.dramWriteRecovery = m.dramWriteRecovery;
        facts.initMccSelect = m.initMccSelect;
        return facts;
    }
    std::uint32_t ReadFB32(std::uint32_t address) override
    {
        return m_control.ReadIndirectReg(address, 0);
    }
    void WriteFB32(std::uint32_t address, std::uint32_t value) override
    {
        m_control.WriteIndirectReg(address, 0, value);
    }
    std::vector<std::uint32_t> ActiveChannels() override
    {
        return m_control.GetActiveChannelList();
    }
    std::uint32_t McdCount() override { return m_control.GetMcdCount(); }
    std::uint32_t MccCount() override { return m_control.GetMccCount(); }
    std::uint32_t ChannelCountCode(std::uint32_t channels) override
    {
        return CGVMcControl::ChannelCountToCode(channels);
    }
    std::string ChannelName(std::uint32_t channel) override
    {
        return CGVMcControl::BorrakChannelName(channel);
    }
    std::uint32_t DetectMemorySize() override { return m_control.ProbeMemorySize(); }
    void WaitForMcIdle() override { m_control.WaitForMcIdle("ReadGddr5ModeData"); }
    std::uint32_t McUcodeVersion(std::string* text) override
    {
        std::uint32_t code = 0;
        char buffer[kUcodeTextBytes] = {};
        m_control.GetMcUcodeVersion(&code, buffer, sizeof buffer);
        *text = buffer;
        return code;
    }
    std::int8_t ReadDllDelay() override
    {
        return static_cast<std::int8_t>(m_control.GetReadDllDelay());
    }
    void RunTraining() override { m_control.ApplyOffsetChanges(); }
    void WriteRegAndMirrors(std::uint32_t reg, std::uint32_t value) override
    {
        m_control.WriteRegAndMirrors(reg, value, 1);
    }
    std::string LookupGddr5PartNumber(std::uint32_t vendor, std::uint32_t revision,
                                      std::uint32_t density, std::string* vendorName) override
    {
        m_control.LookupGddr5PartNumber(static_cast<std::uint8_t>(vendor),
                                        static_cast<std::uint8_t>(revision), density);
        *vendorName = m_control.Memory().vendorName;
        return m_control.Memory().partNumber;
    }
    std::vector<McListedRegister> ReadGddr5InitList() override
    {
        return m_control.ReadInitList(m_control.InitList(), McUnmatchedInitEntry::kListed);
    }
    void SaveFrameBufferStart() override { m_control.SaveFrameBufferStart(); }
    void RestoreFrameBufferStart() override { m_control.RestoreFrameBufferStart(); }
    void StoreClocks(std::uint32_t engineClock, std::uint32_t memoryClock) override
    {
        m_control.m_engineClock = engineClock;
        m_control.m_memClock = memoryClock;
    }
    void SetDisplayFetch(bool enable) override { m_control.SetDisplayHold(enable ? 1 : 0); }
    void EnvironmentDelay(std::uint32_t microseconds) override
    {
        pravik::toolroot::Environment()->MicroSecondDelay(microseconds);
    }

private:
    CGVMcControl& m_control;
    CGraphicsDevice* m_device;
    std::uint32_t m_savedMcc = 0;
    std::uint32_t m_savedMcd = 0;
};

namespace {

template <class Tool>
bool WithConsole(CGVMcControl& control, CGraphicsDevice* device,
                 const pravik::mc::TuningMenuSeams& seams, Tool tool)
{
    CGVMcControlConsoleHost host(control, device);
    CGVMcConsole console(host);
    console.SetTuningMenuSeams(seams);
    return tool(console);
}

}  // namespace

bool CGVMcControl::GetConfig(std::uint32_t item, std::uint32_t* value)
{
    return value != nullptr &&
           WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.GetConfig(item, value); });
}

bool CGVMcControl::SetConfig(std::uint32_t item, std::uint32_t value)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.SetConfig(item, value); });
}

bool CGVMcControl::Help(std::uint32_t more)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.Help(more != 0); });
}

bool CGVMcControl::DisplaySettings()
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [](CGVMcConsole& console) { return console.DisplaySettings(); });
}

bool CGVMcControl::DisplayAcParams(std::uint32_t value)
{
    return value != 0 || DisplayAcParams(static_cast<const char*>(nullptr));
}

bool CGVMcControl::DisplayAcParams(const char* name)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.DisplayAcParams(name); });
}

bool CGVMcControl::Gddr5Functions(std::uint32_t code, std::uint32_t* value, char* text)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CGVMcConsole& console) {
        return console.Gddr5Functions(code, value,
                                      static_cast<std::int32_t*>(static_cast<void*>(text)),
                                      text != nullptr ? kUcodeTextBytes : 0);
    });
}

bool CGVMcControl::MiscFunctions(std::uint32_t code, std::uint32_t* value, std::uint32_t* extra)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CGVMcConsole& console) {
        return console.MiscFunctions(code, value,
                                     static_cast<const char*>(static_cast<const void*>(extra)));
    });
}

bool CGVMcControl::GetGECC(std::uint32_t* state)
{
    return state != nullptr &&
           WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.GetGECC(state); });
}

bool CGVMcControl::SetGECC(std::uint32_t state)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.SetGECC(state); });
}

bool CGVMcControl::MemoryCopyDMA(std::uint32_t source, std::uint32_t chunkSize,
                                 std::uint32_t destination, std::uint32_t count)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams, [&](CGVMcConsole& console) {
        return console.MemoryCopyDMA(source, chunkSize, destination, count);
    });
}

bool CGVMcControl::SaveRestoreFrameBuffer(std::int8_t op)
{
    return WithConsole(*this, m_pDevice, m_tuningMenuSeams,
                       [&](CGVMcConsole& console) { return console.SaveRestoreFrameBuffer(op); });
}

void CGVMcControl::SetTuningMenuSeams(pravik::mc::TuningMenuSeams seams)
{
    m_tuningMenuSeams = std::move(seams);
}
