#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<TamselRegisterBlock> kRegistration("tamsel_registers");

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kPinSelectMask = 0x7F7F;
constexpr std::uint32_t kDcLineShift = 8;
constexpr std::uint32_t kDcLineMask = 0x7;

const char* const kOwnParams[] = {"config_mirror", "counter_mhz",      "counter_stopped",
                                  "clocks_mhz",    "scratch_misreads", "engine_timeout_done"};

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

bool IsDwordAccess(std::uint64_t offset, unsigned width)
{
    return width == 4 && offset % 4 == 0 && offset <= kU32;
}

}  // namespace

TamselRegisterBlock::TamselRegisterBlock(const ModelSetup& setup)
    : GpuRegisterModel(
          ModelSetup{setup.machine, RegisterFileParams(setup.params), setup.size, setup.where}),
      m_name(setup.where),
      m_trace(setup.machine.GetTrace()),
      m_configMirror(static_cast<std::uint32_t>(
          NumberOr(setup.params, "config_mirror", setup.where + ".params", kU32, kU32))),
      m_gpuCounter(setup.machine.Clock(),
                   static_cast<std::uint32_t>(
                       NumberOr(setup.params, "counter_mhz", setup.where + ".params", 10000, 100)),
                   BoolOr(setup.params, "counter_stopped", setup.where + ".params", false)),
      m_clockCounters(NumberMap(ObjectOr(setup.params, "clocks_mhz", setup.where + ".params"),
                                setup.where + ".params.clocks_mhz", 0xFF)),
      m_generic(
          kGenericLayout, setup.machine, [this](std::uint32_t index) { return PeekIndex(index); },
          [this] { return LineOfPinSelect(PeekIndex(kPinSelect)); },
          [this](std::uint32_t code) { return I2C().Line(code); }),
      m_dc(
          kDcLayout, setup.machine, [this](std::uint32_t index) { return PeekIndex(index); },
          [this] { return (m_dc.Read(kDcLayout.control) >> kDcLineShift) & kDcLineMask; },
          [this](std::uint32_t code) { return I2C().Line(code); })
{
    const std::string where = setup.where + ".params";
    m_scratchMisreads = NumberMap(ObjectOr(setup.params, "scratch_misreads", where),
                                  where + ".scratch_misreads", kU32);
    SetEngineTimeoutWithDone(BoolOr(setup.params, "engine_timeout_done", where, false));
}

void TamselRegisterBlock::SetEngineTimeoutWithDone(bool on)
{
    m_generic.SetTimeoutWithDone(on);
    m_dc.SetTimeoutWithDone(on);
}

std::uint32_t TamselRegisterBlock::LineOfPinSelect(std::uint32_t pinSelect)
{
    const auto found = kLineOfPins.find(pinSelect & kPinSelectMask);
    return found == kLineOfPins.end() ? 0 : found->second;
}

bool TamselRegisterBlock::ReadSpecial(std::uint32_t index, std::uint32_t* value)
{
    if (index == kConfigMirror) {
        *value = m_configMirror;
    } else if (TamselGpuClockCounter::Serves(index)) {
        *value = m_gpuCounter.Read(index);
    } else if (TamselClockCounterBlock::Serves(index)) {
        *value = m_clockCounters.Read();
    } else if (m_generic.Serves(index)) {
        *value = m_generic.Read(index);
    } else if (m_dc.Serves(index)) {
        *value = m_dc.Read(index);
    } else if (index == kScratch && m_scratchMisreads.count(PeekIndex(index)) != 0) {
        *value = m_scratchMisreads.at(PeekIndex(index));
    } else {
        return false;
    }
    return true;
}

bool TamselRegisterBlock::WriteSpecial(std::uint32_t index, std::uint32_t value)
{
    if (index == kConfigMirror) {
        return true;
    }
    if (TamselGpuClockCounter::Serves(index)) {
        m_gpuCounter.Write(index, value);
    } else if (TamselClockCounterBlock::Serves(index)) {
        m_clockCounters.Write(value);
    } else if (m_generic.Serves(index)) {
        m_generic.Write(index, value);
    } else if (m_dc.Serves(index)) {
        m_dc.Write(index, value);
    } else {
        return false;
    }
    return true;
}

std::uint32_t TamselRegisterBlock::ReadRegister(std::uint32_t offset, const char* path)
{
    std::uint32_t value = 0;
    if (offset % 4 != 0 || !ReadSpecial(offset / 4, &value)) {
        return GpuRegisterModel::ReadRegister(offset, path);
    }
    NoteSpecial("READ", path, offset, value);
    return value;
}

void TamselRegisterBlock::WriteRegister(std::uint32_t offset, std::uint32_t value, const char* path)
{
    if (offset % 4 != 0 || !WriteSpecial(offset / 4, value)) {
        GpuRegisterModel::WriteRegister(offset, value, path);
        return;
    }
    NoteSpecial("WRITE", path, offset, value);
}

std::uint64_t TamselRegisterBlock::Read(std::uint64_t offset, unsigned width)
{
    std::uint32_t value = 0;
    if (!IsDwordAccess(offset, width) ||
        !ReadSpecial(static_cast<std::uint32_t>(offset / 4), &value)) {
        return GpuRegisterModel::Read(offset, width);
    }
    NoteSpecial("READ", "direct", static_cast<std::uint32_t>(offset), value);
    return value;
}

void TamselRegisterBlock::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    const auto dword = static_cast<std::uint32_t>(value);
    if (!IsDwordAccess(offset, width) ||
        !WriteSpecial(static_cast<std::uint32_t>(offset / 4), dword)) {
        GpuRegisterModel::Write(offset, width, value);
        return;
    }
    NoteSpecial("WRITE", "direct", static_cast<std::uint32_t>(offset), dword);
}

void TamselRegisterBlock::NoteSpecial(const char* access, const char* path, std::uint32_t offset,
                                      std::uint32_t value)
{
    if (m_trace.Enabled()) {
        m_trace.Append(platform::TraceText()
                           .Word("gpu")
                           .Word(m_name)
                           .Word(access)
                           .Word(path)
                           .Hex("offset", offset)
                           .Hex("value", value)
                           .Text());
    }
}

TamselRegisterBlock* FindTamselRegisters(Machine& machine, std::uint64_t address)
{
    Region* region = machine.Memory().Find(address, 4);
    return region == nullptr ? nullptr : dynamic_cast<TamselRegisterBlock*>(region->model.get());
}

}  // namespace pravik::sim
