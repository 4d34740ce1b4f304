// Feeds bytes as the voltage tables of a device's video BIOS image and runs the voltage
// control byte 0 picks on them: the VID controls of the three voltage-object layouts over data
// table 32, or the regulator control over table 32 or (table 32 empty) the older voltage info
// tables 25, 26, 29 and 31; the board voltage control also reads the regulator objects of every
// table 32 and drives the regulators it keeps. Byte 1 is the leakage id, byte 2 the regulators' answer and the
// size of the report buffer; the rest is the table, whose length also picks the ROM header's
// revision. Registers read back what was written and the SetVoltage table answers one level;
// every read of the tables must stay inside the image.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_log.h"
#include "pravik/board/hardware_voltage_control.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"
#include "pravik/device/controls/vantabios_voltage_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace {

// An engine whose every read answers one byte.
class CFixedAnswerI2C : public CI2CControl {
public:
    explicit CFixedAnswerI2C(CGraphicsDevice* device) : CI2CControl(device, nullptr, nullptr) {}

    std::uint32_t SetI2CClock(std::uint32_t clock) override { return clock; }
    std::uint32_t GetI2CClock() override { return 100; }
    bool ResetEngine() override { return true; }
    bool FreeBus(I2CResult* result) override
    {
        *result = 0;
        return true;
    }
    bool SetData(std::uint32_t, std::uint8_t*, I2CTransferMode, I2CResult* result) override
    {
        *result = 0;
        return true;
    }
    bool GetData(std::uint32_t, std::uint32_t count, std::uint8_t* buffer, I2CTransferMode,
                 I2CResult* result) override
    {
        std::fill_n(buffer, count, answer);
        *result = 0;
        return true;
    }
    I2CResult ReadI2CData(std::uint32_t, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode) override
    {
        std::fill_n(buffer, count, answer);
        return 0;
    }
    I2CResult WriteI2CData(std::uint8_t*, std::uint32_t, I2CTransferMode) override { return 0; }

    std::uint8_t answer = 0;
};

// A device with the image and plain registers, and no way to real hardware.
class CFuzzGraphicsDevice : public CGraphicsDevice {
public:
    CFuzzGraphicsDevice() : CGraphicsDevice(0, 0, std::uint64_t{0}, 0, 0)
    {
        m_pI2CControl = std::make_unique<CFixedAnswerI2C>(this);
    }

