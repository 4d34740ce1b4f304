#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pravik/device/controls/smc_control.h"

// The SMC of the Tamsel, Farvale and Gorvale GPUs, the power-management microcontroller: its
// RAM through an index/data pair, a message register and a response register (1 or 2 for
// success). On Tamsel and Farvale the RAM address is 128 (byte address in bits 15:0, bit 16 a
// single access; without it successive data reads return successive words), the data 129, the
// SMC control 130 (running while bits 0 and 11 are set) and the message register 131 (message in
// bits 7:0, the SMC's response in bits 15:8); the firmware header lies at SMC address 0x100. On
// Gorvale the pair is 0x82/0x83, moving on by a word per access while bit 8 of 0x8A is set, the
// message 0x8B and the response 0x8C; the header lies at 0x10000. The families differ also in
// the sizes of the header and the soft-register block, the register of the CAC status bit and
// their log texts.
class CSMCMailboxControl : public CSMCControl {
public:
    struct Registers {
        std::uint32_t ramIndex;
        std::uint32_t ramData;
        // Index bit of a single access; 0: the pair moves on by the auto-increment register.
        std::uint32_t singleAccess;
        std::uint32_t autoIncrement;
        std::uint32_t autoIncrementBit;
        std::uint32_t message;
        std::uint32_t messageBits;
        // The response's register and field; one register with the message on Tamsel.
        std::uint32_t response;
        unsigned responseShift;
        std::uint32_t responseMask;
        std::uint32_t firstMessage;
        std::uint32_t lastMessage;
        std::uint32_t polls;
        std::uint32_t headerAddress;
        // Of a structure's address from the header.
        std::uint32_t blockAddressBits;
    };
    static const Registers kTamselRegisters;

    struct Layout {
        // The name the log lines begin with ("CTamselSMCControl").
        const char* name;
        std::uint32_t headerWords;
        std::uint32_t softRegisterWords;
        // Bit 21 set: CAC is not enabled.
        std::uint32_t cacStatusRegister;
        // The time-out line names the message ("..., command id = 0x5c").
        bool timeoutNamesMessage;
        const Registers* registers = &kTamselRegisters;
        // A Debug line once the SMC answered.
        bool logsCompletion = false;
        // The header word with the soft registers' address.
        std::size_t softRegistersWord = 2;
        // The "Unknown message!" line names the message (", id = 0x104").
        bool unknownNamesMessage = false;
    };
    static constexpr std::uint32_t kMostHeaderWords = 20;
    static constexpr std::uint32_t kMostSoftRegisterWords = 64;
    using FirmwareHeader = std::array<std::uint32_t, kMostHeaderWords>;
    using SoftRegisters = std::array<std::uint32_t, kMostSoftRegisterWords>;

    CSMCMailboxControl(CGraphicsDevice* device, const Layout& layout);

    bool ReadSMCRAM(std::uint32_t address, std::uint32_t* value) override;
    bool WriteSMCRAM(std::uint32_t address, std::uint32_t value) override;
    // Messages of the layout's range, to a running SMC, with the old response cleared; waits up
    // to the layout's polls 100 us apart.
    bool send_cmd(std::uint32_t message) override;
    bool IsCACSMCEnabled() override;
    bool IsSMCRunning() override;
    // Whether the firmware fan control is set up: the fan table's first byte is 1.
    bool DumpFanTable() override;
    bool GetUcodeVersion(std::uint32_t* low, std::uint32_t* high) override;

    // The DPM monitor the clock control reads: status fields, two parameters (cleared after the
    // read when write is set), its value and its restart; by default the two soft counters, the
    // status word and the ULV reset.
    virtual bool GetDPMStatusField(std::uint32_t index, std::uint32_t* value) = 0;
    virtual bool AccessDPMMonitorParam1(std::uint32_t* value, bool write)
    {
        return GetSMCCounterHigh(value, write);
    }
    virtual bool AccessDPMMonitorParam2(std::uint32_t* value, bool write)
    {
        return GetSMCCounter(value, write);
    }
    virtual bool GetDPMMonitorValue(std::uint32_t* value) { return GetSMCStatusWord(value); }
    virtual bool RestartDPMMonitor() { return ResetTimeInULV(); }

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

    // The delay in reference-clock ticks, unit 3 seconds, 4 milliseconds, 5 microseconds; false
    // with an Error line after who for another unit or more than 32 bits of ticks.
    bool SwitchingDelayTicks(const std::string& who, std::uint32_t delay, std::uint32_t unit,
                             std::uint32_t* ticks);
    // Milliseconds in ULV of the 32-bit count of 16-tick units, counting its roll-overs; a count
    // that runs back by less than half its range is reported after who and taken as it is.
    std::uint32_t UlvMilliseconds(const std::string& who, std::uint32_t count);
    void ResetUlvCount();

    // Posts the message with the old response cleared (the message register's bits outside
    // the message field kept) and polls the response up to the layout's polls 100 us apart;
    // the response, 0 when none came.
    std::uint32_t Exchange(std::uint32_t message);
    // The verdict on an answer of the APU and Varrow firmware (1 OK, 0xFF not OK, 0xFE an
    // unknown message, anything else non-zero taken as OK, 0 none came), with its Error line.
    bool AnswerAccepted(std::uint32_t message, std::uint32_t response);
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
    // Points the pair at the address for one access, or for successive ones.
    void SelectSingle(std::uint32_t address);
    void SelectBlock(std::uint32_t address);
    void SetAutoIncrement(bool on);
    void PostMessage(std::uint32_t message);
    std::uint32_t Response();

    Layout m_layout;
    std::uint32_t m_ulvPrevious = 0;
    std::uint32_t m_ulvRollovers = 0;
};
