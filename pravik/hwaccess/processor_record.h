#pragma once

#include <cstdint>

struct ProcessorPackage;

// One logical processor as the processor list describes it; access objects use only the index.
struct ProcessorRecord {
    std::uint32_t index = 0;      // bit number in affinity masks
    std::uint32_t apicId = 0;     // initial APIC identifier
    std::uint32_t coreIndex = 0;  // core within its package
    const ProcessorPackage* package = nullptr;
};
