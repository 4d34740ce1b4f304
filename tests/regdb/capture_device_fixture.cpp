/*
 * Builds a scripted graphics device and the simulated machine that carries it. StartCaptureDevice
 * writes the chip file, installs the machine, runs PRAVIK_Initialize and then attaches the
 * index/data pairs to the GPU, so it has to run before CaptureDevice, CaptureSpace or the control
 * accessors are used. When the device initializes, it fills its control slots and its video BIOS
 * image from the shared script. Which controls exist is therefore settled at that moment, while
 * the answers are mostly looked up in the script at call time and can still be changed by a
 * running test.
 */
#include "tests/regdb/capture_device.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/clock_control.h"
#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/thermal_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/regdb/reg_capture_control.h"
#include "pravik/regdb/ro_capture_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/refusing_controls.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

namespace {

// One register in each space the capture reads, and the pairs of the indirect ones.
const char* const kCaptureChip =
    R"(SECTION_START CHIP_INFO DESCRIPTION = "capture chip"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE GPUF0PCIE { TYPE = CFG; DESCRIPTION = "cfg"; SIZE = 256; BASE = FIXED 0; IRQ = NONE; IRQ_DEFAULT = DISABLE; };
  CHIP_SPACE PCIEIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "PCIE_INDEX"; INDEX_FLD_NAME = "PCIE_INDEX";
                       DATA_FLD_REG_NAME = "PCIE_DATA"; DATA_FLD_NAME = "PCIE_DATA"; };
  CHIP_SPACE PCIEIND_P { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "PCIEP_INDEX"; INDEX_FLD_NAME = "PCIEP_INDEX";
                         DATA_FLD_REG_NAME = "PCIEP_DATA"; DATA_FLD_NAME = "PCIEP_DATA"; };
  CHIP_SPACE RCUIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "RCU_INDEX"; INDEX_FLD_NAME = "RCU_INDEX";
                      DATA_FLD_REG_NAME = "RCU_DATA"; DATA_FLD_NAME = "RCU_DATA"; };
  CHIP_SPACE MCIODEBUGIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "MCIO_INDEX"; INDEX_FLD_NAME = "MCIO_INDEX";
                            DATA_FLD_REG_NAME = "MCIO_DATA"; DATA_FLD_NAME = "MCIO_DATA"; };
  CHIP_SPACE PIF_PHY_0_IND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "PHY0_INDEX"; INDEX_FLD_NAME = "PHY0_INDEX";
                             DATA_FLD_REG_NAME = "PHY0_DATA"; DATA_FLD_NAME = "PHY0_DATA"; };
  CHIP_SPACE PIF_PHY_1_IND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "PHY1_INDEX"; INDEX_FLD_NAME = "PHY1_INDEX";
                             DATA_FLD_REG_NAME = "PHY1_DATA"; DATA_FLD_NAME = "PHY1_DATA"; };
  CHIP_SPACE CGIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "CG_INDEX"; INDEX_FLD_NAME = "CG_INDEX";
                     DATA_FLD_REG_NAME = "CG_DATA"; DATA_FLD_NAME = "CG_DATA"; };
  CHIP_SPACE QVXCTXIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "QVX_INDEX"; INDEX_FLD_NAME = "QVX_INDEX";
                         DATA_FLD_REG_NAME = "QVX_DATA"; DATA_FLD_NAME = "QVX_DATA"; };
  CHIP_SPACE SMCSMUIND { TYPE = INT; SIZE = 64 KB; INDEX_FLD_REG_NAME = "SMU_INDEX"; INDEX_FLD_NAME = "SMU_INDEX";
                         DATA_FLD_REG_NAME = "SMU_DATA"; DATA_FLD_NAME = "SMU_DATA"; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "CAPTURE"; DESCRIPTION = "capture registers"; SECTION_END
SECTION_START BLOCK_REGISTERS
  CG_CTRL <GPUF0REG:0x2000> 32 { MODE 15:8 ALPHA { "OFF", "ON", "AUTOMATIC" }; LEVEL 7:4 NUM; ENABLE 0:0 NUM; };
  SCRATCH <GPUF0REG:0x2004> 32 { VALUE 31:0 NUM; };
  PCIEP_INDEX <GPUF0REG:0x38> 32 { PCIEP_INDEX 31:0 INDEX = PCIEIND_P; };
  PCIEP_DATA <GPUF0REG:0x3C> 32 { PCIEP_DATA 31:0 DATA = PCIEIND_P; };
  RCU_INDEX <GPUF0REG:0x100> 32 { RCU_INDEX 31:0 INDEX = RCUIND; };
  RCU_DATA <GPUF0REG:0x104> 32 { RCU_DATA 31:0 DATA = RCUIND; };
  MCIO_INDEX <GPUF0REG:0x2A44> 32 { MCIO_INDEX 31:0 INDEX = MCIODEBUGIND; };
  MCIO_DATA <GPUF0REG:0x2A48> 32 { MCIO_DATA 31:0 DATA = MCIODEBUGIND; };
  PHY0_INDEX <GPUF0REG:0x8> 32 { PHY0_INDEX 31:0 INDEX = PIF_PHY_0_IND; };
  PHY0_DATA <GPUF0REG:0xC> 32 { PHY0_DATA 31:0 DATA = PIF_PHY_0_IND; };
  PHY1_INDEX <GPUF0REG:0x10> 32 { PHY1_INDEX 31:0 INDEX = PIF_PHY_1_IND; };
  PHY1_DATA <GPUF0REG:0x14> 32 { PHY1_DATA 31:0 DATA = PIF_PHY_1_IND; };
  CG_INDEX <GPUF0REG:0x8F8> 32 { CG_INDEX 31:0 INDEX = CGIND; };
  CG_DATA <GPUF0REG:0x8FC> 32 { CG_DATA 31:0 DATA = CGIND; };
  QVX_INDEX <GPUF0REG:0xF4A0> 32 { QVX_INDEX 31:0 INDEX = QVXCTXIND; };
  QVX_DATA <GPUF0REG:0xF4A4> 32 { QVX_DATA 31:0 DATA = QVXCTXIND; };
  CFG_ID <GPUF0PCIE:0x0> 32 { VENDOR 15:0 NUM; DEVICE 31:16 NUM; };
  LINK_CNTL <PCIEIND:0x40> 32 { WIDTH 5:0 NUM; };
  PORT_CNTL <PCIEIND_P:0x10> 32 { LANES 5:0 NUM; };
  RCU_MISC <RCUIND:0x20> 32 { STATE 3:0 NUM; };
  MCIO_DEBUG <MCIODEBUGIND:0x100> 32 { VALUE 31:0 NUM; };
  PHY0_CNTL <PIF_PHY_0_IND:0x14> 32 { VALUE 31:0 NUM; };
  PHY1_CNTL <PIF_PHY_1_IND:0x18> 32 { VALUE 31:0 NUM; };
  CG_STATUS <CGIND:0x30> 32 { GATED 1:1 NUM; };
  QVX_CTX <QVXCTXIND:0x8> 32 { VALUE 31:0 NUM; };
  SMU_STATUS <SMCSMUIND:0x4> 32 { VALUE 31:0 NUM; };
SECTION_END
)";

