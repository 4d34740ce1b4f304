#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

class CGraphicsDevice;
class CRegCaptureControl;
class CROCaptureControl;

// A Morvane device of the graphics test family for the register and ring-oscillator captures:
// its chip file (morvane.tovrel, written into the working directory) names a register in each
// capture space, its GPU serves the capture's index/data pairs, the machine carries the
// driver's registry values and the system facts, and its controls answer as the script says.
namespace pravik::test {

inline constexpr std::uint16_t kCaptureDeviceId = 0x6700;
// The same device with the id of a Varrow device, whose clock-gating space lies elsewhere.
inline constexpr std::uint16_t kVarrowCaptureDeviceId = 0x6640;

// What the device and its controls answer; a test sets it before the machine starts.
struct CaptureDeviceScript {
    std::uint16_t deviceId = kCaptureDeviceId;
    bool clockControl = true;
    bool clocksFail = false;
    std::uint32_t engineClock = 80000;  // 10 kHz units
    std::uint32_t memoryClock = 120000;
    bool wattmodeControl = true;
    std::uint32_t dpmLevels = 3;
    // The DPM levels that reads of the current level give in turn; the last one stays.
    std::deque<std::uint32_t> dpmReads = {0};
    std::optional<std::uint32_t> wattmodeMode = 12;
    std::optional<std::string> modeDescription;
    bool thermalControl = true;
    std::map<std::uint32_t, double> temperatures;  // by sensor id
    bool hwidControl = true;
    std::optional<std::uint32_t> cuCount;
    std::optional<std::uint32_t> simdCount;
    std::optional<float> leakageId;
    bool pcieControl = true;
    std::map<std::uint32_t, std::uint32_t> pcieStatus;  // by selector
    bool sidControl = true;
    std::vector<std::string> serialFields;
    bool mcControl = true;
    std::map<std::uint32_t, std::uint32_t> mcAnswers;  // MiscFunctions values by command
    std::optional<std::string> mcMicrocode;
    bool smcControl = true;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> smcVersion;
    bool voltageControl = true;
    double vddc = 1.125;
    double vddci = 1.5;
    bool vidVoltageControl = false;
    double vidVddc = 1.2;
    double vidVddci = 1.6;
    bool currentControl = true;
    double current = 42.5;
    std::array<bool, 4> statusFlags{};       // SQ throttler, GFX power gating, Tmon, TDP clamping
    std::uint32_t measuredClockStep = 1500;  // microseconds per read of the measured clock
    bool videoBios = true;
    sim::VbiosStrings strings;
    std::pair<std::uint32_t, std::uint32_t> isr = {113, 2001};
};
CaptureDeviceScript& CaptureScript();

// Byte offsets of the capture's index/data pairs in the register BAR, by space kind.
struct CapturePair {
    std::uint32_t kind;
    std::uint32_t index;
    std::uint32_t data;
};
extern const std::vector<CapturePair> kCapturePairs;

// Writes the chip file, starts the machine with the device on bus 1 (the machine's own
// sections added to the capture machine's) and adds the pairs to its GPU.
sim::Machine& StartCaptureDevice(const nlohmann::json& machineSections = nlohmann::json::object());
CGraphicsDevice& CaptureDevice();
CRegCaptureControl& CaptureControl();
CROCaptureControl& ROCaptureControl();
// The registers behind the pair of a space kind.
sim::IndexedStore& CaptureSpace(std::uint32_t kind);
// The machine file sections of the driver's registry values and the system facts.
nlohmann::json CaptureRegistry();
nlohmann::json CaptureSystemFacts();

// A file of the working directory, and an expected file of tests/regdb/data.
std::string TextOf(const std::string& path);
std::string ExpectedFile(const std::string& name);
std::string ExpectedPath(const std::string& name);

}  // namespace pravik::test
