#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/i2c/display_i2c_line.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_config_builder.h"

// A test family of graphics devices on simulated GPUs (register BAR of the "gpu_registers"
// model, an I/O BAR with the index/data pair onto it, a frame-buffer BAR), with an I2C engine
// that drives the GPU's simulated display I2C lines directly.
namespace pravik::test {

// Runs its own Initialize: the register aperture, then its controls.
inline constexpr std::uint16_t kRegisterTestId = 0x0FE0;
// Runs the base class's Initialize.
inline constexpr std::uint16_t kBaseInitializeId = 0x0FE1;

// Dword index of the register the family's aperture test writes and reads back.
inline constexpr std::uint32_t kApertureScratch = 0x40;
// Dword index of the register the family's DisableDisplays sets to 1 and EnableDisplays to 0.
inline constexpr std::uint32_t kDisplayHold = 0x41;
// Addresses of the simulated GPU on bus b.
std::uint64_t RegisterBarAddress(std::uint8_t bus);
std::uint64_t FrameBufferAddress(std::uint8_t bus);
std::uint16_t IOBarAddress(std::uint8_t bus);
inline constexpr std::uint64_t kFrameBufferSize = 0x10000000;

// What the family's devices do; a test sets it before the devices are built.
struct GraphicsFamilyScript {
    std::uint32_t registerWindowSize = 0x10000;
    bool withI2CControl = true;
    bool withFlashControl = true;
    // A ROM control over the GPU's pads (gpio_rom_control.h) that takes the BIOS storage with
    // index 0 and the DDC storage with indices 0 to 2 (all three the one EEPROM), each read
    // in its page.
    bool withRomControl = false;
    // The I2C control's line lists (null lists when empty) and the board maker's lines.
    std::vector<std::uint32_t> i2cLines;
    std::vector<std::uint32_t> debugLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<std::uint32_t> oemLines;
    // Status bits the I2C engine reports with every successful transfer.
    I2CResult statusOnSuccess = 0;
    bool storeClockControl = false;
    // Initialize reads the video BIOS image and the reference clock before the controls.
    bool readImage = false;
    // What StopDisplayControllers and RestoreDisplayControllers answer.
    bool displayControllersStop = true;
    // A power-state control whose memory-controller microcode is not loaded and fails to load.
    bool mcUcodeFails = false;
    // GetAdjustedVIDRegOffset's redirections, {register: register}.
    std::map<std::uint32_t, std::uint32_t> adjustedVIDRegisters;
    // The VID voltage control the family builds: that of the video BIOS voltage objects of the
    // revision, or none.
    enum class VIDVoltage { None, Revision1, Revision2, Revision3 };
    VIDVoltage vidVoltageControl = VIDVoltage::None;
    // The chip's leakage id.
    std::uint32_t leakageId = 0;
    bool edcControlThrows = false;
    // The EDC control GetEDCControl builds; a refusing one when empty.
    std::function<std::unique_ptr<CEDCControl>(CGraphicsDevice*)> makeEDCControl;
    // The power-management control GetPowerManagementControl builds once; none when empty.
    std::function<std::unique_ptr<CPowerManagementControl>(CGraphicsDevice*)>
        makePowerManagementControl;
    // Initialize builds the power-state table of the image (with the VID voltage control, if
    // any) after the other controls; with makeWattmodeTable, the table that builds.
    bool withWattmodeTable = false;
    std::function<std::unique_ptr<CWattmodeTable>(const std::uint8_t* image, CVoltageControl*)>
        makeWattmodeTable;
    // A power-state control whose DPM is on or off as given; it records its calls.
    std::optional<bool> dpmEnabled;
    // The getters of the controls through the display driver: the stored ones; built in the
    // discrete families' scheme (the clock getter builds the clock and voltage controls when the
    // environment accepts the device); or in the APU families' scheme (the clock getter the APU
    // clock control, the power-state getter the APU control around the DPM control above).
    enum class DriverControls { Stored, Discrete, Apu };
    DriverControls driverControls = DriverControls::Stored;
    // What the I2C engine's transfers and the hardware-id control's SIMD count throw: nothing,
    // a std::runtime_error naming the operation, or a value that is no std::exception.
    enum class Thrown { Nothing, StdException, Other };
    Thrown controlsThrow = Thrown::Nothing;
    // The hardware-id control's answers: a SIMD count, no compute-unit count.
    std::uint32_t simdCount = 8;

