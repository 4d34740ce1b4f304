#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pravik/device/controls/smc_control.h"

// The SMC of the Tamsel and Farvale GPUs, the power-management microcontroller, through four
// registers: the SMC RAM address (128: byte address in bits 15:0, bit 16 a single access;
// without it successive data reads return successive words), the SMC RAM data (129), the SMC
// control (130: running while bits 0 and 11 are set) and the message register (131: message in
// bits 7:0, the SMC's response in bits 15:8, 1 or 2 for success). The firmware header lies at
// SMC address 0x100; structures it points to hold their words byte-reversed against the data
// register. The families differ in the sizes of the header and the soft-register block, the
// register of the CAC status bit and their log texts.
class CSMCMailboxControl : public CSMCControl {
public:
    struct Layout {
        // The name the log lines begin with ("CTamselSMCControl").
        const char* name;
        std::uint32_t headerWords;
        std::uint32_t softRegisterWords;
        // Bit 21 set: CAC is not enabled.
        std::uint32_t cacStatusRegister;
        // The time-out line names the message ("..., command id = 0x5c").
        bool timeoutNamesMessage;
    };
    static constexpr std::uint32_t kMostHeaderWords = 14;
    static constexpr std::uint32_t kMostSoftRegisterWords = 41;
    using FirmwareHeader = std::array<std::uint32_t, kMostHeaderWords>;
    using SoftRegisters = std::array<std::uint32_t, kMostSoftRegisterWords>;

    CSMCMailboxControl(CGraphicsDevice* device, const Layout& layout);

    bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) override;
    bool WriteSMCRAM(std::uint32_t address, std::uint32_t value) override;
    // Messages 16 to 255, to a running SMC, with the old response cleared; waits up to 3000
    // polls 100 us apart.
    bool send_cmd(std::uint32_t message) override;
    bool IsCACSMCEnabled() override;
    bool IsSMCRunning() override;
    // Whether the firmware fan control is set up: the fan table's first byte is 1.
    bool DumpFanTable() override;
    bool GetUcodeVersion(std::uint32_t* low, std::uint32_t* high) override;

    // Halts a running SMC and clears its run bits.
    void stop();
    void StartSMC();
    void SetSMCControlBit0();
    // The first softRegisterWords words of the soft-register block, as read.
    void ReadSoftRegisters(std::uint32_t* buffer);
    // How many 1 ms tries WaitForCacEnabled makes.
    static constexpr std::uint32_t kCacEnableTries = 10000;
    // Waits for the CAC to come up, or the file "cac_dpm_monitor_stop" to appear; false with
    // an Error line after kCacEnableTries.
    bool WaitForCacEnabled();
    // count words from the address on (at most to the end of SMC RAM) to "smc_ram_dump.log".
    void DumpSMCRAM(std::uint32_t address, std::uint32_t count);

protected:
    static constexpr std::uint32_t kBlockAddressBits = 0xFFFC;
    static constexpr std::uint64_t kRamBytes = 0x10000;
    static constexpr std::size_t kSoftRegistersWord = 2;
    // Messages of the monitors: on and off of the CAC monitor, the DPM monitor and the CAC
    // history, and TDP clamping on and off.
    static constexpr std::uint32_t kMessageCacMonitorOn = 0x53;
    static constexpr std::uint32_t kMessageCacMonitorOff = 0x54;
    static constexpr std::uint32_t kMessageDpmMonitorOn = 0x55;
    static constexpr std::uint32_t kMessageDpmMonitorOff = 0x56;
    static constexpr std::uint32_t kMessageCacHistoryOn = 0x57;
    static constexpr std::uint32_t kMessageCacHistoryOff = 0x58;
    static constexpr std::uint32_t kMessageTdpClampOn = 0x59;
    static constexpr std::uint32_t kMessageTdpClampOff = 0x5A;

    // Whether the SMC stopped after it accepted the halt message.
    virtual bool HaltConfirmed() { return true; }

    // Successive words of SMC RAM from the address on, as the data register returns them.
    template <std::size_t count>
    std::array<std::uint32_t, count> ReadBlock(std::uint32_t address)
    {
        std::array<std::uint32_t, count> words{};
        ReadWords(address, words);
        return words;
    }
    void ReadWords(std::uint32_t address, std::span<std::uint32_t> words);
    // The header's headerWords words; the others 0.
    FirmwareHeader ReadHeader();
    // Writes or reads the register the expression names through the device's register capture
    // control; a failure is reported on Warning after who.
    void EvaluateOrWarn(const std::string& who, const std::string& expression);
    // "<name>::<operation>()", the prefix of the operation's log lines.
    std::string Who(const char* operation) const;
    const Layout& SmcLayout() const { return m_layout; }

private:
    void ClearRunBits();

    Layout m_layout;
};
