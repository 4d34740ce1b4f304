#pragma once

#include <cstdint>

#include "pravik/asicinit/nexil.h"

class CGraphicsDevice;

// What the device control hands the binding for one run of the library (the record starts
// zeroed).
struct Nexil_InitRecord {
    Nexil_Context* context = nullptr;  // Nexil_GetContextSize() bytes
    std::uint32_t deviceId = 0;
    std::uint32_t busNumber = 0;
    std::uint64_t mappedRegisterBase = 0;
    std::uint64_t registerAperture = 0;
    std::uint64_t registerApertureLength = 0;
    std::uint64_t ioBase = 0;
    const std::uint8_t* image = nullptr;
    std::uint64_t memoryAperture = 0;
    std::uint32_t reserved = 0;
    std::uint64_t memoryApertureLength = 0;
    std::uint8_t primaryDisplay = 0;
    CGraphicsDevice* device = nullptr;
};

// Fills the host callback table, hands the library a client handle of the record's device
// (CDravoClient) and runs the library's five entry points in order, stopping at the first
// that does not answer 0. True when all five answered 0. The handle ends and the library's
// host memory is freed on every way out.
bool Nexil_Initialize(const Nexil_InitRecord* record);
