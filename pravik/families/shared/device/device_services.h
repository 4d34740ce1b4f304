#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pravik/device/graphics_device.h"

class CVoltageControl;
class CWattmodeTable;

// What the devices of the Sorlen generation and of the later discrete families share: the GPU's
// 64-bit timestamp and its busy wait, the clock counter block with its 13 named counters, and the
// MPLL's clock.
namespace pravik::device_services {

inline constexpr std::uint32_t kClockCounterCount = 13;
// Bytes of a counter name, terminator included.
inline constexpr std::uint32_t kClockCounterNameSize = 28;

// Latches and reads the timestamp (dwords 4046-4048).
std::uint64_t ReadTimestamp(CGraphicsDevice& device);
// Busy-waits on the timestamp (reference clock / 100 ticks a microsecond); false when it
// stood still for stalledReads readings in a row (kStalledTimestampReads, or fewer where the
// caller knows it stopped).
inline constexpr std::uint32_t kStalledTimestampReads = 1000;
bool WaitOnTimestamp(CGraphicsDevice& device, std::uint32_t microseconds,
                     std::uint32_t stalledReads);

// The counter's count (index in bits 7:0 of the select register 439) x 100 / 127.
std::uint32_t MeasureClockCounter(CGraphicsDevice& device, std::uint32_t counter);
// The counter's value against the PCIe reference clock (counter 0, 100 MHz) as last measured:
// a count of counter 0 sets the scale to 100 / count (a count of 0 keeps it), and every count
// is given times the scale.
std::uint32_t CalibratedClockCounter(CGraphicsDevice& device, std::uint32_t counter, double& scale);
// The counter's name, right-aligned to 27 characters.
const char* ClockCounterName(std::uint32_t counter);

// The chip revision of bits 29:28 of dword 76: 0 to 2 give 1 to 3, 3 gives all ones.
std::uint32_t RevisionId(CGraphicsDevice& device);

// The status counters: a count (bits 15:0, valid while bit 16 is set) and its divisor (bits
// 15:0), by dword index.
struct StatusCounters {
    std::uint32_t count;
    std::uint32_t divisor;
};
// The count over half the divisor in percent while the count is valid, kept in last; last
// itself while it is not, or while the divisor is 0.
double StatusCounterValue(CGraphicsDevice& device, const StatusCounters& counters, double& last);

// How a device opens its expansion ROM for ReadExpansionROM: the bits of dword 1408 cleared and
// set while the ROM is read, and the Error line of a failed read.
struct ExpansionROMAccess {
    std::uint32_t romControlClear;
    std::uint32_t romControlSet;
    const char* readFailure;
};

// Reads the device's image through the ROM BAR (CGraphicsDevice::ReadVBIOSThroughROMBar, which
// keeps the ROM's address) with dword 1408 switched as the access says; false when the read
// or the validation fails. Dword 1408, the ROM BAR and the PCI command register get their values
// back in every case, after the fallback (when given) has read the image another way where the
// ROM BAR read failed.
// A chip that switches its ROM in an SMC register names it in smcRomControl (0: dword 1408).
bool ReadExpansionROM(CGraphicsDevice& device, std::uint32_t flags,
                      const ExpansionROMAccess& access,
                      const std::function<bool()>& fallback = nullptr,
                      std::uint32_t smcRomControl = 0);
// Posts the ASIC through the video BIOS when dword 384 bit 3 says it is not posted.
bool PostIfNotPosted(CGraphicsDevice& device);

// The memory clock the MPLL's registers make (10 kHz units): its feedback (dword 395) over the
// post dividers and the output divider (dword 391 bit 13), from the crystal (dword 389 bits 15:8
// = 2: 100 MHz) or the reference clock; unsigned 32-bit arithmetic.
std::uint32_t MemoryClockFromPLL(CGraphicsDevice& device, std::uint32_t referenceClock);

// The power-state table of the device's video BIOS image with the device's VID voltage control,
// its VDDC list given to the device; null when the table does not initialise or throws (the
// device's VDDC list then emptied). The lines name the device's class and the table.
// The table is the family's class (makeTable), a plain CWattmodeTable without one; the voltage
// control is the one the getter gives.
using WattmodeTableMaker = std::unique_ptr<CWattmodeTable> (*)(const std::uint8_t* image,
                                                               CVoltageControl* voltageControl);
using VoltageControlGetter = CVoltageControl* (CGraphicsDevice::*)();
std::unique_ptr<CWattmodeTable> BuildWattmodeTable(
    CGraphicsDevice& device, const std::uint8_t* image, const std::string& className,
    const char* tableName, WattmodeTableMaker makeTable = nullptr,
    VoltageControlGetter voltageControl = &CGraphicsDevice::GetVIDVoltageControl);

}  // namespace pravik::device_services
