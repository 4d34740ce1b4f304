#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/blocks/misreading_register.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<TamselRegisterBlock> kRegistration("tamsel_registers");

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kPinSelectMask = 0x7F7F;
constexpr std::uint32_t kDcLineShift = 8;
constexpr std::uint32_t kDcLineMask = 0x7;

const char* const kOwnParams[] = {"config_mirror", "counter_mhz",      "counter_stopped",
                                  "clocks_mhz",    "scratch_misreads", "engine_timeout_done"};

const LatchedClockCounter::Layout kGpuClockCounter = {4046 * 4, 4047 * 4, 4048 * 4};

const DisplayI2CEngineLayout kGenericLayout = {
    "GENERIC", 6196, 0x2, 6198, 6201, 0xF, 6202, 16, 0x10, 0x400, 0x40,
};
const DisplayI2CEngineLayout kDcLayout = {
    "DC", 6169, 0, 6172, 6191, 0xFF, 6195, 256, 0x4, 0x1000, 0x20,
};

// Pin pairs of the lines, (first pin << 8) | second pin; line 7 has none.
const std::map<std::uint32_t, std::uint32_t> kLineOfPins = {
    {0x0001, 1}, {0x0203, 2}, {0x0405, 3}, {0x4142, 4},
    {0x4849, 5}, {0x4A4B, 6}, {0x2829, 8}, {0x4C4D, 9},
};

// The parameters the register file itself takes.
nlohmann::json RegisterFileParams(const nlohmann::json& params)
{
    nlohmann::json own = params.is_object() ? params : nlohmann::json::object();
    for (const char* key : kOwnParams) {
        own.erase(key);
    }
    return own;
}

std::map<std::uint32_t, std::uint32_t> NumberMap(const nlohmann::json& object,
                                                 const std::string& where, std::uint64_t keyMaximum)
{
    std::map<std::uint32_t, std::uint32_t> numbers;
    for (const auto& [key, value] : object.items()) {
        const std::string field = where + "." + key;
        numbers[static_cast<std::uint32_t>(NumberAt(key, field, keyMaximum))] =
            static_cast<std::uint32_t>(NumberAt(value, field, kU32));
    }
    return numbers;
}

}  // namespace

// The blocks in the order of the parameters that they take, so that the first bad parameter is
// the one named.
TamselRegisterBlock::TamselRegisterBlock(const ModelSetup& setup)
    : GpuRegisterModel(
          ModelSetup{setup.machine, RegisterFileParams(setup.params), setup.size, setup.where})
{
    const std::string where = setup.where + ".params";
    AddBlock<ConstantRegister>(
        kConfigMirror * 4,
        static_cast<std::uint32_t>(NumberOr(setup.params, "config_mirror", where, kU32, kU32)));
    AddBlock<LatchedClockCounter>(
        kGpuClockCounter, setup.machine.Clock(),
        static_cast<std::uint32_t>(NumberOr(setup.params, "counter_mhz", where, 10000, 100)),
        BoolOr(setup.params, "counter_stopped", where, false));
    m_clockCounters = &AddBlock<TamselClockCounterBlock>(NumberMap(
        ObjectOr(setup.params, "clocks_mhz", where), where + ".clocks_mhz", 0xFF));
    const auto lineOfCode = [this](std::uint32_t code) { return I2C().Line(code); };
    m_generic = &AddBlock<DisplayI2CEngine>(
        kGenericLayout, setup.machine, *this,
        [this] { return LineOfPinSelect(PeekIndex(kPinSelect)); }, lineOfCode);
    m_dc = &AddBlock<DisplayI2CEngine>(
        kDcLayout, setup.machine, *this,
        [this] { return (m_dc->Control() >> kDcLineShift) & kDcLineMask; }, lineOfCode);
    AddBlock<MisreadingRegister>(
        *this, kScratch * 4,
        NumberMap(ObjectOr(setup.params, "scratch_misreads", where), where + ".scratch_misreads", kU32));
    SetEngineTimeoutWithDone(BoolOr(setup.params, "engine_timeout_done", where, false));
}

void TamselRegisterBlock::SetEngineTimeoutWithDone(bool on)
{
    m_generic->SetTimeoutWithDone(on);
    m_dc->SetTimeoutWithDone(on);
}

std::uint32_t TamselRegisterBlock::LineOfPinSelect(std::uint32_t pinSelect)
{
    const auto found = kLineOfPins.find(pinSelect & kPinSelectMask);
    return found == kLineOfPins.end() ? 0 : found->second;
}

TamselRegisterBlock* FindTamselRegisters(Machine& machine, std::uint64_t address)
{
    Region* region = machine.Memory().Find(address, 4);
    return region == nullptr ? nullptr : dynamic_cast<TamselRegisterBlock*>(region->model.get());
}

}  // namespace pravik::sim
