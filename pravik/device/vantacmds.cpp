#include "pravik/device/vantacmds.h"

#include <array>
#include <span>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kCommandRegister = 0x04;
constexpr std::uint32_t kIOMemoryAndBusMaster = 0x7;

enum CommandTable : std::uint8_t {
    kASICInitTable = 0,
    kSetEngineClockTable = 10,
    kSetMemoryClockTable = 11,
    kGetMemoryClockTable = 47,
    kGetEngineClockTable = 48,
    kSpeedFanControlTable = 57,
    kSetVoltageTable = 67,
};

enum VoltageMode : std::uint32_t {
    kVoltageModeLevel = 0,
    kVoltageModeIndex = 6,
};

// Gives the PCI command register its saved value back on every way out.
class CommandRegisterRestore {
public:
    CommandRegisterRestore(CGraphicsDevice* device, std::uint32_t saved)
        : m_pDevice(device), m_Saved(saved)
    {
    }
    ~CommandRegisterRestore() { m_pDevice->WritePCIReg32(kCommandRegister, m_Saved); }

    CommandRegisterRestore(const CommandRegisterRestore&) = delete;
    CommandRegisterRestore& operator=(const CommandRegisterRestore&) = delete;

private:
    CGraphicsDevice* m_pDevice;
    std::uint32_t m_Saved;
};

// A fresh context (the caller's words zero) over the parameter block.
bool ExecWithParameters(CGraphicsDevice* device, std::uint8_t table,
                        std::span<std::uint32_t> parameters)
{
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = static_cast<std::uint32_t>(parameters.size());
    return VANTABIOS_ExecCMD(device, context, table);
}

bool ReadClock(CGraphicsDevice* device, std::uint8_t table, std::uint32_t* clock)
{
    std::array<std::uint32_t, 1> parameters{0};
    if (!ExecWithParameters(device, table, parameters)) {
        return false;
    }
    *clock = parameters[0];
    return true;
}

// Byte 0 the voltage type, byte 1 the mode, bytes 2 and 3 the value.
bool SetVoltageTable(CGraphicsDevice* device, std::uint8_t voltageType, VoltageMode mode,
                     std::uint16_t value)
{
    std::array<std::uint32_t, 1> parameters{voltageType | mode << 8 | std::uint32_t{value} << 16};
    return ExecWithParameters(device, kSetVoltageTable, parameters);
}

}  // namespace

bool VANTABIOS_ExecCMD(CGraphicsDevice* device, CommandTableContext& context,
                       std::uint8_t tableIndex)
{
    const std::uint32_t saved = device->ReadPCIReg32(kCommandRegister);
    if (auto debug = Debug()) {
        debug << "VANTABIOS_ExecCMD(), save_cmd = 0x" << std::hex << saved << std::endl;
    }
    device->WritePCIReg32(kCommandRegister, saved | kIOMemoryAndBusMaster);
    const CommandRegisterRestore restore(device, saved);
    const std::uint8_t* image = device->GetVBIOSImage();
    if (image == nullptr) {
        Error() << "VANTABIOS_ExecCMD(), cannot find valid VBIOS ROM image "
                   "for the target device."
                << std::endl;
        return false;
    }
    context.image = image;
    context.imageSize = device->GetROMSize();
    const std::uint32_t result = RunCommandTable(context, tableIndex, device);
    if (auto debug = Debug()) {
        debug << "VANTABIOS_ExecCMD(), tblIndex = " << std::dec << unsigned{tableIndex}
              << ", result = 0x" << std::hex << result << std::endl;
    }
    return result == kCommandTableOk;
}

bool VANTABIOS_ASIC_Init(CGraphicsDevice* device, std::uint32_t engineClock,
                         std::uint32_t memoryClock)
{
    std::array<std::uint32_t, 2> parameters{engineClock, memoryClock};
    return ExecWithParameters(device, kASICInitTable, parameters);
}

bool VANTABIOS_SetEngineClock(CGraphicsDevice* device, std::uint32_t clock)
{
    std::array<std::uint32_t, 1> parameters{clock};
    return ExecWithParameters(device, kSetEngineClockTable, parameters);
}

bool VANTABIOS_SetMemoryClock(CGraphicsDevice* device, std::uint32_t clock)
{
    std::array<std::uint32_t, 1> parameters{clock};
    return ExecWithParameters(device, kSetMemoryClockTable, parameters);
}

bool VANTABIOS_GetMemoryClock(CGraphicsDevice* device, std::uint32_t* clock)
{
    return ReadClock(device, kGetMemoryClockTable, clock);
}

bool VANTABIOS_GetEngineClock(CGraphicsDevice* device, std::uint32_t* clock)
{
    return ReadClock(device, kGetEngineClockTable, clock);
}

bool VANTABIOS_SpeedFanControlTable(CGraphicsDevice* device)
{
    std::array<std::uint32_t, 2> parameters{0, 0};
    return ExecWithParameters(device, kSpeedFanControlTable, parameters);
}

bool VANTABIOS_SetVoltage(CGraphicsDevice* device, std::uint8_t voltageType, std::uint16_t level)
{
    return SetVoltageTable(device, voltageType, kVoltageModeLevel, level);
}

bool VANTABIOS_SetVoltageByIndex(CGraphicsDevice* device, std::uint8_t voltageType,
                                 std::uint8_t index)
{
    return SetVoltageTable(device, voltageType, kVoltageModeIndex, index);
}