// The device's instance key in the registry and the video id that leads to its driver key.
constexpr const char* kPciInstanceKey =
    "SYSTEM\\CurrentControlSet\\Enum\\PCI\\VEN_1002&DEV_6700&SUBSYS_0B001002&REV_00\\4&2A7B3C&0&"
    "0008";
constexpr const char* kVideoId = "{5C1D33A0-0000-4B0D-9E7E-5A5A00000001}";

// Owns the register stores behind the index/data pairs, keyed by space kind. StartCaptureDevice
// replaces each store, so a reference taken through CaptureSpace is good only until the next
// start.
std::map<std::uint32_t, std::unique_ptr<sim::IndexedStore>>& Spaces()
{
    static std::map<std::uint32_t, std::unique_ptr<sim::IndexedStore>> spaces;
    return spaces;
}

// The capture only reads the clocks.
class CScriptedClockControl : public CClockControl {
public:
    using CClockControl::CClockControl;
    // Refuses and leaves the output pointers untouched; GetDefaultClocks does the same.
    bool SetClocks(std::uint32_t, std::uint32_t*, std::uint32_t, std::uint32_t*,
                   ClockFlags) override
    {
        return false;
    }
    bool GetDefaultClocks(std::uint32_t*, std::uint32_t*) override { return false; }
    // Both clocks are written even when clocksFail is set, so a caller has to go by the result and
    // not by the values. The default engine clock of 80000 stands for 800 MHz, as the unit is 10
    // kHz.
    bool GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                   ClockGetFlags /*flags*/) override
    {
        *engineClock = CaptureScript().engineClock;
        *memoryClock = CaptureScript().memoryClock;
        return !CaptureScript().clocksFail;
    }
};

