#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

class CCurrentControl;
class CGNBDPMControl;
class CGraphicsDevice;
class CPowerManagementControl;
class CSMCControl;
class CThermalControl;
class CVoltageControl;
class CWattmodeControl;

// Scripted thermal, north-bridge voltage, SMC, power-state, power-management and GNB DPM
// controls of the test family
// (graphics_test_family.h): each is built when its script is set, records its calls in the
// family script's controlCalls as "<operation>(<arguments>)" and throws what its controlsThrow
// says.
namespace pravik::test {

struct ThermalScript {
    bool remoteSensor = false;  // HasThermalSensor
    bool fanControl = false;
    // HasThermalDeviceType<t> by t (2, 4 to 7).
    std::array<bool, 8> deviceTypes{};
    std::uint32_t sensorCount = 0;
    bool controlCapability = false;  // QueryThermalControlCapability
    bool capabilityKind3 = false;
    bool minMax = false;
    double minimum = 0.0;
    double maximum = 0.0;
    // The control's sensor ids it serves, with their readings; the invalid ones.
    std::map<std::uint32_t, double> sensors;
    std::set<std::uint32_t> invalidSensors;
    double remote = 0.0;
    bool manual = false;
    std::uint32_t fanSpeed = 0;
    std::uint32_t rpm = 0;
    std::uint32_t edges = 0;
    bool setsSucceed = true;  // every fan setting and the edge read
    std::map<std::uint16_t, std::pair<std::string, std::string>> info;
    std::optional<std::array<double, 4>> chipDimension;
    bool dimensionFails = false;
    std::map<std::uint32_t, std::pair<double, double>> locations;
    std::set<std::uint32_t> bapmEntities;
    std::set<std::uint32_t> bapmParameters;
    double bapmValue = 0.0;
};

struct GNBVoltageScript {
    bool vddnb = false;
    bool twoBitVid = false;
    bool succeeds = true;
    std::uint32_t vid = 0;
    double volts = 0.0;
    bool firstFlag = false;
    bool secondFlag = false;
    std::uint32_t highestVid = 0;
};

struct SMCScript {
    bool succeeds = true;  // every operation that answers true or false
    // The answers of the two saves, apart.
    bool savesCAC = true;
    bool savesLoadtrim = true;
    bool cacEnabled = false;
    std::uint32_t value = 0;  // every value an operation writes
    std::uint32_t response = 0;
    std::pair<std::uint32_t, std::uint32_t> ucodeVersion{0, 0};
};

struct WattmodeScript {
    bool succeeds = true;           // every operation that answers true or false
    std::uint32_t forceAnswer = 0;  // of ForceDPMState and UnForceDPMState
    std::uint32_t mode = 0;
    std::uint32_t currentState = 0;
    bool smcUcodeOverride = false;
    // What the mode and report queries write.
    std::string text;
};

struct GNBDPMScript {
    bool succeeds = true;     // every operation that answers true or false
    std::uint32_t value = 0;  // every setting read
    double volts = 0.0;
    bool enabled = false;
    std::uint32_t status = 0;
    std::uint32_t bifState = 0;
    std::uint32_t mode = 1;
};

struct PowerManagementScript {
    bool succeeds = true;
    std::uint32_t level = 0;
    std::uint32_t currentLevel = 0;
};

struct PowerControlsScript {
    std::optional<ThermalScript> thermal;
    // Replaces the hardware voltage control.
    std::optional<GNBVoltageScript> gnbVoltage;
    std::optional<SMCScript> smc;
    std::optional<WattmodeScript> wattmode;
    std::optional<PowerManagementScript> powerManagement;
    std::optional<GNBDPMScript> gnbDpm;
    // Controls of the board's chips, built after the I2C engine in place of the scripted ones.
    std::function<std::unique_ptr<CThermalControl>(CGraphicsDevice*)> makeThermal;
    std::function<std::unique_ptr<CCurrentControl>(CGraphicsDevice*)> makeCurrent;
};
PowerControlsScript& PowerScript();

std::unique_ptr<CThermalControl> MakeScriptedThermalControl(CGraphicsDevice* device);
std::unique_ptr<CVoltageControl> MakeScriptedGNBVoltageControl(CGraphicsDevice* device);
std::unique_ptr<CSMCControl> MakeScriptedSMCControl(CGraphicsDevice* device);
std::unique_ptr<CWattmodeControl> MakeScriptedWattmodeControl(CGraphicsDevice* device);
std::unique_ptr<CPowerManagementControl> MakeScriptedPowerManagementControl(
    CGraphicsDevice* device);
std::unique_ptr<CGNBDPMControl> MakeScriptedGNBDPMControl(CGraphicsDevice* device);

}  // namespace pravik::test
