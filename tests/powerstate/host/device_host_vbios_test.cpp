// The host's video BIOS tables and buses over a simulated device with a built image.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/host/device_host.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// The fixture starts a device and gives it a video BIOS image built from chosen data tables and
// one command table, some of the data tables malformed on purpose. The tests ask the host for
// tables by index, run the command table, and try configuration space and I2C registration on the
// same device. Copy is the common way to a data table: it fetches a block, duplicates its bytes
// and hands the block back. The link speed test at the end needs no device and only installs the
// host.
class DeviceHostVbios : public PowerStateDevice {
protected:
    void SetUp() override
    {
        StartDevice(kQuistId);
        // The first two bytes of a data table are its length, low byte first. Tables 4 and 15
        // state their true lengths, 8 and 6; table 5 claims 0xFFFF bytes, more than the image
        // holds, and table 6 claims 0.
        Device().InstallImage(pravik::sim::VbiosImageBuilder()
                                  .SetDataTable(4, {8, 0, 1, 1, 0xA1, 0xA2, 0xA3, 0xA4})
                                  .SetDataTable(5, {0xFF, 0xFF, 1, 1})
                                  .SetDataTable(6, {0, 0, 1, 1})
                                  .SetDataTable(15, {6, 0, 1, 1, 0xB1, 0xB2})
                                  .SetCommandTableSource(60,
                                                         "MOVE ps[1][23:8], 0x1234\n"
                                                         "MOVE ps[1][31:24], 0x05\nEND")
                                  .Build());
    }
    // A table copy's bytes, released again; empty with the result when there is none.
    std::vector<std::uint8_t> Copy(std::uint32_t index, WM_Result* result)
    {
        void* table = nullptr;
        *result = KIVO_RetrieveBiosDataTable(Host(), index, &table);
        if (*result != WM_Result_OK) {
            return {};
        }
        const auto* bytes = static_cast<const std::uint8_t*>(table);
        // The length is read from the table's own header, so 8, 0 gives 8 bytes. They are
        // duplicated before the release, after which the block belongs to the pool again.
        std::vector<std::uint8_t> copy(bytes, bytes + (bytes[0] | bytes[1] << 8));
        EXPECT_EQ(KIVO_ReleaseMemory(Host(), table), WM_Result_OK);
        return copy;
    }
};

TEST_F(DeviceHostVbios, DataTablesAreCopiedWholeAndOnlyFromInsideTheImage)
{
    WM_Result result = 0;
    EXPECT_THAT(Copy(4, &result), ElementsAre(8, 0, 1, 1, 0xA1, 0xA2, 0xA3, 0xA4));
    EXPECT_THAT(Copy(15, &result), ElementsAre(6, 0, 1, 1, 0xB1, 0xB2));

    Copy(5, &result);
    EXPECT_EQ(result, WM_Result_TableNotPresent);
    EXPECT_THAT(LogLines("(Error) KIVO_RetrieveBiosDataTable"),
                ElementsAre(HasSubstr("lies outside the video BIOS image")));
    Copy(6, &result);
    EXPECT_EQ(result, WM_Result_TableNotPresent);
    EXPECT_THAT(
        LogLines("Zero-size"),
        ElementsAre("(Debug) KIVO_LOG : 'FALSE' is false: Zero-size bios data table encountered."));
    Copy(7, &result);  // an entry of 0
    EXPECT_EQ(result, WM_Result_TableNotPresent);

    // An index past the master table's size is not read.
    std::uint32_t offset = 5;
    // The failed lookup leaves the caller's offset alone: it is still 5 afterwards, and the log
    // shows that 5 too.
    EXPECT_EQ(KIVO_LookupDataTableOffset(Host(), 40, &offset), WM_Result_TableNotPresent);
    EXPECT_EQ(offset, 5u);
    EXPECT_THAT(LogLines("KIVO_LookupDataTableOffset - tableIndex = 40"),
                ElementsAre("(Debug) KIVO_LookupDataTableOffset - tableIndex = 40, tableOffset = 5",
                            "(Debug) KIVO_LOG : KIVO_LookupDataTableOffset - tableIndex = 40"));
}

TEST_F(DeviceHostVbios, ThePowerStateTableComesFromTheDevicesTableObject)
{
    // The image also holds a table 15, with 6 bytes, so getting these 7 back shows that the table
    // object is preferred.
    Device().AddWattmodeTable().bytes = {7, 0, 1, 1, 0xC1, 0xC2, 0xC3};
    WM_Result result = 0;
    EXPECT_THAT(Copy(15, &result), ElementsAre(7, 0, 1, 1, 0xC1, 0xC2, 0xC3));
}