// Answers the mode, its description and the DPM queries from the script; everything else is left
// to the refusing base class.
class CScriptedWattmodeControl : public CRefusingWattmodeControl {
public:
    using CRefusingWattmodeControl::CRefusingWattmodeControl;
    // Without a scripted mode this stores 0 and returns false, so mode 0 counts as an answer only
    // when the result is true.
    bool GetWMMode(std::uint32_t* mode) override
    {
        *mode = CaptureScript().wattmodeMode.value_or(0);
        return CaptureScript().wattmodeMode.has_value();
    }
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t /*mode*/,
                           std::uint32_t /*detail*/) override
    {
        const std::optional<std::string>& text = CaptureScript().modeDescription;
        // The terminator needs a byte of its own, hence >= and not >. A buffer of 32 takes a text
        // of 31 characters, while one of 32 characters is refused and the buffer stays as it was.
        if (!text || text->size() >= size) {
            return false;
        }
        std::memcpy(buffer, text->c_str(), text->size() + 1);
        return true;
    }
    std::uint32_t GetCurrentDPMState(std::uint32_t /*domain*/) override
    {
        // Each read consumes one entry of the script itself until a single one is left. With {2,
        // 1, 0} the reads give 2, 1, 0, 0 and so on, whatever the domain. The deque must hold at
        // least one entry, because front() on an empty one is undefined.
        std::deque<std::uint32_t>& reads = CaptureScript().dpmReads;
        const std::uint32_t level = reads.front();
        if (reads.size() > 1) {
            reads.pop_front();
        }
        return level;
    }
    std::uint32_t GetMaxNumDPMStates(std::uint32_t /*domain*/) override
    {
        return CaptureScript().dpmLevels;
    }
};

// Temperatures only: the capture reads no fan.
class CScriptedThermalControl : public CThermalControl {
public:
    using CThermalControl::CThermalControl;
    double GetRemoteTemperature() override { return 0.0; }
    std::uint32_t GetRPMs() override { return 0; }
    bool GetManualRPMControl() override { return false; }
    bool SetManualRPMControl(bool) override { return false; }
    std::uint32_t GetFanSpeedSetting() override { return 0; }
    bool SetFanSpeedSetting(std::uint32_t) override { return false; }
    // A sensor exists exactly when the script has a temperature for its id, so a scripted 0.0 is
    // still a present sensor.
    bool QueryThermalSensor(std::uint32_t sensorId) override
    {
        return CaptureScript().temperatures.count(sensorId) != 0;
    }
    double GetThermalSensorReading(std::uint32_t sensorId) override
    {
        // An id with no scripted temperature gets the reading of the base class, so callers see
        // its usual answer for an unknown sensor.
        const auto found = CaptureScript().temperatures.find(sensorId);
        return found == CaptureScript().temperatures.end()
                   ? CThermalControl::GetThermalSensorReading(sensorId)
                   : found->second;
    }
};

// Turns an optional script value into the result-plus-pointer form of the control interfaces. An
// empty optional returns false and leaves *value untouched; a scripted 0 is a real answer and
// returns true.
bool Answer(const std::optional<std::uint32_t>& scripted, std::uint32_t* value)
{
    if (scripted) {
        *value = *scripted;
    }
    return scripted.has_value();
}

