// The host's stand-in tools driver over a sysfs tree and a physical-memory file of the test's
// own: which configuration files it opens, and which mappings need write permission.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/host/host_tools_target.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace tools = pravik::platform::tools;
using platform::host::HostToolsTarget;
using testing::IsEmpty;

constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;

class HostToolsTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("PRAVIK_HOST_WRITES");
        CToolLog::Instance()->SetVerbosity(4);
        CToolLog::Instance()->SetTimestamp(false);
        AddFunction("0000:00:00.0", {0x22, 0x10, 0x50, 0x14});
        AddFunction("0000:01:00.0", {0x02, 0x10, 0x98, 0x67});
        std::vector<std::uint8_t> memory(0x2000);
        for (std::size_t i = 0; i < memory.size(); ++i) {
            memory[i] = static_cast<std::uint8_t>(i * 7);
        }
        WriteFile("mem", std::string(memory.begin(), memory.end()));
    }

    static void AddFunction(const std::string& name, const std::vector<std::uint8_t>& ids)
    {
        std::filesystem::create_directories("devices/" + name);
        std::string config(256, '\0');
        std::copy(ids.begin(), ids.end(), config.begin());
        WriteFile("devices/" + name + "/config", config);
    }

    static std::uint32_t Read(HostToolsTarget& target, std::uint8_t bus, std::uint8_t device)
    {
        std::uint32_t value = 0;
        EXPECT_EQ(target.ReadConfig({0, bus, device, 0, 0}, 4, &value), platform::kErrorSuccess);
        return value;
    }
};

TEST_F(HostToolsTargetTest, ConfigurationFilesOfListedFunctionsOnly)
{
    HostToolsTarget target("devices", "mem");
    EXPECT_EQ(Read(target, 0, 0), 0x14501022u);
    EXPECT_EQ(Read(target, 1, 0), 0x67981002u);
    EXPECT_EQ(Read(target, 0, 31), kAllOnes) << "absent, as on the bus";
    AddFunction("0000:02:00.0", {0x02, 0x10, 0xB0, 0xAA});
    EXPECT_EQ(Read(target, 2, 0), kAllOnes)
        << "the functions are listed once, not opened one by one";
    EXPECT_THAT(LogLines("HostToolsDriver"), IsEmpty());
}

TEST_F(HostToolsTargetTest, AReadOnlyMappingNeedsNoWritePermission)
{
    HostToolsTarget target("devices", "mem");
    tools::Mapping mapping;
    std::uint16_t status = 0xFFFF;
    ASSERT_EQ(target.Map(0x1000, 16, tools::map::kFlagReadOnly, &mapping, &status),
              platform::kErrorSuccess);
    EXPECT_EQ(status, tools::kStatusOk);
    std::uint8_t bytes[4] = {};
    std::memcpy(bytes, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(mapping.address)),
                sizeof bytes);
    EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(0x1000 * 7));
    EXPECT_EQ(bytes[3], static_cast<std::uint8_t>(0x1003 * 7));
    EXPECT_EQ(target.Unmap(mapping.handle, &status), platform::kErrorSuccess);
    EXPECT_THAT(LogLines("refused"), IsEmpty());

    EXPECT_EQ(target.Map(0x1000, 16, 1, &mapping, &status), platform::kErrorAccessDenied);
    EXPECT_EQ(
        LogLines(
            "(Error) HostToolsDriver - write to mem refused : writes to the host's hardware need "
            "PRAVIK_HOST_WRITES=1")
            .size(),
        1u);
}

}  // namespace
}  // namespace pravik::test
