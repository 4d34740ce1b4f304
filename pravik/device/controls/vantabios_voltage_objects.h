#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "pravik/device/controls/voltage_control.h"

class CGraphicsDevice;

// What the video BIOS voltage controls share: the voltage object info table (data table 32)
// and the walk over its objects, the GPIO control block of the first two object layouts, VID
// codes on GPIO pins, the voltage units and the SetVoltage command table. Every offset, size
// and count read from the image is checked before the bytes behind it are read.
namespace vbios_voltage {

// Rails of the table's voltage type.
enum VoltageType : std::uint8_t { kVDDC = 1, kMVDDC = 2, kMVDDQ = 3, kVDDCI = 4 };
// The control id of an object whose rail is switched by GPIO VID pins.
inline constexpr std::uint8_t kGpioControl = 0x80;
inline constexpr std::uint32_t kTableHeaderSize = 4;
inline constexpr std::uint32_t kNoShift = 0xFF;

// The rail of the operations for a table voltage type, or none.
std::optional<CVoltageControl::Rail> RailOfType(std::uint8_t voltageType);
// "VDDC", "VDDCI", "MVDDC", "MVDDQ".
const char* RailName(CVoltageControl::Rail rail);

// The format and content revision of the image's ROM header; 0 without one.
struct Revision {
    unsigned format = 0;
    unsigned content = 0;
};
Revision RomHeaderRevision(CGraphicsDevice* device);
// Debug lines "<prefix>ucTableContentRevision = " and "<prefix>ucTableFormatRevision = ".
void LogRomHeaderRevision(CGraphicsDevice* device, const char* prefix);

// The table of the device's image and the size it declares (which the locator has found
// inside the image); no table when absent.
struct VoltageObjectTable {
    const std::uint8_t* table = nullptr;
    std::uint16_t size = 0;
};
VoltageObjectTable LocateVoltageObjectInfo(CGraphicsDevice* device);

// One object of the table; its bytes lie inside the table's declared size.
struct VoltageObject {
    const std::uint8_t* bytes;
    std::uint32_t size;
    std::uint32_t offset;  // from the start of the table
};

// Where an object's size is: the u8 at byte 1 (the first two layouts) or the u16 at byte 2.
enum class SizeField { kByte1, kWord2 };

// The objects from table byte 4 on while the offset is below the declared size. The walk stops
// at an object of size 0, and with an Error line naming owner at an object whose header or
// size runs past the table.
std::vector<VoltageObject> WalkObjects(const VoltageObjectTable& table, SizeField sizeField,
                                       const char* owner);

// The header and control block of the first two layouts (bytes 0 to 17).
struct GpioControlBlock {
    std::uint8_t voltageType = 0;
    std::uint8_t size = 0;
    std::uint8_t controlId = 0;
    std::uint8_t i2cLine = 0;
    std::uint8_t address = 0;
    std::uint8_t offset = 0;
    std::uint16_t gpioIndex = 0;
    std::array<std::uint8_t, 9> shiftTable{};
    // The VID bits' pin positions: the shift table up to its first 0xFF, at most 8.
    std::vector<std::uint8_t> shifts;
};
inline constexpr std::uint32_t kControlBlockEnd = 18;

// The block of an object, or none with an Error line when the object is shorter than the block
// or a VID bit's shift is not a bit of a 32-bit register.
std::optional<GpioControlBlock> ReadControlBlock(const VoltageObject& object, const char* owner);
// The Debug lines of the block's fields; shiftLabel follows "asControl.ucGpioPinBitShift[" i.
void LogControlBlock(const GpioControlBlock& block, const char* shiftLabel);

// An object of the first layout: the control block, then the formula block with its VID list
// (bytes 18 to 25, then a VID per level).
struct FormulaObject {
    GpioControlBlock control;
    std::uint16_t baseLevel = 0;  // millivolts of level 0
    std::uint16_t step = 0;       // millivolts per level (half millivolts for I2C with the flag)
    std::uint8_t flag = 0;
    std::uint8_t baseVID = 0;
    std::vector<std::uint8_t> vids;  // the VID of level i
};
// The object, or none with an Error line when its list or control block does not fit in it.
std::optional<FormulaObject> ReadFormulaObject(const VoltageObject& object, const char* owner);

// Whether the object holds count entries of entrySize bytes from byte first on; an Error line
// naming owner when it does not.
bool HoldsEntries(const VoltageObject& object, std::uint32_t first, std::uint32_t count,
                  std::uint32_t entrySize, const char* owner);

// The VID the pins carry: bit i is the register's bit shifts[i]; each bit traced on the
// Debug stream.
std::uint32_t AssembleVID(std::uint32_t reg, const std::vector<std::uint8_t>& shifts);
// The register with the pins of shifts set to the VID's bits; the other bits as they were.
std::uint32_t PlaceVID(std::uint32_t reg, std::uint32_t vid,
                       const std::vector<std::uint8_t>& shifts);

// Millivolts a request of volts aims at: the integer part of (V + 0.0005) * 1000.
std::uint32_t TargetMillivolts(double volts);

// The VID of a non-empty VID-to-millivolts map for a target: the largest level not above it
// (the smallest non-zero level when every level is above it), and of the VIDs at that level
// the last in VID order. The walk is traced on the Debug stream under owner.
std::uint32_t ChooseVID(const std::map<std::uint32_t, std::uint32_t>& levels, std::uint32_t target,
                        const char* owner);

// The map's levels in VID order from list[0] on and their number.
void ListLevels(const std::map<std::uint32_t, std::uint32_t>& levels, std::uint32_t* list,
                std::uint32_t* count);

// Runs the SetVoltage command table (67) with {type, mode, level} and gives the level word it
// leaves in volts (0.0 for none), tracing the run under "<owner>::GetMaxVDDC()".
double QueryVoltageLevel(CGraphicsDevice* device, std::uint8_t type, std::uint8_t mode,
                         std::uint16_t level, const char* owner);

// The VID on the GPIO pins of a GPIO control block's register; false for another control.
// The control id is logged after logPrefix.
bool ReadGpioVID(CGraphicsDevice* device, const GpioControlBlock& control, const char* logPrefix,
                 std::uint32_t* vid);

// The value's hexadecimal digits, the stream left in decimal.
struct HexDigits {
    std::uint64_t value;
};
std::ostream& operator<<(std::ostream& out, HexDigits hex);
inline HexDigits Hex(std::uint64_t value)
{
    return HexDigits{value};
}
// The I2C control's line of a table's line code 0x90 to 0x97; false with an Error line for
// any other code.
bool TranslateDDCLine(std::uint8_t code, std::uint32_t* line);

// A pointer into the image as a number, to print as an address.
std::uint64_t Address(const void* pointer);

}  // namespace vbios_voltage