class CScriptedHWIDControl : public CHWIDControl {
public:
    using CHWIDControl::CHWIDControl;
    bool GetShaderConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDConfig(char*, std::uint32_t) override { return false; }
    bool GetSIMDCount(std::uint32_t* count) override
    {
        return Answer(CaptureScript().simdCount, count);
    }
    bool GetStreamProcessorCount(std::uint32_t*) override { return false; }
    bool GetCUCount(std::uint32_t* count) override
    {
        return Answer(CaptureScript().cuCount, count);
    }
    bool GetCUConfig(char*, std::uint32_t) override { return false; }
    // Follows the same contract as Answer, which takes only 32-bit integers and so can't serve a
    // float.
    bool GetLeakageIDValue(float* value) override
    {
        if (CaptureScript().leakageId) {
            *value = *CaptureScript().leakageId;
        }
        return CaptureScript().leakageId.has_value();
    }
};

// The capture only reads the debug status.
class CScriptedPCIEControl : public CPCIEControl {
public:
    using CPCIEControl::CPCIEControl;
    bool GetDebugStatus(std::uint32_t selector, std::uint32_t* value) override
    {
        // A selector missing from the map becomes an empty optional, which makes the call fail
        // without touching *value. To script a status of zero, the map needs an entry with the
        // value 0.
        const auto found = CaptureScript().pcieStatus.find(selector);
        return Answer(
            found == CaptureScript().pcieStatus.end() ? std::nullopt : std::optional(found->second),
            value);
    }
    std::uint32_t SetDebugControl(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t ReadPCIEIndReg(std::uint32_t) override { return 0; }
    void WritePCIEIndReg(std::uint32_t, std::uint32_t) override {}
    std::uint32_t ReadPCIEPortReg(std::uint32_t) override { return 0; }
    void WritePCIEPortReg(std::uint32_t, std::uint32_t) override {}
};

class CScriptedSIDControl : public CSIDControl {
public:
    using CSIDControl::CSIDControl;
    // Takes a copy of the scripted fields and sets the count that bounds GetFieldValue. Later
    // changes to serialFields show only after another call. It succeeds even with no fields, which
    // leaves the count at 0.
    bool ReadSerialID(bool /*force*/) override
    {
        m_fields = CaptureScript().serialFields;
        m_numFields = static_cast<std::uint32_t>(m_fields.size());
        return true;
    }
    // Returns a reference into m_fields, so it holds only until the next ReadSerialID assigns the
    // vector again. Ids at or past the count go to the base class: with two fields, ids 0 and 1
    // are answered here and id 2 is not.
    const std::string& GetFieldValue(std::uint32_t id) override
    {
        return id < m_numFields ? m_fields[id] : CSIDControl::GetFieldValue(id);
    }

private:
    std::vector<std::string> m_fields;
};

class CScriptedMcControl : public CRefusingMcControl {
public:
    using CRefusingMcControl::CRefusingMcControl;
    bool MiscFunctions(std::uint32_t command, std::uint32_t* value,
                       std::uint32_t* /*extra*/) override
    {
        // An unscripted command fails in the same way as an unscripted PCIE selector: false, with
        // *value left alone. The extra output is never written.
        const auto found = CaptureScript().mcAnswers.find(command);
        return Answer(
            found == CaptureScript().mcAnswers.end() ? std::nullopt : std::optional(found->second),
            value);
    }
    bool Gddr5Functions(std::uint32_t command, std::uint32_t* /*value*/, char* text) override
    {
        const std::optional<std::string>& version = CaptureScript().mcMicrocode;
        // Command 17 is the only one answered, and only when a microcode text is scripted;
        // otherwise text is left untouched.
        if (command != 17 || !version) {
            return false;
        }
        // strncpy fills exactly 31 bytes, padding a shorter text with zeros, so the caller's
        // buffer must have room for them. A version of up to 30 characters arrives with its
        // terminator.
        std::strncpy(text, version->c_str(), 31);
        return true;
    }
};

class CScriptedSMCControl : public CRefusingSMCControl {
public:
    using CRefusingSMCControl::CRefusingSMCControl;
    // Sets both numbers together or neither: with no scripted version, major and minor keep what
    // the caller put there.
    bool GetUcodeVersion(std::uint32_t* major, std::uint32_t* minor) override
    {
        if (CaptureScript().smcVersion) {
            std::tie(*major, *minor) = *CaptureScript().smcVersion;
        }
        return CaptureScript().smcVersion.has_value();
    }
};

// One class serves both voltage slots. The vid flag, fixed at construction, picks the vidVddc and
// vidVddci pair or the vddc and vddci pair, so a test can tell by the values which control was
// asked.
class CScriptedVoltageControl : public CVoltageControl {
public:
    CScriptedVoltageControl(CGraphicsDevice* device, bool vid) : CVoltageControl(device), m_vid(vid)
    {
    }
    double GetVDDC() override { return m_vid ? CaptureScript().vidVddc : CaptureScript().vddc; }
    double GetVDDCI() override { return m_vid ? CaptureScript().vidVddci : CaptureScript().vddci; }

private:
    bool m_vid;
};

class CScriptedCurrentControl : public CCurrentControl {
public:
    using CCurrentControl::CCurrentControl;
    // Only source 0 carries the scripted current; any other source reads 0.0 and not an error.
    double GetCurrent(std::uint32_t source) override
    {
        return source == 0 ? CaptureScript().current : 0.0;
    }
};

// The device that both registered ids create. It adds the scripted controls, the video BIOS image,
// the status flags and a simulated clock to the register test device.
class CCaptureTestDevice : public CRegisterTestDevice {
public:
    using CRegisterTestDevice::CRegisterTestDevice;