    // Scripted controls, built when set. Each records its calls in controlCalls as
    // "<operation>(<arguments>)" (the voltage controls as "<method> <operation>(...)"), clock
    // options as their nine bytes, and throws what controlsThrow says.
    std::vector<std::string> controlCalls;
    // A clock control: every query, status and divider answer is the same for every clock.
    struct ClockScript {
        std::uint32_t capabilities = 0;
        std::uint32_t status = 0;
        std::uint32_t clock = 0;  // every clock read, the engine clock of the pair
        std::uint32_t memoryClock = 0;
        std::uint32_t dividerCode = 0;
        double divider = 1.0;
        bool succeeds = true;  // every operation that answers true or false
        std::vector<std::uint32_t> clockInfoItems;  // and the DPM residency ids it reports
        double clockInfo = 0.0;
    };
    std::optional<ClockScript> clockControl;
    // A voltage control: rails in the order VDDC, VDDCI, MVDDC, MVDDQ, VDDNB.
    struct VoltageScript {
        std::array<bool, 5> rails{};
        std::array<double, 5> volts{};
        bool setsSucceed = true;
        std::array<bool, 4> furtherCapabilities{};
        std::array<bool, 13> deviceTypes{};
        double maxVDDC = 0.0;
        std::vector<std::uint32_t> levels;  // every rail's list; no list when empty
        std::string table;                  // every rail's description; none when empty
        bool loadsLookupTable = false;
    };
    // The hardware voltage control: the base getter's unless scripted or left out.
    std::optional<VoltageScript> hardwareVoltage;
    bool withoutHardwareVoltage = false;
    // Scripted VID and driver voltage controls (a scripted VID control replaces
    // vidVoltageControl).
    std::optional<VoltageScript> vidVoltage;
    std::optional<VoltageScript> driverVoltage;
    // A current control with these monitor types (1 to 12), reading current amperes.
    std::optional<std::array<bool, 13>> currentDeviceTypes;
    double current = 0.0;
    // A clock-observation control.
    struct ObservationScript {
        bool observes = false;  // QueryCapability
        bool succeeds = true;
        std::string description;
    };
    std::optional<ObservationScript> clockObservation;
    // An SDMA control whose microcode loads with this version text.
    std::optional<std::string> sdmaVersion;
    // What the device answers of itself.
    bool integratedGPU = false;
    bool gnbOnly = false;
    std::uint32_t asicRevision = ~0u;
    // Controls a test builds, each stored in its slot after the others when set.
    template <class Control>
    using ControlMaker = std::function<std::unique_ptr<Control>(CGraphicsDevice*)>;
    ControlMaker<CMcControl> makeMcControl;
    ControlMaker<CQVXPLLControl> makeQVXPLLControl;
    ControlMaker<CQVXPLLControl> makeQVNPLLControl;
    ControlMaker<CQVXControl> makeQVXControl;
    ControlMaker<CQVNControl> makeQVNControl;
    ControlMaker<CDisplayControl> makeDisplayControl;
    ControlMaker<CVIPControl> makeVIPControl;
    ControlMaker<CPCIEControl> makePCIEControl;
    ControlMaker<CBacoControl> makeBacoControl;
    // Every control getter records "<getter>" in controlCalls; the one named throws a
    // std::runtime_error.
    bool recordGetters = false;
    std::string throwingGetter;
};
GraphicsFamilyScript& FamilyScript();
// What the scripted controls were called with, in order.
const std::vector<std::string>& ControlCalls();
// Records a scripted control's call in controlCalls, then throws what the script says.
void RecordCall(const std::string& call);

// An I2C engine over the simulated display lines of the device's GPU: each transfer is the
// START, bytes and STOP its mode asks for. A NAK gives status 1, an engine time-out 2, a bus
// that never finishes 4, no usable line 8; a transfer succeeds when none of these happened
// (with the script's extra status bits). Its own clock setting is remembered.
class CSimI2CControl : public CI2CControl {
public:
    CSimI2CControl(CGraphicsDevice* device, const std::vector<std::uint32_t>* lines,
                   const std::vector<std::uint32_t>* debugLines,
                   const std::vector<std::uint32_t>& oemLines);

    std::uint32_t SetI2CClock(std::uint32_t clock) override;
    std::uint32_t GetI2CClock() override;
    bool ResetEngine() override { return true; }
    bool FreeBus(I2CResult* result) override;
    bool SetData(std::uint32_t count, std::uint8_t* data, I2CTransferMode mode,
                 I2CResult* result) override;
    bool GetData(std::uint32_t address, std::uint32_t count, std::uint8_t* buffer,
                 I2CTransferMode mode, I2CResult* result) override;
    I2CResult ReadI2CData(std::uint32_t address, std::uint8_t* buffer, std::uint32_t count,
                          I2CTransferMode mode) override;
    I2CResult WriteI2CData(std::uint8_t* data, std::uint32_t count, I2CTransferMode mode) override;

    std::uint32_t SelectedLine() const { return m_nLine; }

private:
    sim::DisplayI2CLine* Line();
    // Starts the transaction unless the mode continues an open one; 0 or the status bits.
    I2CResult Begin(sim::DisplayI2CLine& line, std::uint8_t address, I2CTransferMode mode);
    static I2CResult Finish(sim::DisplayI2CLine& line, I2CResult result, I2CTransferMode mode);
    // The result word of SetData and GetData for the engine's status; true when it is 0.
    static bool Report(I2CResult status, I2CResult* result);

    sim::GpuRegisterModel* m_pGpu;
    std::uint32_t m_Clock = 100;
};

// A device of the family.
class CRegisterTestDevice : public CGraphicsDevice {
public:
    CRegisterTestDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t registerLow,
                        std::uint32_t registerHigh, std::uint32_t memoryLow,
                        std::uint32_t memoryHigh, std::uint16_t ioBase);

