#pragma once

#include <cstdint>
#include <span>

class CDevice;
class CGraphicsDevice;

// What the memory controllers with MC_SEQ_MISC0 at dword 0xA80 tell of their memory: the type
// (bits 31:28) and vendor (bits 11:8) texts, and the DRAM latencies that the mode registers MR0
// and MR2 hold for that type.
namespace pravik::mc {

// "DDR1", "DDR2", "GDDR3", "DDR3" (11), "GDDR4", "GDDR5", else "MEM".
void NameMemoryType(char (&name)[6], std::uint32_t code);
// "SAMSUNG" (1) ... "ESMT" (9), "MICRON" (15), else "UNKNOWN".
void NameMemoryVendor(char (&name)[9], std::uint32_t code);

// The GDDR5 part number of a vendor code, revision code and density in megabits; "" for one the
// table does not hold.
const char* Gddr5PartNumber(std::uint32_t vendor, std::uint32_t revision,
                            std::uint32_t densityMbit);

// The mode registers a control read and the latencies of the DRAM and of the ASIC they give.
struct McModeSettings {
    std::uint32_t mr0 = 0;
    std::uint32_t mr1 = 0;
    std::uint32_t mr2 = 0;
    std::uint32_t dramCasLatency = 0;
    std::uint32_t dramWriteLatency = 0;
    std::uint32_t dramBurstCode = 0;
    std::uint32_t dramWriteRecovery = 0;
    std::uint32_t asicCasLatency = 0;
    std::uint32_t asicWriteLatency = 0;
    std::uint32_t asicBurstCode = 0;
};

struct DramLatencies {
    std::uint32_t casLatency = 0;
    std::uint32_t writeLatency = 0;
    std::uint32_t burstCode = 0;
    std::uint32_t writeRecovery = 0;  // GDDR5 only
};

DramLatencies DecodeModeRegisters(const char* type, const char* vendor, std::uint32_t mr0,
                                  std::uint32_t mr2);

// The DRAM geometry in MC_ARB_RAMCFG (dword 0x9D8): row, column and bank address bits and the
// rank bit.
struct DramGeometry {
    std::uint32_t rowBits = 0;
    std::uint32_t columnBits = 0;
    std::uint32_t bankBits = 0;
    std::uint32_t rankBit = 0;
};

DramGeometry ReadDramGeometry(CGraphicsDevice* device);

// The CAS and write latency the controller runs with: of the primary timing set when dword
// 0xA7D bit 16 is set, else of the low-power one.
struct ControllerLatencies {
    std::uint32_t casLatency = 0;
    std::uint32_t writeLatency = 0;
};

ControllerLatencies ReadControllerLatencies(CGraphicsDevice* device);

// The strobe mode with MC_SEQ_RESERVE_M bit 21: the memory clock code against MC_SEQ_MISC7's
// threshold picks high speed (mode 2, its delays in MC_SEQ_MISC5) or low speed (mode 1,
// MC_SEQ_MISC6); mode 0 and no register without it.
struct StrobeMode {
    std::uint32_t mode = 0;
    std::uint32_t reg = 0;
};

StrobeMode ReadStrobeMode(CGraphicsDevice* device);

// The name of the first chip whose test the device passes, else "Unknown".
struct ChipName {
    bool (*is)(CDevice*);
    const char* name;
};

void NameChip(char (&name)[10], CDevice* device, std::span<const ChipName> chips);

}  // namespace pravik::mc