    bool Initialize() override
    {
        // The base class goes first, and its failure ends the start before any control or image is
        // built. Running it first also means that the scripted controls replace whatever it left
        // in the slots.
        if (!CRegisterTestDevice::Initialize()) {
            return false;
        }
        BuildScriptedControls();
        const CaptureDeviceScript& script = CaptureScript();
        // The image carries the script's device id, the same one that StartCaptureDevice gives the
        // PCI function, so the two agree for either id. With videoBios off, no image is loaded and
        // m_ImageSize is not set here.
        if (script.videoBios) {
            sim::VbiosImageBuilder image;
            image.SetPciIds(0x1002, script.deviceId)
                .SetStrings(script.strings)
                .SetIsrRecord(script.isr.first, script.isr.second);
            const std::vector<std::uint8_t> bytes = image.Build();
            LoadImage(bytes);
            m_ImageSize = static_cast<std::uint32_t>(bytes.size());
        }
        return true;
    }

    CROCaptureControl* GetROCaptureControl() override
    {
        static const ControlCreation creation{kROCaptureControl, "== RO Capture Control ==", &Debug,
                                              "CGraphicsDevice::GetROCaptureControl() - Error : "};
        // The factory yields null when IsMorvaneDevice is false, so such a device has no
        // ring-oscillator control and ROCaptureControl throws for it.
        return CreateControlOnce(
            m_pROCaptureControl, creation, [this]() -> std::unique_ptr<CROCaptureControl> {
                return IsMorvaneDevice(this) ? std::make_unique<CROCaptureControl>(this) : nullptr;
            });
    }

