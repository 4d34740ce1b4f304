#pragma once

#include <cstdint>

// Free functions over CHWService::Instance(). devfn packs the device (bits 7:3) and the
// function (bits 2:0); reg is the configuration byte offset (up to 4095 for the Ex forms).
// The configuration reads store all ones when the access fails.
bool ReadPCIConfig8(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint8_t* value);
bool ReadPCIConfig16(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint16_t* value);
bool ReadPCIConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t* value);
bool WritePCIConfig8(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint8_t value);
bool WritePCIConfig32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t value);
bool ReadPCIConfigEx32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t* value);
bool WritePCIConfigEx32(std::uint8_t bus, std::uint8_t devfn, std::uint32_t reg, std::uint32_t value);

// Port I/O with the calling thread pinned to the port object's processor.
std::uint8_t ReadIOPort8(std::uint16_t port);
std::uint32_t ReadIOPort32(std::uint16_t port);
bool WriteIOPort8(std::uint16_t port, std::uint8_t value);

// Maps max(dataSize, 4) bytes at the physical address and copies dataSize / accessSize elements
// of accessSize bytes (1, 2 or 4) into out.
bool MMReadData(std::uint32_t addrLo, std::uint32_t addrHi, std::uint8_t dataSize, std::uint8_t* out,
                std::uint8_t accessSize);

// record: value low, value high, then the high and low mask words used when useMask is set.
// The read runs on the given processor.
bool ReadMSR(std::uint32_t msr, std::uint32_t record[4], std::uint32_t processor, bool useMask);

// Bus-0 southbridge probe, run once per process.
bool IsSouthbridgeRev40();
bool IsSouthbridge780B();