    bool Initialize() override;
    bool PostASICIfNeeded() override { return true; }
    bool TestRegAperture() override;
    bool IsIntegratedGPU() override { return FamilyScript().integratedGPU; }
    bool IsGNBOnly() override { return FamilyScript().gnbOnly; }
    std::uint32_t GetASICRevisionId() override { return FamilyScript().asicRevision; }
    void DisableDisplays() override { MMRegWrite32(kDisplayHold, 1); }
    void EnableDisplays() override { MMRegWrite32(kDisplayHold, 0); }
    bool StopDisplayControllers() override { return FamilyScript().displayControllersStop; }
    bool RestoreDisplayControllers() override { return FamilyScript().displayControllersStop; }
    std::uint32_t GetAdjustedVIDRegOffset(std::uint32_t reg) override;

    // How many times the aperture test ran.
    std::uint32_t ApertureTests() const { return m_ApertureTests; }
    // As if a valid video BIOS image had been read; LoadImage also puts its bytes in place.
    void MarkImageValid()
    {
        m_bROMImageReadAttempted = true;
        m_bROMImageValid = true;
    }
    void LoadImage(const std::vector<std::uint8_t>& bytes);

    // The getters, each recorded when the script asks.
    CClockControl* GetClockControl() override;
    CClockControl* GetWattmodeClockControl() override;
    CVoltageControl* GetVoltageControl() override;
    CVoltageControl* GetWattmodeVoltageControl() override;
    CThermalControl* GetThermalControl() override;
    CCurrentControl* GetCurrentControl() override;
    CQVXPLLControl* GetQVXPLLControl() override;
    CWattmodeControl* GetWattmodeControl() override;
    CMcControl* GetMCControl() override;
    CRomControl* GetRomControl() override;
    CPCIEControl* GetPCIEControl() override;
    CDisplayControl* GetDisplayControl() override;
    CQVXControl* GetQVXControl() override;
    CQVNControl* GetQVNControl() override;
    CVoltageControl* GetVIDVoltageControl() override;
    CVIPControl* GetVIPControl() override;
    CClockObservationControl* GetClockObservationControl() override;
    CResetControl* GetResetControl() override;
    CDCCounterControl* GetDCCounterControl() override;
    CSIDControl* GetSIDControl() override;
    CEDCControl* GetEDCControl() override;
    CEfuseControl* GetEfuseControl() override;
    CHWIDControl* GetHWIDControl() override;
    CGenericI2CFlashControl* GetI2CFlashControl() override;
    CSMCControl* GetSMCControl() override;
    CI2CControl* GetI2CControl() override;
    CBacoControl* GetBacoControl() override;
    CGNBDPMControl* GetGNBDPMControl() override;
    CROCaptureControl* GetROCaptureControl() override;
    CWattmodeTable* GetWattmodeTable() override;
    CPowerManagementControl* GetPowerManagementControl() override;
    CQVXPLLControl* GetQVNPLLControl() override;
    CSDMAControl* GetSDMAControl() override;
    CRegCaptureControl* GetRegCaptureControl() override;
    CBoardIDControl* GetBoardIDControl() override;
    CNexilControl* GetNexilControl() override;
    CVTMMControl* GetVTMMControl() override;

private:
    void BuildControls();
    void BuildScriptedControls();
    template <class Control>
    void InstallMade(std::unique_ptr<Control>& slot,
                     const GraphicsFamilyScript::ControlMaker<Control>& make);
    std::unique_ptr<CWattmodeControl> MakeDpmControl();

    std::uint32_t m_ApertureTests = 0;
};

// One simulated GPU of the family: its PCI function with the three BARs. gpuParams go to the
// register BAR's model; a register BAR of another size than 64 KB gets that size.
struct TestGpu {
    std::uint8_t bus = 1;
    std::uint8_t device = 0;
    std::uint16_t deviceId = kRegisterTestId;
    std::uint32_t registerBarSize = 0x10000;
    nlohmann::json gpuParams = nlohmann::json::object();
    std::uint32_t classCode = 0x030000;
    bool ioBar = true;
    std::vector<sim::PciCapability> capabilities;
    // Raw configuration dwords {register: value}, written over the rest.
    std::map<std::uint16_t, std::uint32_t> configDwords;
};
nlohmann::json TestGpuFunction(const TestGpu& gpu);

// Installs a machine with the GPUs (and other functions), runs PRAVIK_Initialize and returns
// the machine; the trace goes to "sim.trace", the log at Register level without stamps.
sim::Machine& StartWithGpus(const std::vector<nlohmann::json>& functions);
// Sections the next StartWithGpus adds to the machine beside its "pci" list.
nlohmann::json& ExtraMachineSections();
sim::Machine& StartWithGpu(const TestGpu& gpu = TestGpu{});

// The handle of the device at a list position, and the device itself.
DeviceHandle HandleAt(std::uint32_t index = 0);
CGraphicsDevice& DeviceAt(std::uint32_t index = 0);
// The register model and the display I2C lines of the GPU on the bus.
sim::GpuRegisterModel& GpuOn(std::uint8_t bus = 1);

}  // namespace pravik::test