    // The flag names count from 1 and the script's array from 0, so QueryStatusFlag1 reads entry
    // 0, the SQ throttler, and QueryStatusFlag4 reads entry 3, TDP clamping.
    bool QueryStatusFlag1() override { return CaptureScript().statusFlags[0]; }
    bool QueryStatusFlag2() override { return CaptureScript().statusFlags[1]; }
    bool QueryStatusFlag3() override { return CaptureScript().statusFlags[2]; }
    bool QueryStatusFlag4() override { return CaptureScript().statusFlags[3]; }
    // Time moves only when it is read, which keeps timed loops independent of the host's speed.
    // With the default step of 1500 the first read gives 1500 and the second 3000; a step of 0
    // makes the clock stand still.
    std::uint32_t GetMeasuredClock() override
    {
        return m_measuredClock += CaptureScript().measuredClockStep;
    }

private:
    // Puts a new control in the slot, or empties the slot when the script doesn't want one, so
    // that nothing from the base class stays behind. The device is passed as the first constructor
    // argument and the extra arguments follow it, such as the vid flag of the voltage control.
    template <class Control, class Slot, class... Arguments>
    void Keep(bool wanted, Slot& slot, Arguments&&... arguments)
    {
        slot.reset(wanted ? new Control(this, std::forward<Arguments>(arguments)...) : nullptr);
    }

    void BuildScriptedControls()
    {
        // Read once per device initialization: changing one of the wanted flags later neither adds
        // nor removes a control.
        const CaptureDeviceScript& script = CaptureScript();
        Keep<CScriptedClockControl>(script.clockControl, m_pClockControl);
        Keep<CScriptedWattmodeControl>(script.wattmodeControl, m_pWattmodeControl);
        Keep<CScriptedThermalControl>(script.thermalControl, m_pThermalControl);
        Keep<CScriptedHWIDControl>(script.hwidControl, m_pHWIDControl);
        Keep<CScriptedPCIEControl>(script.pcieControl, m_pPCIEControl);
        Keep<CScriptedSIDControl>(script.sidControl, m_pSIDControl);
        Keep<CScriptedMcControl>(script.mcControl, m_pMCControl);
        Keep<CScriptedSMCControl>(script.smcControl, m_pSMCControl);
        Keep<CScriptedVoltageControl>(script.voltageControl, m_pVoltageControl, false);
        Keep<CScriptedVoltageControl>(script.vidVoltageControl, m_pVIDVoltageControl, true);
        m_pCurrentControl.reset(script.currentControl ? new CScriptedCurrentControl(this)
                                                      : nullptr);
        // The getters that build a control on first use keep what is stored, or nothing.
        m_ControlFirstUse[kClockControl] = true;
        m_ControlFirstUse[kVoltageControl] = true;
    }

    std::uint32_t m_measuredClock = 0;
};

// Runs during static initialization, before a test can start the device. The second id is
// registered only if the first succeeds, so a single flag covers both, and StartCaptureDevice
// checks it.
const bool g_registered =
    RegisterDeviceFactory(kCaptureDeviceId, CreateFamilyDevice<CCaptureTestDevice>) &&
    RegisterDeviceFactory(kVarrowCaptureDeviceId, CreateFamilyDevice<CCaptureTestDevice>);

}  // namespace

// The offsets must equal those of the index and data registers in kCaptureChip. Kind 7, for
// example, has 0x8 and 0xC, where the chip file puts PHY0_INDEX and PHY0_DATA. The chip's PCIEIND
// and SMCSMUIND spaces have no pair in this list.
const std::vector<CapturePair> kCapturePairs = {
    {3, 0x38, 0x3C}, {4, 0x100, 0x104}, {5, 0x2A44, 0x2A48},  {7, 0x8, 0xC},
    {8, 0x10, 0x14}, {9, 0x8F8, 0x8FC}, {10, 0xF4A0, 0xF4A4},
};

// One script lives for the whole process. Settings, and the DPM reads already consumed, carry over
// to the next start unless a test assigns a fresh CaptureDeviceScript.
CaptureDeviceScript& CaptureScript()
{
    static CaptureDeviceScript script;
    return script;
}

nlohmann::json CaptureRegistry()
{
    // The driver key is reached in steps: the instance key's Device Parameters hold VideoID, and
    // that id names the key under Control\Video. Both places use kVideoId, because a differing id
    // would break the chain.
    const std::string driverKey =
        std::string("SYSTEM\\CurrentControlSet\\Control\\Video\\") + kVideoId + "\\0000";
    return {
        {kPciInstanceKey,
         {{"LocationInformation", {{"string", "PCI bus 1, device 0, function 0"}}}}},
        {std::string(kPciInstanceKey) + "\\Device Parameters",
         {{"VideoID", {{"string", kVideoId}}}}},
        {driverKey,
         {{"EnableUlps", {{"dword", 1}}},
          {"PP_SclkDeepSleep", {{"dword", 0x2D}}},
          {"ReleaseVersion", {{"string", "8.982.2-120727a"}}}}},
    };
}

