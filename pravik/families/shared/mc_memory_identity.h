#pragma once

#include <cstdint>

// What the memory controllers with MC_SEQ_MISC0 at dword 0xA80 tell of their memory: the type
// (bits 31:28) and vendor (bits 11:8) texts, and the DRAM latencies that the mode registers MR0
// and MR2 hold for that type.
namespace pravik::mc {

// "DDR1", "DDR2", "GDDR3", "DDR3" (11), "GDDR4", "GDDR5", else "MEM".
void NameMemoryType(char (&name)[6], std::uint32_t code);
// "SAMSUNG" (1) ... "ESMT" (9), "MICRON" (15), else "UNKNOWN".
void NameMemoryVendor(char (&name)[9], std::uint32_t code);

struct DramLatencies {
    std::uint32_t casLatency = 0;
    std::uint32_t writeLatency = 0;
    std::uint32_t burstCode = 0;
    std::uint32_t writeRecovery = 0;  // GDDR5 only
};

DramLatencies DecodeModeRegisters(const char* type, const char* vendor, std::uint32_t mr0,
                                  std::uint32_t mr2);

}  // namespace pravik::mc
