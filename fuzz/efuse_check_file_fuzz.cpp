// Feeds bytes as an efuse check file to the two checkers of the Tamsel efuse control, or of the
// Gorvale one (bit 3 of byte 0), or of the Varrow one (bit 4; fuse words from SMC registers,
// which read a value of their address), or of the Tezlin one (bit 5; the Varrow fuse words, files
// whose empty lines are skipped), or of the Yarrel one (bit 6; as the Tezlin one): byte 0 picks the
// checker (bit 0: register checks, else fuse checks), stops at the first mismatch (bit 1) and, for
// Tamsel fuse checks, the expected column (bit 2); the rest is the file. Registers read back what
// was written and fuse words read a value of their index. A file of register checks is refused
// whole at its first bad line: the file with a bad line after it writes no register; no write
// reaches a register whose byte offset does not fit 32 bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/graphics_device.h"
#include "pravik/families/gorvale/gv_efuse_control.h"
#include "pravik/families/tamsel/tamsel_efuse_control.h"
#include "pravik/families/tezlin/tezlin_efuse_control.h"
#include "pravik/families/varrow/varrow_efuse_control.h"
#include "pravik/families/yarrel/yarrel_efuse_control.h"
#include "pravik/platform/files.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr const char* kInputFile = "efuse_checks.txt";
constexpr std::uint32_t kFuseIndex = 64;
constexpr std::uint32_t kFuseData = 65;
constexpr std::uint32_t kLastRegister = 0x3FFFFFFF;

// Plain registers, and fuse words behind the pair 64/65.
class CFuzzGraphicsDevice : public CGraphicsDevice {
public:
    CFuzzGraphicsDevice() : CGraphicsDevice(0, 0, std::uint64_t{0}, 0, 0) {}

    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    std::uint32_t MMRegRead32(std::uint32_t index) override
    {
        return index == kFuseData ? registers[kFuseIndex] * 0x9E3779B1u : registers[index];
    }
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override
    {
        if (index > kLastRegister) {
            std::abort();  // a register index past the register space
        }
        registers[index] = value;
        if (index != kFuseIndex) {
            ++registerWrites;
        }
    }
    std::uint32_t SMUINDConfigRegRead32(std::uint32_t reg) override { return reg * 0x9E3779B1u; }
    std::uint32_t ReadPCIReg32(std::uint32_t) override { return 0; }
    bool WritePCIReg32(std::uint32_t, std::uint32_t) override { return true; }

    std::map<std::uint32_t, std::uint32_t> registers;
    std::size_t registerWrites = 0;
};

CFuzzGraphicsDevice& Device()
{
    static CFuzzGraphicsDevice* device = [] {
        if (!pravik::sim::InstallMachine(nlohmann::json::object())) {
            std::abort();
        }
        return new CFuzzGraphicsDevice;
    }();
    return *device;
}

// Appended, not replaced: a replacement is synced to the disk, some 80 inputs a second.
void AppendInput(std::string_view content)
{
    std::string error;
    if (!pravik::platform::AppendToFile(kInputFile, content, &error)) {
        std::abort();
    }
}

// Whether a line of the file yields no field, so that a checker which ends at an empty line never
// reaches a line after it.
bool HasEmptyLine(CTamselEfuseControl& control, std::string_view file)
{
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = std::min(file.find('\n', start), file.size());
        std::string line(file.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        control.SplitEfuseLine(line, fields);
        if (fields.empty()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The checkers report on standard output; the fuzzer's own report goes to standard error.
    return std::freopen("/dev/null", "w", stdout) == nullptr ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (!pravik::platform::RemoveFile(kInputFile, &error)) {
        std::abort();
    }
    AppendInput(file);
    CFuzzGraphicsDevice& device = Device();
    device.registers.clear();
    device.registerWrites = 0;
    const bool yarrel = (flags & 64) != 0;
    const bool tezlin = (flags & 32) != 0 && !yarrel;
    const bool varrow = (flags & 16) != 0 && !tezlin && !yarrel;
    const bool gorvale = ((flags & 8) != 0 || varrow) && !tezlin && !yarrel;
    const std::unique_ptr<CTamselEfuseControl> efuses =
        yarrel    ? std::make_unique<CYarrelEfuseControl>(&device)
        : tezlin  ? std::make_unique<CTezlinEfuseControl>(&device)
        : varrow  ? std::make_unique<CVarrowEfuseControl>(&device)
        : gorvale ? std::make_unique<CGVEfuseControl>(&device)
                  : std::make_unique<CTamselEfuseControl>(&device);
    CTamselEfuseControl& control = *efuses;
    const bool stop = (flags & 2) != 0;
    if ((flags & 1) != 0) {
        control.ReadEfuseByFile(kInputFile, stop);
        AppendInput(!file.empty() && file.back() == '\n' ? "x\n" : "\nx\n");
        device.registerWrites = 0;
        control.ReadEfuseByFile(kInputFile, stop);
        if (device.registerWrites != 0 && !(gorvale && HasEmptyLine(control, file))) {
            std::abort();  // a register written before the bad line was seen
        }
    } else {
        control.ReadEfuseByIndexFile(kInputFile, stop, (flags >> 2) & 1);
        if (device.registerWrites != 0) {
            std::abort();  // fuse checks only select fuse words
        }
    }
    return 0;
}