nlohmann::json CaptureSystemFacts()
{
    // The processors and displays entries are arrays with one element each, while memory and board
    // are plain objects; the extra braces around the display make that difference.
    return {{"processors", {"Sim Processor 8C @ 3.20GHz"}},
            {"memory", {{"size_mb", 16384}}},
            {"board", {{"maker", "Pravik Boards"}, {"name", "SB-900"}}},
            {"os", "Sim OS 12, 64 bit"},
            {"displays", {{{"bits_per_pixel", 32}, {"width", 1920}, {"height", 1080}}}}};
}

sim::Machine& StartCaptureDevice(const nlohmann::json& machineSections)
{
    if (!g_registered) {
        throw std::logic_error("the capture device is not registered");
    }
    // The chip file has to be in the working directory before initialization, and the script's
    // device id is read just below, so a test must choose the id before this call.
    WriteFile("morvane.tovrel", kCaptureChip);
    TestGpu gpu;
    gpu.deviceId = CaptureScript().deviceId;
    nlohmann::json description = {{"pci", {TestGpuFunction(gpu)}},
                                  {"registry", CaptureRegistry()},
                                  {"system", CaptureSystemFacts()}};
    // update replaces whole top-level sections and doesn't merge inside them. A caller that passes
    // its own "registry" loses all of CaptureRegistry and has to repeat the entries it still
    // needs, and one that passes "pci" replaces the GPU's function.
    description.update(machineSections);
    sim::Machine& machine = InstallTestMachine(description);
    char errorText[255] = {};
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK) {
        throw std::runtime_error(std::string("PRAVIK_Initialize failed: ") + errorText);
    }
    // The pairs go onto the GPU of the machine just installed, so this loop must follow the
    // installation. Every start gives each kind a new store, and register values from an earlier
    // start are gone.
    for (const CapturePair& pair : kCapturePairs) {
        auto& space = Spaces()[pair.kind];
        space = std::make_unique<sim::IndexedStore>();
        GpuOn()
            .AddBlock<sim::IndexDataPair>(sim::IndexDataPair::Layout{pair.index, pair.data})
            .AddSpace(0, *space);
    }
    return machine;
}

CGraphicsDevice& CaptureDevice()
{
    return DeviceAt(0);
}

// Turns a missing control into an exception with a clear message, so tests can use the reference
// without a null check.
CRegCaptureControl& CaptureControl()
{
    CRegCaptureControl* control = CaptureDevice().GetRegCaptureControl();
    if (control == nullptr) {
        throw std::logic_error("the device has no register-capture control");
    }
    return *control;
}

CROCaptureControl& ROCaptureControl()
{
    CROCaptureControl* control = CaptureDevice().GetROCaptureControl();
    if (control == nullptr) {
        throw std::logic_error("the device has no ring-oscillator capture control");
    }
    return *control;
}

// at() throws std::out_of_range for a kind that has no entry in kCapturePairs, such as 6, and for
// any kind before the first start.
sim::IndexedStore& CaptureSpace(std::uint32_t kind)
{
    return *Spaces().at(kind);
}

std::string TextOf(const std::string& path)
{
    return ReadFile(path);
}

std::string ExpectedPath(const std::string& name)
{
    return pravik::test::SourceDir().string() + "/tests/regdb/data/" + name;
}

std::string ExpectedFile(const std::string& name)
{
    // An empty text is treated as a missing file, so an expected file must hold at least one byte.
    // Without this check, a capture that wrote nothing would match an empty expectation.
    const std::string text = ReadFile(ExpectedPath(name));
    if (text.empty()) {
        throw std::runtime_error("no expected file " + name);
    }
    return text;
}

}  // namespace pravik::test
