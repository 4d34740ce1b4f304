#pragma once

#include <cstdint>

#include "pravik/hwaccess/processor_record.h"

// Model-specific registers of one processor. noPin false pins the calling thread to that
// processor for the access.
class MSR {
public:
    virtual ~MSR() = default;
    virtual void setCPU(const ProcessorRecord* processor) = 0;
    virtual bool read(std::uint32_t msr, std::uint32_t* high, std::uint32_t* low, std::uint32_t maskHigh,
                      std::uint32_t maskLow, bool noPin) = 0;
    virtual bool write(std::uint32_t msr, std::uint32_t high, std::uint32_t low, std::uint32_t maskHigh,
                       std::uint32_t maskLow, bool noPin) = 0;
    virtual bool query() = 0;
};
