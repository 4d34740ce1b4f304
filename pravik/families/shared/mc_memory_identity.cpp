#include "pravik/families/shared/mc_memory_identity.h"

#include <cstdio>
#include <cstring>

#include "pravik/families/shared/mc_control_fields.h"

namespace pravik::mc {

namespace {

struct NamedCode {
    std::uint32_t code;
    const char* name;
};

const NamedCode kMemoryTypes[] = {{1, "DDR1"},  {2, "DDR2"},  {3, "GDDR3"},
                                  {11, "DDR3"}, {4, "GDDR4"}, {5, "GDDR5"}};
const NamedCode kVendors[] = {{1, "SAMSUNG"}, {2, "QIMONDA"}, {3, "ELPIDA"}, {4, "ETRON"},
                              {5, "NANYA"},   {6, "HYNIX"},   {7, "MOSEL"},  {8, "WINBOND"},
                              {9, "ESMT"},    {15, "MICRON"}};

template <std::size_t Size, std::size_t Count>
void CopyName(char (&target)[Size], const NamedCode (&names)[Count], std::uint32_t code,
              const char* other)
{
    const char* name = other;
    for (const NamedCode& entry : names) {
        if (entry.code == code) {
            name = entry.name;
        }
    }
    std::snprintf(target, Size, "%s", name);
}

std::uint32_t Gddr3CasLatency(const char* vendor, std::uint32_t mr0)
{
    const std::uint32_t cas = Bits(mr0, 6, 4);
    if (std::strcmp(vendor, "QIMONDA") == 0) {
        return cas == 7 ? 7 : cas + 8;
    }
    if (Bits(mr0, 2, 2) != 0) {
        return cas + 12;
    }
    return cas < 5 ? cas + 8 : cas;
}

}  // namespace

void NameMemoryType(char (&name)[6], std::uint32_t code)
{
    CopyName(name, kMemoryTypes, code, "MEM");
}

void NameMemoryVendor(char (&name)[9], std::uint32_t code)
{
    CopyName(name, kVendors, code, "UNKNOWN");
}

DramLatencies DecodeModeRegisters(const char* type, const char* vendor, std::uint32_t mr0,
                                  std::uint32_t mr2)
{
    const auto is = [type](const char* name) { return std::strcmp(type, name) == 0; };
    DramLatencies m;
    if (is("GDDR5")) {
        m.casLatency = Bits(mr0, 6, 3) + 5;
        m.writeLatency = Bits(mr0, 2, 0);
        m.burstCode = 3;
        m.writeRecovery = (mr0 >> 8) + 4;
    } else if (is("GDDR4")) {
        const std::uint32_t cas = Bits(mr0, 6, 3);
        m.casLatency = cas < 6 ? cas + 16 : cas;
        m.writeLatency = Bits(mr0, 11, 9);
        m.burstCode = 3;
    } else if (is("GDDR3")) {
        m.casLatency = Gddr3CasLatency(vendor, mr0);
        m.writeLatency = Bits(mr0, 11, 9);
        m.burstCode = Bits(mr0, 1, 0);
    } else if (is("DDR3")) {
        m.casLatency = Bits(mr0, 2, 2) * 8 + Bits(mr0, 6, 4) + 4;
        m.writeLatency = Bits(mr2, 5, 3) + 5;
        m.burstCode = Bits(mr0, 1, 0) != 0 ? 2 : 3;
    } else if (is("DDR2")) {
        m.casLatency = Bits(mr0, 7, 4);
        m.writeLatency = m.casLatency - 1;
        m.burstCode = Bits(mr0, 1, 0);
    } else {
        m.casLatency = Bits(mr0, 7, 4);
        m.writeLatency = 1;
        m.burstCode = Bits(mr0, 1, 0);
    }
    return m;
}

}  // namespace pravik::mc
