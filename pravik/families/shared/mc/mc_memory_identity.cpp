/*
 * Turns register fields and DRAM mode registers into names, latencies and address geometry.
 * DecodeModeRegisters picks its layout by comparing text, in the spelling that the type and vendor
 * tables here hold, so a changed table name needs the same change in the comparisons. The Read
 * functions fetch their registers from the device on each call, while the decoders work on values
 * already read. Nothing is kept between calls.
 */
#include "pravik/families/shared/mc/mc_memory_identity.h"

#include <cstdio>
#include <cstring>

#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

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

// The array sizes are deduced, so the length limit and the table end follow from the arguments.
// The loop runs to the end and a later duplicate code would win; the codes in each table are
// unique. A code without an entry leaves the fallback in place.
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
    // Cuts a name that is too long and still terminates it. "GDDR5" with its terminator fills the
    // six characters of a type name exactly, so a longer type would be cut and no longer match in
    // DecodeModeRegisters.
    std::snprintf(target, Size, "%s", name);
}

std::uint32_t Gddr3CasLatency(const char* vendor, std::uint32_t mr0)
{
    // The three-bit field wraps, so the high latencies reuse low codes. For QIMONDA code 3 gives
    // 11 and only 7 stands for itself. For the others, with bit 2 clear, code 4 gives 12 but code
    // 5 gives 5; with bit 2 set, code 0 gives 12.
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

// The vendor codes are those of kVendors, and all three keys must match: vendor 6 with 2048 Mbit
// and revision 2 gives "H5GQ2H24MFR". The result points to a string literal, so the caller never
// frees it.
const char* Gddr5PartNumber(std::uint32_t vendor, std::uint32_t revision, std::uint32_t densityMbit)
{
    struct Part {
        std::uint32_t vendor;
        std::uint32_t density;
        std::uint32_t revision;
        const char* number;
    };
    static constexpr Part kParts[] = {
        {1, 1024, 15, "K4G10325FE"}, {1, 1024, 1, "K4G10325FG"},  {1, 2048, 0, "K4G20325FC"},
        {1, 2048, 3, "K4G20325FD"},  {3, 1024, 0, "EDW1032BABG"}, {3, 1024, 1, "EDW1032BBBG"},
        {3, 2048, 0, "EDW2032BABG"}, {3, 2048, 1, "EDW2032BBBG"}, {6, 1024, 0, "H5GQ1H24MFR"},
        {6, 1024, 1, "H5GQ1H24AFR"}, {6, 1024, 2, "H5GQ1H24BFR"}, {6, 2048, 2, "H5GQ2H24MFR"},
        {6, 2048, 3, "H5GQ2H24AFR"},
    };
    for (const Part& part : kParts) {
        if (part.vendor == vendor && part.density == densityMbit && part.revision == revision) {
            return part.number;
        }
    }
    return "";
}

void NameMemoryType(char (&name)[6], std::uint32_t code)
{
    CopyName(name, kMemoryTypes, code, "MEM");
}

void NameMemoryVendor(char (&name)[9], std::uint32_t code)
{
    CopyName(name, kVendors, code, "UNKNOWN");
}

// The vendor matters only for GDDR3 and mr2 only for DDR3. Fields a branch does not set keep the
// zero of DramLatencies, as writeRecovery does outside GDDR5.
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
        // Codes below 6 are the wrapped high latencies: 5 gives 21, while 6 stays 6.
        m.casLatency = cas < 6 ? cas + 16 : cas;
        m.writeLatency = Bits(mr0, 11, 9);
        m.burstCode = 3;
    } else if (is("GDDR3")) {
        m.casLatency = Gddr3CasLatency(vendor, mr0);
        m.writeLatency = Bits(mr0, 11, 9);
        m.burstCode = Bits(mr0, 1, 0);
    } else if (is("DDR3")) {
        // Bit 2 is the top bit of a split four-bit code above bits 6:4. With bit 2 clear and 2 in
        // bits 6:4 the latency is 6; with bit 2 set it is 14.
        m.casLatency = Bits(mr0, 2, 2) * 8 + Bits(mr0, 6, 4) + 4;
        m.writeLatency = Bits(mr2, 5, 3) + 5;
        m.burstCode = Bits(mr0, 1, 0) != 0 ? 2 : 3;
    } else if (is("DDR2")) {
        m.casLatency = Bits(mr0, 7, 4);
        m.writeLatency = m.casLatency - 1;
        m.burstCode = Bits(mr0, 1, 0);
    } else {
        // Takes "DDR1" and also the fallback "MEM", so an unknown type still gets numbers.
        m.casLatency = Bits(mr0, 7, 4);
        m.writeLatency = 1;
        m.burstCode = Bits(mr0, 1, 0);
    }
    return m;
}

DramGeometry ReadDramGeometry(CGraphicsDevice* device)
{
    const std::uint32_t ramConfig = device->MMRegRead32(kMcArbRamcfg);
    // The fields hold offsets from the smallest size: 2 in bits 7:6 means 10 column bits. Rows
    // range from 10 to 17, columns from 8 to 11 and banks from 2 to 5.
    return {Bits(ramConfig, 5, 3) + 10, Bits(ramConfig, 7, 6) + 8, Bits(ramConfig, 1, 0) + 2,
            Bits(ramConfig, 2, 2)};
}

ControllerLatencies ReadControllerLatencies(CGraphicsDevice* device)
{
    const bool primary = Bits(device->MMRegRead32(kMcTimingSet), 16, 16) != 0;
    const std::uint32_t cas =
        Bits(device->MMRegRead32(primary ? kMcSeqCasTiming : kMcSeqCasTimingLp), 28, 24);
    const std::uint32_t writeControl =
        Bits(device->MMRegRead32(primary ? kMcSeqWrCtlD0 : kMcSeqWrCtlD0Lp), 7, 4);
    // The write control field counts in halves and is rounded up before the framing bits are
    // added: 7 with framing 1 gives 4 + 1 = 5. The framing register is the same for both timing
    // sets.
    return {cas, (writeControl + 1) / 2 + Bits(device->MMRegRead32(kMcSeqTxframingByte0D0), 3, 2)};
}

StrobeMode ReadStrobeMode(CGraphicsDevice* device)
{
    if (Bits(device->MMRegRead32(kMcSeqReserveM), 21, 21) == 0) {
        return {};
    }
    // A clock code equal to the threshold already counts as high speed.
    const bool high = Bits(device->MMRegRead32(kMcSeqCg), 27, 24) >=
                      Bits(device->MMRegRead32(kMcSeqMisc7), 19, 16);
    return high ? StrobeMode{2, kMcSeqMisc5} : StrobeMode{1, kMcSeqMisc6};
}

// The order of the span matters, because the search stops at the first test that passes; a
// narrower test must stand before a broader one. Names over nine characters are cut.
void NameChip(char (&name)[10], CDevice* device, std::span<const ChipName> chips)
{
    const char* found = "Unknown";
    for (const ChipName& chip : chips) {
        if (chip.is(device)) {
            found = chip.name;
            break;
        }
    }
    std::snprintf(name, sizeof name, "%s", found);
}

}  // namespace pravik::mc
