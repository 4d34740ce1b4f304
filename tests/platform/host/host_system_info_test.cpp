// The host's system facts from the files Linux keeps, over a directory tree made to look like
// a host's, and the readers of each file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/host/host_system_info.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace host = pravik::platform::host;
using pravik::platform::DisplayMode;
using testing::ElementsAre;
using testing::IsEmpty;

std::string Cpu(int processor, int package, const std::string& model)
{
    return "processor\t: " + std::to_string(processor) +
           "\nvendor_id\t: ExampleVendor\nmodel name\t: " + model +
           "\nphysical id\t: " + std::to_string(package) + "\ncore id\t\t: 0\n\n";
}

TEST(HostSystemInfo, ProcessorsAreNamedOncePerPhysicalPackage)
{
    EXPECT_THAT(host::ProcessorNamesFromCpuinfo(
                    Cpu(0, 0, "Tarnwick T9 6400") + Cpu(1, 0, "Tarnwick T9 6400") +
                    Cpu(2, 1, "Tarnwick T9 5400") + Cpu(3, 1, "Tarnwick T9 5400")),
                ElementsAre("Tarnwick T9 6400", "Tarnwick T9 5400"));
    EXPECT_THAT(host::ProcessorNamesFromCpuinfo(Cpu(0, 1, "second") + Cpu(1, 0, "first")),
                ElementsAre("second", "first"))
        << "in the order the file lists the packages";
    EXPECT_THAT(
        host::ProcessorNamesFromCpuinfo("processor : 0\nmodel name : Core\n\nprocessor : 1\n"
                                        "model name : Core\n"),
        ElementsAre("Core"))
        << "without package ids, one package";
    EXPECT_THAT(host::ProcessorNamesFromCpuinfo("processor : 0\nBogoMIPS : 50.00\n"), IsEmpty());
    EXPECT_THAT(host::ProcessorNamesFromCpuinfo(""), IsEmpty());
}

TEST(HostSystemInfo, MemoryIsMemTotalInKilobytes)
{
    EXPECT_EQ(host::MemoryBytesFromMeminfo("MemFree:  100 kB\nMemTotal:       16318412 kB\n"),
              std::uint64_t{16318412} << 10);
    for (const char* text :
         {"", "MemTotal: many kB\n", "MemTotal: 12\n", "MemTotal: 18446744073709551615 kB\n"}) {
        EXPECT_EQ(host::MemoryBytesFromMeminfo(text), std::nullopt) << text;
    }
}

TEST(HostSystemInfo, DistributionIsThePrettyNameWithoutQuotes)
{
    EXPECT_EQ(host::DistributionFromOsRelease(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                  "(bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(host::DistributionFromOsRelease("NAME='Arch Linux'\n"), "Arch Linux")
        << "without PRETTY_NAME";
    EXPECT_EQ(host::DistributionFromOsRelease("PRETTY_NAME=\"\n"), "\"")
        << "a lone quote is no pair";
    EXPECT_EQ(host::DistributionFromOsRelease(""), "");
}

TEST(HostSystemInfo, FrameBufferModeNeedsAllThreeNumbers)
{
    EXPECT_EQ(host::FrameBufferMode("32\n", "1920,1080\n"), (DisplayMode{32, 1920, 1080}));
    for (const auto& [bits, size] :
         std::vector<std::pair<std::string, std::string>>{{"", "1920,1080"},
                                                          {"32", "1920"},
                                                          {"32", "1920,"},
                                                          {"32", ",1080"},
                                                          {"x", "1,1"},
                                                          {"32", "4294967296,1"}}) {
        EXPECT_EQ(host::FrameBufferMode(bits, size), std::nullopt) << bits << " / " << size;
    }
}

TEST(HostSystemInfo, ReadsEachFactFromItsFileBelowTheRoot)
{
    const std::filesystem::path root = pravik::test::MakeScratchDir();
    for (const char* directory : {"proc", "etc", "sys/class/dmi/id", "sys/class/graphics/fb0",
                                  "sys/class/graphics/fb1", "sys/class/graphics/fbcon"}) {
        std::filesystem::create_directories(root / directory);
    }
    pravik::test::WriteFile(root / "proc/cpuinfo", Cpu(0, 0, "Orlo Q7 7700 8-Core Processor"));
    pravik::test::WriteFile(root / "proc/meminfo", "MemTotal:       32768000 kB\n");
    pravik::test::WriteFile(root / "etc/os-release",
                            "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    pravik::test::WriteFile(root / "sys/class/dmi/id/board_vendor",
                            "Micro-Star International Co., Ltd.\n");
    pravik::test::WriteFile(root / "sys/class/dmi/id/board_name",
                            "MAG B650 TOMAHAWK WIFI (MS-7D75)\n");
    pravik::test::WriteFile(root / "sys/class/graphics/fb1/bits_per_pixel", "16\n");
    pravik::test::WriteFile(root / "sys/class/graphics/fb1/virtual_size", "1024,768\n");
    pravik::test::WriteFile(root / "sys/class/graphics/fb0/bits_per_pixel", "32\n");
    pravik::test::WriteFile(root / "sys/class/graphics/fb0/virtual_size", "2560,1440\n");

    const pravik::platform::SystemInfo info = host::HostSystemInfo(root.string()).Read();
    EXPECT_THAT(info.processors, ElementsAre("Orlo Q7 7700 8-Core Processor"));
    EXPECT_EQ(info.memoryBytes, std::uint64_t{32768000} << 10);
    EXPECT_THAT(info.memoryParts, IsEmpty());
    EXPECT_EQ(info.boardMaker, "Micro-Star International Co., Ltd.");
    EXPECT_EQ(info.boardName, "MAG B650 TOMAHAWK WIFI (MS-7D75)");
    EXPECT_EQ(info.osName.rfind("Debian GNU/Linux 12 (bookworm), Linux ", 0), 0u) << info.osName;
    EXPECT_THAT(info.displayModes,
                ElementsAre(DisplayMode{32, 2560, 1440}, DisplayMode{16, 1024, 768}))
        << "fbcon has no mode";

    const pravik::platform::SystemInfo bare =
        host::HostSystemInfo((root / "nothing").string()).Read();
    EXPECT_THAT(bare.processors, IsEmpty());
    EXPECT_EQ(bare.memoryBytes, std::nullopt);
    EXPECT_EQ(bare.boardMaker + bare.boardName, "");
    EXPECT_EQ(bare.osName.rfind("Linux ", 0), 0u) << "the kernel alone: " << bare.osName;
    std::filesystem::remove_all(root);
}

}  // namespace