    bool Initialize() override { return true; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
    std::uint32_t MMRegRead32(std::uint32_t index) override { return registers[index]; }
    void MMRegWrite32(std::uint32_t index, std::uint32_t value) override
    {
        registers[index] = value;
    }
    std::uint32_t ReadPCIReg32(std::uint32_t) override { return 0; }
    bool WritePCIReg32(std::uint32_t, std::uint32_t) override { return true; }

    void Load(const std::vector<std::uint8_t>& image, std::uint32_t leakageId, std::uint8_t answer)
    {
        m_VBIOSImage.fill(0);
        std::copy(image.begin(), image.end(), m_VBIOSImage.begin());
        m_ImageSize = static_cast<std::uint32_t>(image.size());
        m_bROMImageReadAttempted = true;
        m_bROMImageValid = true;
        m_LeakageID = leakageId;
        static_cast<CFixedAnswerI2C&>(*m_pI2CControl).answer = answer;
        registers.clear();
    }

    std::map<std::uint32_t, std::uint32_t> registers;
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

// Table offsets are 16 bits: the places fit below 64 KB.
constexpr std::size_t kMaxTable = 0x3000;
constexpr std::size_t kOlderPlace = 0x1000;

// An image with room for the tables: zero-filled places where the input goes (table 32, or the
// older tables beside an empty table 32, which take its first bytes), and a SetVoltage table
// that answers a level. Built once; each input is copied into its places.
struct ImageWithPlaces {
    std::vector<std::uint8_t> image;
    std::vector<std::size_t> places;
    std::size_t placeSize;
};

std::size_t Place(const std::uint8_t* table, const std::uint8_t* image)
{
    if (table == nullptr) {
        std::abort();
    }
    return static_cast<std::size_t>(table - image);
}

ImageWithPlaces BuildImage(bool olderTables)
{
    using Builder = pravik::sim::VbiosImageBuilder;
    const std::size_t placeSize = olderTables ? kOlderPlace : kMaxTable;
    const std::vector<std::uint8_t> place(placeSize, 0);
    Builder builder;
    builder.SetSizeBlocks(0xFF).SetCommandTableSource(Builder::kSetVoltageTable,
                                                      "MOVE ps[0][31:16], 1100\nEND");
    const std::array<std::uint8_t, 4> olderIndexes = {
        Builder::kASICVDDCInfoTable, Builder::kASICInternalSSInfoTable,
        Builder::kMemoryTrainingInfoTable, Builder::kASICProfilingInfoTable};
    if (olderTables) {
        builder.SetDataTable(Builder::kVoltageObjectInfoTable, {0, 0, 1, 1});
        for (std::uint8_t index : olderIndexes) {
            builder.SetDataTable(index, place);
        }
    } else {
        builder.SetDataTable(Builder::kVoltageObjectInfoTable, place);
    }
    ImageWithPlaces built{builder.Build(), {}, placeSize};
    const std::uint8_t* start = built.image.data();
    const auto size = static_cast<std::uint32_t>(built.image.size());
    if (olderTables) {
        for (const std::uint8_t* table :
             {VANTABIOS_GetASICVDDCInfo(start, size), VANTABIOS_GetASICInternalSSInfo(start, size),
              VANTABIOS_GetMemoryTrainingInfo(start, size),
              VANTABIOS_GetASICProfilingInfo(start, size)}) {
            built.places.push_back(Place(table, start));
        }
    } else {
        built.places.push_back(Place(VANTABIOS_GetVoltageObjectInfo(start, size), start));
    }
    return built;
}

std::vector<std::uint8_t> Image(const std::vector<std::uint8_t>& table, bool olderTables)
{
    static const ImageWithPlaces objectSource = BuildImage(false);
    static const ImageWithPlaces olderSource = BuildImage(true);
    const ImageWithPlaces& built = olderTables ? olderSource : objectSource;
    std::vector<std::uint8_t> image = built.image;
    const std::size_t length = std::min(table.size(), built.placeSize);
    for (std::size_t place : built.places) {
        std::copy_n(table.begin(), length, image.begin() + static_cast<std::ptrdiff_t>(place));
    }
    // The ROM header's content revision says how the older tables' levels are set.
    image[vbios::Word(image.data() + vbios::kRomHeaderOffsetField) + vbios::kTableContentRevision] =
        static_cast<std::uint8_t>(1 + table.size() % 3);
    return image;
}

std::unique_ptr<CVoltageControl> MakeControl(std::uint8_t kind, CGraphicsDevice* device)
{
    switch (kind % 5) {
    case 0:
        return std::make_unique<CVANTABIOSVIDVoltageControl>(device);
    case 1:
        return std::make_unique<CVANTABIOSVIDVoltageControlV2>(device);
    case 2:
        return std::make_unique<CVANTABIOSVIDVoltageControlV3>(device);
    default:
        return std::make_unique<CVANTABIOSVoltageControl>(device);
    }
}

void Exercise(CVoltageControl& control, std::uint8_t reportSize)
{
    control.GetVDDC();
    control.GetVDDCI();
    control.GetMVDDC();
    control.GetMVDDQ();
    control.SetVDDC(1.05);
    control.SetVDDCI(0.3);
    control.SetMVDDC(1.5);
    control.SetMVDDQ(2.0);
    std::uint32_t vid = 0;
    control.GetVDDCVID(&vid);
    std::array<std::uint32_t, 255> list{};
    std::array<char, 256> report{};
    for (std::uint32_t rail = 0; rail < 5; ++rail) {
        std::uint32_t count = 0;
        control.GetVoltageList(list.data(), &count, rail);
        control.GetVoltageTable(report.data(), reportSize, rail);
    }
    for (std::uint32_t id = 0xFF00; id <= 0xFF05; ++id) {
        control.GetLeakageVDDC(id);
        control.GetMaxVDDC(id);
    }
}

// The regulators of the table's I2C objects, made over the engine's one answer.
void ExerciseBoardControl(CGraphicsDevice& device, std::uint8_t reportSize)
{
    CHardwareVoltageControl board(&device);
    std::uint8_t id = 0;
    board.GetVDDCRegulatorType(&id);
    Exercise(board, reportSize);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size - 3 > kMaxTable) {
        return 0;
    }
    const std::vector<std::uint8_t> table(data + 3, data + size);
    const bool olderTables = data[0] % 5 == 4;
    CFuzzGraphicsDevice& device = Device();
    device.Load(Image(table, olderTables), data[1], data[2]);
    std::unique_ptr<CVoltageControl> control = MakeControl(data[0], &device);
    Exercise(*control, data[2]);
    if (!olderTables) {
        ExerciseBoardControl(device, data[2]);
    }
    return 0;
}
