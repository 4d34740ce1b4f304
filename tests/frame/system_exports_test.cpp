// The system-information export over the simulated machine's system facts and over the Linux
// host's own files.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::test::InstallTestMachine;

constexpr std::uint32_t kProcessor = 1;
constexpr std::uint32_t kMotherboard = 2;
constexpr std::uint32_t kOperatingSystem = 3;
constexpr std::uint32_t kDisplayMode = 4;

const nlohmann::json kWorkstation = {
    {"processors", {"Orlo Q9 7950 16-Core Processor", "Orlo Q9 7950 16-Core Processor"}},
    {"memory", {{"size_mb", 65536}, {"parts", {"F5-6000J3038F16G", "F5-6000J3038F16G"}}}},
    {"board", {{"maker", "ASUSTeK COMPUTER INC."}, {"name", "ProArt X670E-CREATOR WIFI"}}},
    {"os", "Microsoft Windows 11 Pro"},
    {"displays",
     {{{"bits_per_pixel", 32}, {"width", 3840}, {"height", 2160}},
      {{"bits_per_pixel", 32}, {"width", 1920}, {"height", 1080}}}}};

std::string Info(std::uint32_t kind)
{
    std::array<char, 256> buffer{};
    if (PRAVIK_SYSTEM_GetInfo(kind, buffer.data(), buffer.size()) != PRAVIK_RESULT_OK) {
        return "(failed)";
    }
    return buffer.data();
}

CEnvironment& Environment()
{
    return *CTool::Instance().GetEnvironment();
}

TEST(SystemExports, KindsOneToFourAnswerFromTheMachinesSystemFacts)
{
    InstallTestMachine({{"system", kWorkstation}});
    EXPECT_EQ(Info(kProcessor), "Orlo Q9 7950 16-Core Processor; Orlo Q9 7950 16-Core Processor")
        << "one record per processor package";
    EXPECT_EQ(Info(kMotherboard), "ASUSTeK COMPUTER INC. ProArt X670E-CREATOR WIFI");
    EXPECT_EQ(Info(kOperatingSystem), "Microsoft Windows 11 Pro");
    EXPECT_EQ(Info(kDisplayMode), "32x3840x2160; 32x1920x1080") << "bits per pixel first";

    std::uint32_t megabytes = 0;
    EXPECT_TRUE(Environment().GetPhysicalMemoryMB(&megabytes));
    EXPECT_EQ(megabytes, 65536u);
    char parts[64] = {};
    EXPECT_TRUE(Environment().GetMemoryPartNumber(parts, sizeof parts));
    EXPECT_STREQ(parts, "F5-6000J3038F16G; F5-6000J3038F16G");
}

TEST(SystemExports, UnknownKindsAndUnknownFactsFailAndLeaveTheBufferAlone)
{
    InstallTestMachine({{"system", {{"board", {{"name", "B650M"}}}}}});
    for (const std::uint32_t kind :
         {0u, 5u, 0xFFFFFFFFu, kProcessor, kOperatingSystem, kDisplayMode}) {
        char buffer[8] = "intact";
        EXPECT_EQ(PRAVIK_SYSTEM_GetInfo(kind, buffer, sizeof buffer), PRAVIK_RESULT_FAILED)
            << "kind " << kind;
        EXPECT_STREQ(buffer, "intact") << "kind " << kind;
    }
    EXPECT_EQ(Info(kMotherboard), "B650M") << "a missing maker is left out, with its blank";
    std::uint32_t megabytes = 7;
    EXPECT_FALSE(Environment().GetPhysicalMemoryMB(&megabytes));
    EXPECT_EQ(megabytes, 7u);
}

TEST(SystemExports, TextsAreCutToTheCallersSize)
{
    InstallTestMachine({{"system", kWorkstation}});
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(PRAVIK_SYSTEM_GetInfo(kOperatingSystem, buffer, 10), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(buffer, 10), std::string("Microsoft\0", 10));
    EXPECT_EQ(std::string(buffer + 10, 6), "######") << "nothing past the size given";

    EXPECT_EQ(PRAVIK_SYSTEM_GetInfo(kOperatingSystem, buffer, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(buffer[0], 'M') << "size 0 writes nothing";
}

// The same files the host back end reads, read here on their own.
std::string HostFile(const std::string& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The value of the first "key : value" line of a /proc file.
std::string FirstField(const std::string& path, const std::string& key)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && line.compare(0, key.size(), key) == 0 &&
            line.find_first_not_of(" \t", key.size()) == colon) {
            const std::size_t value = line.find_first_not_of(" \t", colon + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

class HostSystemExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("PRAVIK_MACHINE");
        ASSERT_EQ(pravik::sim::ActiveMachine(), nullptr) << "the host back end runs";
    }
};

TEST_F(HostSystemExports, ProcessorAndMemoryAreThoseOfProcFiles)
{
    const std::string model = FirstField("/proc/cpuinfo", "model name");
    if (model.empty()) {
        EXPECT_EQ(Info(kProcessor), "(failed)");
    } else {
        EXPECT_EQ(Info(kProcessor).substr(0, model.size()), model);
    }
    const std::string total = FirstField("/proc/meminfo", "MemTotal");
    ASSERT_FALSE(total.empty()) << "Linux always reports its memory";
    std::uint32_t megabytes = 0;
    ASSERT_TRUE(Environment().GetPhysicalMemoryMB(&megabytes));
    EXPECT_EQ(megabytes, std::stoull(total) >> 10) << total;
}

TEST_F(HostSystemExports, BoardIsTheDmiBoardAndTheSystemNamesDistributionAndKernel)
{
    const std::string maker = HostFile("/sys/class/dmi/id/board_vendor");
    const std::string name = HostFile("/sys/class/dmi/id/board_name");
    const std::string board = maker.empty() || name.empty() ? maker + name : maker + " " + name;
    EXPECT_EQ(Info(kMotherboard), board.empty() ? "(failed)" : board);

    const std::string system = Info(kOperatingSystem);
    const std::string release = HostFile("/proc/sys/kernel/osrelease");
    EXPECT_NE(system.find("Linux " + release), std::string::npos) << system;
    std::string pretty;
    std::ifstream osRelease("/etc/os-release");
    for (std::string line; std::getline(osRelease, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
        }
    }
    if (pretty.size() >= 2 && pretty.front() == '"') {
        pretty = pretty.substr(1, pretty.size() - 2);
    }
    EXPECT_EQ(system.rfind(pretty, 0), 0u) << system;
}

TEST_F(HostSystemExports, DisplayModeIsThatOfTheFirstFrameBuffer)
{
    const std::string bits = HostFile("/sys/class/graphics/fb0/bits_per_pixel");
    std::string size = HostFile("/sys/class/graphics/fb0/virtual_size");
    if (bits.empty() || size.find(',') == std::string::npos) {
        EXPECT_EQ(Info(kDisplayMode), "(failed)") << "no frame buffer on this host";
        return;
    }
    size[size.find(',')] = 'x';
    EXPECT_EQ(Info(kDisplayMode).substr(0, bits.size() + 1 + size.size()), bits + "x" + size);
}

}  // namespace
