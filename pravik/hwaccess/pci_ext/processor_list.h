#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pravik/hwaccess/processor_record.h"

// The cores of one processor package, by core index.
struct ProcessorPackage {
    std::uint32_t coreCount = 0;
    std::uint32_t packageIndex = 0;
    std::vector<const ProcessorRecord*> cores;
};

// The system's processors sorted by APIC identifier and grouped into packages. Records and
// packages point at each other, so the list is neither copied nor moved.
struct ProcessorList {
    ProcessorList() = default;
    ProcessorList(const ProcessorList&) = delete;
    ProcessorList& operator=(const ProcessorList&) = delete;

    std::uint32_t packageCount = 0;
    std::uint32_t processorCount = 0;
    std::vector<ProcessorPackage> packages;
    std::vector<ProcessorRecord> records;
    // False when a package was found with fewer processors than it reports cores.
    bool consistent = true;
};

// Reads each processor's APIC identifier (CPUID leaf 1 on that processor) and its package's
// core count (leaf 0x80000008); the calling thread is pinned to each processor in turn and
// then runs where it ran before.
std::unique_ptr<ProcessorList> BuildProcessorList();
