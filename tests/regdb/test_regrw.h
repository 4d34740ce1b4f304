#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pravik/regdb/regrw.h"

namespace pravik::test {

// A register space held in memory that records every access, in order, as "R 0x38" or
// "W 0x38=0x1200"; unset registers read 0. Reads of one offset can be made to fail.
class MemoryRegRW : public CREGRW {
public:
    explicit MemoryRegRW(std::uint32_t kind, const std::string& name = "") : CREGRW(kind, name) {}

    bool Read(std::uint32_t offset, std::uint32_t* value) override;
    bool Write(std::uint32_t offset, std::uint32_t value) override;

    std::map<std::uint32_t, std::uint32_t> registers;
    std::vector<std::string> trace;
    std::int64_t failingReadOffset = -1;
};

}  // namespace pravik::test
