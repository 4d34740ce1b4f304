#pragma once

#include <array>
#include <cstdint>

#include "pravik/families/shared/smc/smc_message_only_control.h"

// The SMC of Varrow-family GPUs: messages in bits 15:0 of 0x96 with their argument in 0xA5,
// answered in bits 15:0 of 0x97 (1 OK, 0xFF not OK, 0xFE an unknown message, anything else
// non-zero taken as OK; the SMC's answer byte back in 0xA5); its own space through the device's
// SMC register pair, running once the word at 0x80000370 is above 0x20100. The firmware keeps a
// 256-byte header at 0x20000 that names its DPM table (levels of 56 bytes from byte 296) and
// its fan table (mode 1: the firmware runs the fan).
class CVarrowSMCControl : public CSMCMessageOnlyControl {
public:
    static constexpr std::uint32_t kHeaderBytes = 256;
    static constexpr std::uint32_t kHeaderWords = kHeaderBytes / 4;
    static constexpr std::uint32_t kDpmTableWords = 505;
    static constexpr std::uint32_t kFanTableWords = 9;
    static constexpr std::uint32_t kDpmLevelWords = 14;
    static constexpr std::uint32_t kLastDpmLevel = 29;
    using Header = std::array<std::uint32_t, kHeaderWords>;
    using DpmTable = std::array<std::uint32_t, kDpmTableWords>;
    using FanTable = std::array<std::uint32_t, kFanTableWords>;
    using DpmLevel = std::array<std::uint32_t, kDpmLevelWords>;

    explicit CVarrowSMCControl(CGraphicsDevice* device);

    // The SMC's space is reached through the device's SMC registers, not through these.
    bool ReadSMCRAM(std::uint32_t, std::uint32_t*) override { return false; }
    bool WriteSMCRAM(std::uint32_t, std::uint32_t) override { return false; }
    // The argument goes to 0xA5 first; the answer byte comes back when response is given.
    bool send_cmd(std::uint32_t message, std::uint32_t argument, std::uint32_t* response) override;
    using CSMCMessageOnlyControl::send_cmd;
    bool IsSMCRunning() override;
    // Whether the SMC is halted.
    bool IsSMCAvailable() override { return !IsSMCRunning(); }
    bool DumpFanTable() override { return IsFirmwareFanControlSupported(); }
    // The fan table's mode (its first 16-bit field) is 1.
    bool IsFirmwareFanControlSupported();
    // The 64 header words, dumped to Debug at verbosity 3; false for a buffer under 256 bytes.
    bool get_firmware_header(std::uint32_t* buffer, std::uint32_t size) override;
    bool GetUcodeVersion(std::uint32_t* major, std::uint32_t* minor) override;
    // The delay in reference-clock ticks to SMC 0x80000400; unit 3 s, 4 ms, 5 us.
    bool ProgramSwitchingDelay(std::uint32_t delay, std::uint32_t unit) override;
    // (high << 16) | low into the argument register; no message.
    bool ProgramSwitchingRange(std::uint32_t low, std::uint32_t high) override;
    // 80 % of the limit with message 0x91, then the limit with 0x90, both sent.
    bool SetNearTdpLimit(std::uint32_t limit) override;

    DpmTable ReadDpmTable();
    FanTable ReadFanTable();
    // The level's record; false for a level past kLastDpmLevel, which lies outside the table.
    bool GetDpmTableLevel(DpmLevel* out, std::uint32_t level);

    // What this SMC does not offer: false, writing nothing.
    bool GetSMCStatusWord(std::uint32_t*) override { return false; }
    bool get_time_in_ulv(std::uint32_t*) override { return false; }
    bool SaveAndDisableCAC() override { return false; }
    bool RestoreCAC() override { return false; }
    bool SaveAndDisableLoadtrim() override { return false; }
    bool RestoreLoadtrim() override { return false; }

protected:
    // An SMC of this kind in a later family, whose log lines name the class; with
    // readsArgumentFirst, send_cmd reads the argument register before it writes the argument.
    CVarrowSMCControl(CGraphicsDevice* device, const char* className, bool readsArgumentFirst);

private:
    bool m_readsArgumentFirst = false;

    Header ReadFirmwareHeader();
    // Words of the SMC space from the address on, one read each.
    template <std::size_t count>
    std::array<std::uint32_t, count> ReadSmcWords(std::uint32_t address);
};
