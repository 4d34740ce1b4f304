#include "tests/regdb/test_regrw.h"

#include <cstdio>

namespace pravik::test {

namespace {

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

}  // namespace

bool MemoryRegRW::Read(std::uint32_t offset, std::uint32_t* value)
{
    trace.push_back("R " + Hex(offset));
    if (offset == failingReadOffset) {
        return false;
    }
    const auto found = registers.find(offset);
    *value = found == registers.end() ? 0 : found->second;
    return true;
}

bool MemoryRegRW::Write(std::uint32_t offset, std::uint32_t value)
{
    trace.push_back("W " + Hex(offset) + "=" + Hex(value));
    registers[offset] = value;
    return true;
}

}  // namespace pravik::test
