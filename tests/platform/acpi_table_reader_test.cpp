// The walk of a root table over physical memory that a firmware (or a fuzzer) got wrong: the
// walk stays within its entries, its cap and its byte budget, and reports a few problems and
// then their count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "pravik/platform/acpi_table_reader.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/acpi/acpi_table_builder.h"

namespace pravik::test {
namespace {

using platform::AcpiTable;
using platform::AcpiTableReader;
using platform::RootTableLocation;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Builds broken root tables in a small fake physical memory, lets AcpiTableReader walk them, and
// compares the tables found, the problems reported and the bytes requested with what each case
// allows. A case's build function fills a new TablesRegion, whose Reader() serves the walk and
// counts its requests. The byte limit shows that the reader does not trust a claimed length, which
// the resulting list of tables alone would not show.
constexpr std::uint64_t kRegion = 0x100000;
constexpr std::size_t kRegionSize = 0x1000;

// A 4 KB region of tables; everything else reads all ones, as on the simulated machine. It
// counts the bytes the reader asks for.
class TablesRegion {
public:
    TablesRegion() : m_bytes(kRegionSize, 0) {}

    // The address must lie in the region with room for all the bytes, since nothing here checks
    // it. A later Put replaces what an earlier one left, which the cases use to spoil finished
    // tables.
    void Put(std::uint64_t address, std::span<const std::uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(),
                  m_bytes.begin() + static_cast<std::ptrdiff_t>(address - kRegion));
    }
    void Put32(std::uint64_t address, std::uint32_t value)
    {
        platform::Put32(m_bytes, address - kRegion, value);
    }

