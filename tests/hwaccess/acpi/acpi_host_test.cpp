// ACPI on this machine's Linux host (reads only): the firmware's tables from sysfs, no
// video-ROM method, and configuration access that stays on the driver's requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "pravik/base/tool_log.h"
#include "pravik/hwaccess/acpi/acpi_rom_method.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/platform/acpi_tables.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr const char* kMcfgFile = "/sys/firmware/acpi/tables/MCFG";

void UseTheHost()
{
    unsetenv("PRAVIK_MACHINE");
    unsetenv("PRAVIK_HOST_WRITES");
    ASSERT_EQ(sim::ActiveMachine(), nullptr);
}

TEST(AcpiHost, TablesComeFromSysfs)
{
    UseTheHost();
    std::ifstream mcfg(kMcfgFile, std::ios::binary);
    if (!mcfg) {
        GTEST_SKIP() << kMcfgFile << " cannot be read here";
    }
    const std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(mcfg), {}};
    const std::vector<platform::AcpiTable> tables = platform::ReadAcpiTables();
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [](const platform::AcpiTable& table) { return table.signature == "MCFG"; });
    ASSERT_NE(found, tables.end());
    EXPECT_EQ(found->bytes, expected);
    EXPECT_EQ(platform::Get32(found->bytes, 4), found->bytes.size());
}

TEST(AcpiHost, NoVideoRomMethodAndNoEcamWithoutPhysicalMemory)
{
    UseTheHost();
    CToolLog::Instance()->SetVerbosity(4);
    CACPIRomMethod* method = CACPIRomMethod::Instance();
    if (std::ifstream(kMcfgFile)) {
        EXPECT_EQ(LogLines("(Debug) CACPIRomMethod::CACPIRomMethod() - InitializeFullAcpi() = 1").size(), 1u)
            << "the kit starts on the tables of sysfs";
    }
    EXPECT_EQ(method->GetImageCount(), 0u);
    std::vector<std::uint8_t> buffer(CACPIRomMethod::kImageCapacity);
    EXPECT_EQ(method->ReadMethodQXNM(buffer.data(), CACPIRomMethod::kImageCapacity, 0), 0u);
    // Mapping the BIOS area needs writes to the host's hardware, which tests never allow.
    EXPECT_EQ(CHWService::Instance()->m_pPCIMMIO, nullptr);
    EXPECT_EQ(CHWService::Instance()->m_pPCIConfigSpaceAccess, CHWService::Instance()->m_pLegacyPCIAccess);
}

}  // namespace
}  // namespace pravik::test
