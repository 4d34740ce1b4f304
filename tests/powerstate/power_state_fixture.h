#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pravik/device/wattmode_table.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/support/graphics_test_family.h"

// Simulated devices of the power-state tests: devices of the test family under the PCI ids of
// the chips the library tells apart, with the library's host over them.
namespace pravik::test {

// The byte offset of a register's dword index.
constexpr std::uint32_t Byte(std::uint32_t dword)
{
    return dword * 4;
}

// Device ids of the ASIC codes the tests use (vendor 0x1002).
inline constexpr std::uint16_t kHalvoId = 0x9400;    // code 6, family 70
inline constexpr std::uint16_t kFaskoId = 0x950F;    // code 12, family 71, revision 41 by id
inline constexpr std::uint16_t kBriskoId = 0x9598;   // code 11, family 71, revision 81 by id
inline constexpr std::uint16_t kDulmoId = 0x9580;    // code 7, family 71
inline constexpr std::uint16_t kBriskoLowId = 0x94C0;  // code 8, family 71
inline constexpr std::uint16_t kIlvarId = 0x94A0;    // code 16, family 81
inline constexpr std::uint16_t kOrlinR1Id = 0x6880;  // code 18, family 90, revision 1
inline constexpr std::uint16_t kOrlinId = 0x68A0;    // code 19, family 90, revision 20
inline constexpr std::uint16_t kGlentAsicId = 0x9640;  // code 50, family 95
inline constexpr std::uint16_t kQuistId = 0x6720;    // code 54, family 100 with capability 194
inline constexpr std::uint16_t kFelvoId = 0x6740;    // code 55
inline constexpr std::uint16_t kMorvaneId = 0x6700;  // code 57, family 100
inline constexpr std::uint16_t kBorrakAsicId = 0x6780;  // code 64, family 110
inline constexpr std::uint16_t kVarrowAsicId = 0x6640;  // code 72, family 120

// Registers of the devices: the ASIC revision id (bits 7:0) and the memory controller's busy
// bits (9:8; idle when both are clear).
inline constexpr std::uint32_t kRevisionRegister = 0x50;
inline constexpr std::uint32_t kMCStatusRegister = 0x51;
inline constexpr std::uint32_t kMCBusyBits = 0x300;

// A power-state table object whose bytes a test sets.
class CTestWattmodeTable : public CWattmodeTable {
public:
    using CWattmodeTable::CWattmodeTable;
    std::uint32_t GetTableSize() override { return static_cast<std::uint32_t>(bytes.size()); }
    std::uint8_t* GetTableData() override { return bytes.empty() ? nullptr : bytes.data(); }

    std::vector<std::uint8_t> bytes;
};

class CPowerStateTestDevice : public CRegisterTestDevice {
public:
    using CRegisterTestDevice::CRegisterTestDevice;

    std::uint32_t GetASICRevisionId() override { return MMRegRead32(kRevisionRegister) & 0xFF; }
    bool CheckMCIdle() override { return (MMRegRead32(kMCStatusRegister) & kMCBusyBits) == 0; }
    // The image as read from the device, its size included.
    void InstallImage(const std::vector<std::uint8_t>& image);
    CTestWattmodeTable& AddWattmodeTable();
};

// One simulated device of the given id, the library's host over it.
class PowerStateDevice : public testing::Test {
protected:
    void TearDown() override;

    // gpuParams: the simulated GPU's own description (its I2C lines and chips, ...).
    void StartDevice(std::uint16_t deviceId = kGlentAsicId,
                     const nlohmann::json& gpuParams = nlohmann::json::object());
    // The GPU as described (its id, capability list, ...).
    void StartDevice(const TestGpu& gpu);
    // Devices of the GPUs, in the order given.
    void StartDevices(const std::vector<TestGpu>& gpus);
    CPowerStateTestDevice& Device(std::uint32_t index = 0);
    // A host context naming the first device, for calls of the host functions.
    KIVO_Context* Host() { return &m_host; }
    // A fresh instance record from the device's pool bound to the device, as the family
    // controls take it.
    WM_Instance* TakeInstance(std::uint32_t index = 0);

private:
    KIVO_Context m_host{};
};

}  // namespace pravik::test