    platform::PhysicalReader Reader()
    {
        // The function holds a pointer to this region, so the region must outlive the reader that
        // uses it.
        return [this](std::uint64_t address, std::span<std::uint8_t> out) {
            // Counts what is asked for, including bytes outside the region, so an oversized read
            // shows up even where no table lies.
            m_read += out.size();
            for (std::size_t i = 0; i < out.size(); ++i) {
                const std::uint64_t at = address + i;
                out[i] = at >= kRegion && at < kRegion + kRegionSize ? m_bytes[at - kRegion] : 0xFF;
            }
            return true;
        };
    }
    std::size_t BytesRead() const { return m_read; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_read = 0;
};

// The default body of 4 bytes after the 36-byte header makes a table of 40, the 40 in the cases'
// byte limits.
std::vector<std::uint8_t> Table(const char* signature, std::size_t bodySize = 4)
{
    return sim::BuildAcpiTable(signature, 1, std::vector<std::uint8_t>(bodySize, 0));
}

struct WalkCase {
    const char* name;
    std::function<void(TablesRegion&)> build;
    // Has to match the root table that build makes: 4 where BuildRootTable gets false, 8 where it
    // gets true.
    std::uint32_t entrySize;
    std::size_t cap;
    std::vector<std::string> signatures;
    std::vector<std::string> problems;
    // An upper limit, written as a sum of reads: the root's header, the root up to the cap, then a
    // header and the whole table for each one accepted.
    std::size_t mostBytesRead;
};

TEST(AcpiTableReader, TheWalkIsBoundedWhateverTheRootTableHolds)
{
    const std::string root = "root table at 0x100000";
    // The number that follows is the entry's byte offset in the root table: entry 2 of 4-byte
    // entries lies at 36 + 2 * 4 = 44.
    const std::string seenBefore = "root table entry ";
    const std::vector<WalkCase> cases = {
        {"root table of 3.9 MB in a 4 KB region",
         [](TablesRegion& region) {
             region.Put(kRegion,
                        sim::BuildRootTable(false, std::vector<std::uint64_t>{kRegion + 0x800}));
             // Overwrites the length field. Past the one real entry the region holds zeros, so
             // entry 1 points to address 0, where all bits read as ones. Entries 2 to 255 repeat
             // that address: 255 problems in all, 5 spelled out and 250 counted.
             region.Put32(kRegion + 4, 3900000);
             region.Put(kRegion + 0x800, Table("FACP"));
         },
         4,
         platform::kMaxListedAcpiTables,
         {"FACP"},
         {"table \xFF\xFF\xFF\xFF at 0x0: length 4294967295 too large",
          seenBefore + "44 at 0x100000: table at 0x0 listed before",
          seenBefore + "48 at 0x100000: table at 0x0 listed before",
          seenBefore + "52 at 0x100000: table at 0x0 listed before",
          seenBefore + "56 at 0x100000: table at 0x0 listed before", root + ": 250 more problems",
          root + ": more than 256 tables"},
         36 + (36 + 256 * 4) + (36 + 40) + 36},
        {"every entry the same table",
         [](TablesRegion& region) {
             region.Put(kRegion, sim::BuildRootTable(
                                     false, std::vector<std::uint64_t>(600, kRegion + 0x800)));
             // Put after the root table, whose 36 + 600 * 4 = 2436 bytes run past offset 0x800
             // (2048) and would overwrite it. The cap ends the walk at offset 1060, before the
             // entries replaced here.
             region.Put(kRegion + 0x800, Table("FACP"));
         },
         4,
         platform::kMaxListedAcpiTables,
         {"FACP"},
         {seenBefore + "40 at 0x100000: table at 0x100800 listed before",
          seenBefore + "44 at 0x100000: table at 0x100800 listed before",
          seenBefore + "48 at 0x100000: table at 0x100800 listed before",
          seenBefore + "52 at 0x100000: table at 0x100800 listed before",
          seenBefore + "56 at 0x100000: table at 0x100800 listed before",
          root + ": 250 more problems", root + ": more than 256 tables"},
         36 + (36 + 256 * 4) + (36 + 40)},
        {"more tables than the cap",
         [](TablesRegion& region) {
             // The third table is sound but beyond the cap of 2, so it yields the closing line and
             // no read of its own.
             region.Put(kRegion, sim::BuildRootTable(
                                     true, std::vector<std::uint64_t>{
                                               kRegion + 0x400, kRegion + 0x500, kRegion + 0x600}));
             region.Put(kRegion + 0x400, Table("AAAA"));
             region.Put(kRegion + 0x500, Table("BBBB"));
             region.Put(kRegion + 0x600, Table("CCCC"));
         },
         8,
         2,
         {"AAAA", "BBBB"},
         {root + ": more than 2 tables"},
         36 + (36 + 2 * 8) + 2 * (36 + 40)},
        {"listed tables past the byte budget",
         [](TablesRegion& region) {
             std::vector<std::uint64_t> entries;
             for (std::uint64_t at = kRegion + 0x200; at < kRegion + 0x200 + 6 * 0x40; at += 0x40) {
                 entries.push_back(at);
                 region.Put(at, Table("HUGE"));
                 // Claims the greatest length a single table may have, 4194304. Four of these make
                 // exactly 16777216, the whole budget, so the fifth, at 0x100200 + 4 * 0x40 =
                 // 0x100300, and the sixth are refused.
                 region.Put32(at + 4, platform::kMaxAcpiTableLength);
             }
             region.Put(kRegion, sim::BuildRootTable(false, entries));
         },
         4,
         platform::kMaxListedAcpiTables,
         {"HUGE", "HUGE", "HUGE", "HUGE"},
         {"table HUGE at 0x100300: length 4194304 past the 16777216 bytes one walk reads",
          "table HUGE at 0x100340: length 4194304 past the 16777216 bytes one walk reads"},
         platform::kMaxListedAcpiBytes + 0x1000},
    };
    for (const WalkCase& c : cases) {
        // A new region for each case also starts the byte count at zero.
        TablesRegion region;
        c.build(region);
        std::vector<AcpiTable> tables;
        std::vector<std::string> problems;
        // Bad entries do not make the walk fail: it returns true and describes them in problems.
        EXPECT_TRUE(AcpiTableReader(region.Reader())
                        .ReadListedTables(RootTableLocation{kRegion, c.entrySize}, c.cap, &tables,
                                          &problems))
            << c.name;
        std::vector<std::string> signatures;
        for (const AcpiTable& table : tables) {
            signatures.push_back(table.signature);
        }
        EXPECT_EQ(signatures, c.signatures) << c.name;
        EXPECT_EQ(problems, c.problems) << c.name;
        EXPECT_LE(region.BytesRead(), c.mostBytesRead) << c.name;
    }
}

}  // namespace
}  // namespace pravik::test