TEST_F(DeviceHostVbios, CommandTablesRunOnTheParameterBlockAndTable60LogsItsDividers)
{
    // The first four bytes are the clock, low byte first: 0x2710 is 10000. The fifth is the
    // action, 2.
    std::uint8_t block[KIVO_BIOS_PARAMETER_BYTES] = {0x10, 0x27, 0, 0, 2};
    EXPECT_EQ(KIVO_ExecuteBiosCmdTable(Host(), 60, block), WM_Result_OK);
    // ps[1] is the second 32-bit word of the block, bytes 4 to 7. Its bits 23:8 are bytes 5 and 6,
    // so 0x1234 is stored as 0x34, 0x12, and bits 31:24 are byte 7. Neither MOVE touches byte 4.
    EXPECT_EQ(block[5], 0x34);
    EXPECT_EQ(block[6], 0x12);
    EXPECT_EQ(block[7], 0x05);
    EXPECT_THAT(LogLines("Clock    = "),
                ElementsAre("(Debug) Clock    = 10000", "(Debug) Clock    = 10000"));
    EXPECT_THAT(LogLines("Action   = "), ElementsAre("(Debug) Action   = 2"));
    EXPECT_THAT(LogLines("_DIV"),
                ElementsAre("(Debug) FB_DIV   = 0x1234", "(Debug) POST_DIV = 0x5"));
    EXPECT_THAT(LogLines("Ref      = "), ElementsAre("(Debug) Ref      = 2"));
    EXPECT_THAT(
        LogLines("KIVO_ExecuteBiosCmdTable"),
        ElementsAre("(Debug) KIVO_ExecuteBiosCmdTable - CMD TABLE NAME = ComputeMemoryEnginePLL",
                    "(Debug) KIVO_ExecuteBiosCmdTable - result = 1"));
}

TEST_F(DeviceHostVbios, UnalignedConfigurationReadsTakeTheFourBytesAtTheOffset)
{
    std::uint32_t data = 0;
    ASSERT_EQ(KIVO_ReadPCIeConfigDword(Host(), KIVO_PCI_GPU, 0x00, &data), WM_Result_OK);
    EXPECT_EQ(data, 0x67201002u);
    ASSERT_EQ(KIVO_ReadPCIeConfigDword(Host(), KIVO_PCI_GPU, 0x02, &data), WM_Result_OK);
    std::uint32_t next = 0;
    KIVO_ReadPCIeConfigDword(Host(), KIVO_PCI_GPU, 0x04, &next);
    // A read at offset 2 spans two aligned words: its low half is the upper half of word 0, its
    // high half the lower half of the word at 4.
    EXPECT_EQ(data, 0x6720u | (next & 0xFFFF) << 16);
    const std::uint32_t written = 0;
    EXPECT_EQ(KIVO_WritePCIeConfigDwords(Host(), 2, 0x10, &written, 1), WM_Result_Failed);
    EXPECT_EQ(KIVO_ReadPCIeConfigDword(Host(), KIVO_PCI_UPSTREAM_BRIDGE, 0, &data),
              WM_Result_Failed);
    EXPECT_THAT(LogLines("wrong device type"), SizeIs(2));
}

TEST_F(DeviceHostVbios, TheLibrarysI2CLineMapsByChannelAndAsicCode)
{
    EXPECT_EQ(KIVO_RegisterI2CChannel(Host(), 1, 0x84), WM_Result_OK);
    EXPECT_EQ(KIVO_RegisterI2CChannel(Host(), 1, 0x87), WM_Result_OK);
    EXPECT_EQ(KIVO_RegisterI2CChannel(Host(), 1, 0x80), WM_Result_OK);
    EXPECT_EQ(KIVO_RegisterI2CChannel(Host(), 1, 0x07), WM_Result_Failed);
    EXPECT_EQ(KIVO_RegisterI2CChannel(Host(), 2, 0x84), WM_Result_Failed);
    EXPECT_THAT(LogLines("I2C Line for device"),
                ElementsAre("(Debug) KIVO_RegisterI2CChannel - I2C Line for device(0) = 8",
                            "(Debug) KIVO_RegisterI2CChannel - I2C Line for device(0) = 8",
                            "(Debug) KIVO_RegisterI2CChannel - I2C Line for device(0) = 1"));
    EXPECT_THAT(LogLines("Unknown I2C line."), SizeIs(1));
    // A registered line still carries no transfer.
    EXPECT_EQ(KIVO_ExecuteI2C(Host(), nullptr, nullptr), WM_Result_Failed);
}

TEST(DeviceHostPCIe, TheLinkSpeedIsTheHighestBothEndsAllow)
{
    pravik::powerstate::InstallDeviceHost();
    struct Case {
        std::uint32_t caps;
        std::uint16_t requested;
        std::uint16_t speed;
    };
    // A low half of 1, 2 or 4 settles the speed as 0, 1 or 2 even against the request: 0x60002
    // with 0 gives 1. With 3 in the low half the request counts, as far as the high half reaches:
    // for a request of 2, 0x20003 gives 1 and 0x60003 gives 2. With several low bits but an empty
    // high half, 0x00007 falls to 0.
    const Case cases[] = {
        {0x20003, 2, 1}, {0x20003, 1, 1}, {0x20003, 0, 0}, {0x60003, 2, 2},
        {0x60001, 2, 0}, {0x60002, 0, 1}, {0x00004, 0, 2}, {0x00007, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KIVO_SelectPCIeGen(nullptr, c.caps, c.requested), c.speed)
            << std::hex << c.caps << " " << c.requested;
    }
    KIVO_SetHost(nullptr);
}

}  // namespace
