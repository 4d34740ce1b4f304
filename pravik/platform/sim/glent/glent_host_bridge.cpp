/*
 * Answers 32-bit configuration accesses by routing them through an index/data pair into an array
 * of NBMISC registers. Some of those registers act when written: a toggled request goes from
 * WriteNbmisc to SmuRequest and, for a cell write, on to WriteCell, which may run a service. An
 * optional second pair reaches an SMU address space instead, sharing the MM dwords and the list of
 * answered services with the first route. The constructor loads the parameters and also attaches
 * three functions of device 0x18 to the bus.
 */
#include "pravik/platform/sim/glent/glent_host_bridge.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/smu_service_request.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/pci_config_model.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

constexpr PciLocation kHostBridge{0, 0, 0, 0};
constexpr const char* kModelName = "glent_host_bridge";
constexpr std::uint16_t kIndexRegister = 0x60;
constexpr std::uint16_t kDataRegister = 0x64;
constexpr std::uint32_t kIndexBits = 0x7F;
constexpr std::uint32_t kWriteEnable = 1u << 7;

constexpr std::uint32_t kSmuRequest = 0x4D;
constexpr std::uint32_t kSmuData = 0x4E;
constexpr std::uint32_t kRequestToggle = 1u << 24;
constexpr std::uint32_t kRequestWrite = 1u << 25;
constexpr unsigned kCellShift = 16;
constexpr std::uint32_t kCellBits = 0xFF;
constexpr std::uint32_t kHalfBits = 0xFFFF;

constexpr std::uint32_t kServiceCell = 3;
constexpr std::uint32_t kStatusCell = 4;
constexpr std::uint32_t kServiceStart = 1u << 0;
constexpr unsigned kServiceShift = 3;
constexpr std::uint32_t kStatusReady = 1u << 2;
constexpr std::uint32_t kStatusDone = 1u << 1;

constexpr std::uint8_t kNorthbridgeDevice = 0x18;
// The CFG voltage client: the request's toggle (bit 2) shows in the acknowledge's bit 0.
constexpr std::uint32_t kCfgClientRequest = 0x6A;
constexpr std::uint32_t kCfgClientAcknowledge = 0x6B;
constexpr std::uint32_t kCfgClientToggle = 1u << 2;
constexpr std::uint32_t kConfigRegisters = 0xFFF;

// The RCU window and the MM service of a GNB-only APU.
constexpr std::uint32_t kRcuSelectCell = 11;
constexpr std::uint32_t kRcuSelected = 0x8000;
constexpr std::uint32_t kRcuOffsetBits = 0x7FFF;
constexpr std::uint32_t kRcuLowCell = 5;
constexpr std::uint32_t kRcuHighCell = 6;
constexpr std::uint32_t kMmService = 11;
constexpr std::uint32_t kMmRequestLow = 0x600;
constexpr std::uint32_t kMmRequestHigh = 0x604;
constexpr std::uint32_t kMmRequestKind = 0x608;
constexpr std::uint32_t kMmRequestData = 0x650;
constexpr std::uint32_t kMmRequestWrite = 1u << 16;
constexpr std::uint32_t kMmIndexBits = 0xFFFF;

// The SMU pair of a Calvik host bridge.
constexpr std::uint16_t kSmuIndexRegister = 0xB8;
constexpr std::uint16_t kSmuDataRegister = 0xBC;
constexpr std::uint64_t kU32 = 0xFFFFFFFF;

// Looks a key up without inserting it, so reading an absent register gives 0 and leaves the map
// unchanged.
std::uint32_t ValueAt(const std::map<std::uint32_t, std::uint32_t>& values, std::uint32_t key)
{
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

// Adapts the registration's setup to the base constructor and holds the model to the one location
// where Find looks for it.
class AttachedHostBridge final : public GlentHostBridge {
public:
    explicit AttachedHostBridge(const PciConfigSetup& setup)
        : GlentHostBridge(setup.machine, setup.params, setup.where)
    {
        if (setup.location.Key() != kHostBridge.Key()) {
            throw MachineError(setup.where + ".model: " + kModelName +
                               " sits at bus 0 device 0 function 0");
        }
    }
};

const PciConfigModelRegistration<AttachedHostBridge> kRegistration(kModelName);

}  // namespace

// A dword store keyed by register offset. Accesses of another width than 4 are declined with
// nullopt or false and change nothing. The bus gets ownership of each instance, while the host
// bridge keeps a plain pointer for D18().
class GlentHostBridge::NorthbridgeFunction : public PciConfigBehaviour {
public:
    NorthbridgeFunction(Machine& machine, unsigned function,
                        std::map<std::uint32_t, std::uint32_t> dwords)
        : m_machine(machine), m_function(function), m_dwords(std::move(dwords))
    {
    }

    std::uint32_t Dword(std::uint32_t reg) const
    {
        const auto found = m_dwords.find(reg);
        return found == m_dwords.end() ? 0 : found->second;
    }

    std::optional<std::uint32_t> Read(PciBus& /*bus*/, std::uint16_t reg, unsigned width) override
    {
        if (width != 4) {
            return std::nullopt;
        }
        return Dword(reg);
    }

    bool Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width, std::uint32_t value) override
    {
        if (width != 4) {
            return false;
        }
        m_dwords[reg] = value;
        Trace& trace = m_machine.GetTrace();
        if (trace.Enabled()) {
            trace.Append(platform::TraceText(true)
                             .Word("d18")
                             .Word("WRITE")
                             .Dec("function", m_function)
                             .Hex("reg", reg)
                             .Hex("value", value)
                             .Text());
        }
        return true;
    }

private:
    Machine& m_machine;
    unsigned m_function;
    std::map<std::uint32_t, std::uint32_t> m_dwords;
};

// The SMU's view of the MM dwords, by byte offset.
class GlentHostBridge::MmView : public RegisterSpace {
public:
    // Holds a reference to the bridge's own map, so the SMU windows and RunMmService see each
    // other's writes. The map is keyed by dword index: byte offset 0x10 is entry 4, and the low
    // two bits of an offset are dropped.
    explicit MmView(std::map<std::uint32_t, std::uint32_t>& mm) : m_mm(mm) {}

    std::uint32_t ReadRegister(std::uint32_t offset, const char* /*path*/) override
    {
        return ValueAt(m_mm, offset / 4);
    }
    void WriteRegister(std::uint32_t offset, std::uint32_t value, const char* /*path*/) override
    {
        m_mm[offset / 4] = value;
    }

private:
    std::map<std::uint32_t, std::uint32_t>& m_mm;
};

// Defined here because the header only declares MmView, and destroying its unique_ptr needs the
// complete type.
GlentHostBridge::~GlentHostBridge() = default;

GlentHostBridge::GlentHostBridge(Machine& machine, const nlohmann::json& params,
                                 const std::string& where)
    : m_machine(machine)
{
    const std::string at = where + ".params";
    CheckObject(params, at,
                {"nbmisc", "smu_cells", "smu_service", "d18f3", "d18f6", "tcc",
                 "cfg_client_answers", "rcu", "mm", "smu_pair"});
    m_rcu = NumberMap(ObjectOr(params, "rcu", at), at + ".rcu", kRcuOffsetBits);
    m_mm = NumberMap(ObjectOr(params, "mm", at), at + ".mm", kMmIndexBits);
    m_cfgClientAnswers = BoolOr(params, "cfg_client_answers", at, true);
    // The limit of 127 is the last index of m_nbmisc, whose operator[] does no range check.
    for (const auto& [index, value] :
         NumberMap(ObjectOr(params, "nbmisc", at), at + ".nbmisc", kNbmiscRegisters - 1)) {
        m_nbmisc[index] = value;
    }
    for (const auto& [cell, value] :
         NumberMap(ObjectOr(params, "smu_cells", at), at + ".smu_cells", kCellBits)) {
        // Cells are 16 bits wide, so a parameter of 0x12345 is kept as 0x2345.
        m_cells[cell] = value & kHalfBits;
    }
    const std::string service = TextOr(params, "smu_service", at, "answers");
    if (service != "answers" && service != "never") {
        throw MachineError(at + ".smu_service: one of \"answers\", \"never\"");
    }
    m_serviceAnswers = service == "answers";
    // The presence of the key creates the pair, so an empty object gives a pair with no preset
    // values. Without the key m_smu stays null, and Read and Write do not take 0xB8 and 0xBC as
    // the pair.
    if (params.contains("smu_pair")) {
        AttachSmuPair(params, at);
    }
    AttachNorthbridgeFunctions(params, at);
}

// Builds the view, the windows and the blocks in that order because each refers to the one before.
// The header declares the members in the same order, so they are destroyed in reverse and no
// reference outlives its target.
void GlentHostBridge::AttachSmuPair(const nlohmann::json& params, const std::string& where)
{
    m_mmView = std::make_unique<MmView>(m_mm);
    m_smu = std::make_unique<SmuRegisterWindows>(*m_mmView, "smu_pair");
    for (const auto& [address, value] :
         NumberMap(ObjectOr(params, "smu_pair", where), where + ".smu_pair", kU32)) {
        // The presets are written before the service request blocks exist, so a preset cannot
        // start a service.
        m_smu->Space().Plain().Write(address, value);
    }
    m_smuBlocks = std::make_unique<SpaceBlocks>(m_smu->Space());
    // Both layouts are added, whichever generation the bridge plays, and both lead to
    // ServePairRequest.
    for (const SmuServiceRequest::Layout& layout :
         {SmuServiceRequest::kCalvik, SmuServiceRequest::kMoxen}) {
        m_smuBlocks->Add<SmuServiceRequest>(
            *m_smuBlocks, [this](std::uint32_t service) { return ServePairRequest(service); },
            layout);
    }
}

// Follows the same answering switch as the cell route, read at each request, so SetServiceAnswers
// takes effect at once. A refused service is neither recorded nor announced. Service 11 gets no MM
// access here; only WriteCell runs that.
bool GlentHostBridge::ServePairRequest(std::uint32_t service)
{
    if (m_serviceAnswers) {
        Answer(service);
    }
    return m_serviceAnswers;
}

// The index is recorded before the listeners run, so a listener finds its own service last in
// Services(). Listeners are called in the order they were added and must not add another during
// the call, as that could invalidate the loop's iterators.
void GlentHostBridge::Answer(std::uint32_t service)
{
    m_services.push_back(service);
    for (const auto& listener : m_serviceListeners) {
        listener(service);
    }
}

std::uint32_t GlentHostBridge::SmuWord(std::uint32_t address)
{
    if (m_smu == nullptr) {
        throw std::logic_error("the host bridge has no SMU pair");
    }
    // Reads through the same space as the data register but leaves m_smuAddress alone, so an index
    // already written stays in force.
    return m_smu->Space().Read(address);
}

// Expects m_smu to exist and reg to be one of the pair's two registers, as Read has checked;
// whatever is not the index register is taken as data.
std::optional<std::uint32_t> GlentHostBridge::ReadSmuPair(std::uint16_t reg)
{
    if (reg == kSmuIndexRegister) {
        return m_smuAddress;
    }
    return m_smu->Space().Read(m_smuAddress);
}

bool GlentHostBridge::WriteSmuPair(std::uint16_t reg, std::uint32_t value)
{
    // An index write only stores the address. The data write that follows acts on it, and the
    // address does not advance afterwards.
    if (reg == kSmuIndexRegister) {
        m_smuAddress = value;
    } else {
        m_smu->Space().Write(m_smuAddress, value);
    }
    return true;
}

void GlentHostBridge::AttachNorthbridgeFunctions(const nlohmann::json& params,
                                                 const std::string& where)
{
    const std::pair<unsigned, const char*> functions[] = {{3, "d18f3"}, {6, "d18f6"}};
    for (const auto& [function, key] : functions) {
        auto behaviour = std::make_unique<NorthbridgeFunction>(
            m_machine, function,
            NumberMap(ObjectOr(params, key, where), where + "." + key, kConfigRegisters));
        // The plain pointer must be taken before the move into Attach, which leaves the unique_ptr
        // empty. The TCC window below is handled the same way.
        m_functions[function] = behaviour.get();
        m_machine.Pci().Attach({0, 0, kNorthbridgeDevice, static_cast<std::uint8_t>(function)},
                               std::move(behaviour));
    }
    auto tcc = std::make_unique<TccWindow>(ObjectOr(params, "tcc", where), where + ".tcc");
    m_tcc = tcc.get();
    m_machine.Pci().Attach({0, 0, kNorthbridgeDevice, 5}, std::move(tcc));
}

// Only functions 3 and 6 are in the map; another function, or a register never given or written,
// reads as 0.
std::uint32_t GlentHostBridge::D18(unsigned function, std::uint32_t reg) const
{
    const auto found = m_functions.find(function);
    return found == m_functions.end() ? 0 : found->second->Dword(reg);
}

// The cast gives null both when nothing sits at the location and when a different model does, so
// Of reports the two cases alike.
GlentHostBridge* GlentHostBridge::Find(Machine& machine)
{
    return dynamic_cast<GlentHostBridge*>(machine.Pci().Behaviour(kHostBridge));
}

GlentHostBridge& GlentHostBridge::Of(Machine& machine)
{
    GlentHostBridge* bridge = Find(machine);
    if (bridge == nullptr) {
        throw std::logic_error("the machine has no Glent host bridge");
    }
    return *bridge;
}

std::uint32_t GlentHostBridge::Rcu(std::uint32_t offset) const
{
    return ValueAt(m_rcu, offset);
}

std::uint32_t GlentHostBridge::Mm(std::uint32_t index) const
{
    return ValueAt(m_mm, index);
}

// Bit 15 of cell 11 is the switch and the rest is the offset: 0x8600 selects RCU 0x600, while
// 0x0600 selects nothing.
std::optional<std::uint32_t> GlentHostBridge::SelectedRcu() const
{
    const std::uint32_t select = ValueAt(m_cells, kRcuSelectCell);
    if ((select & kRcuSelected) == 0) {
        return std::nullopt;
    }
    return select & kRcuOffsetBits;
}

// Builds the index from two RCU registers: 0x34 in 0x600 and 0x12000000 in 0x604 give dword
// 0x1234. RCU 0x650 is the source of a write and the target of a read, so a read overwrites the
// data left there.
void GlentHostBridge::RunMmService()
{
    const std::uint32_t index =
        (Rcu(kMmRequestLow) & 0xFF) | (((Rcu(kMmRequestHigh) >> 24) & 0xFF) << 8);
    if ((Rcu(kMmRequestKind) & kMmRequestWrite) != 0) {
        m_mm[index] = Rcu(kMmRequestData);
    } else {
        m_rcu[kMmRequestData] = Mm(index);
    }
}

std::uint32_t GlentHostBridge::SmuCell(std::uint32_t cell) const
{
    // The status is worked out at each read and not taken from m_cells: 4 when no service is done,
    // 6 once one is.
    if (cell == kStatusCell) {
        return kStatusReady | (m_serviceDone ? kStatusDone : 0);
    }
    // The mask wraps the cell number, which matters when SmuRequest asks for the cell after 0xFF:
    // 0x100 becomes cell 0.
    const auto found = m_cells.find(cell & kCellBits);
    return found == m_cells.end() ? 0 : found->second;
}

std::optional<std::uint32_t> GlentHostBridge::Read(PciBus& /*bus*/, std::uint16_t reg,
                                                   unsigned width)
{
    if (width != 4) {
        return std::nullopt;
    }
    if (m_smu != nullptr && (reg == kSmuIndexRegister || reg == kSmuDataRegister)) {
        return ReadSmuPair(reg);
    }
    if (reg == kIndexRegister) {
        return m_index;
    }
    if (reg == kDataRegister) {
        // Bit 7 of the index is ignored for reads, so an index of 0xCD reads NBMISC 0x4D just as
        // 0x4D does.
        return m_nbmisc[m_index & kIndexBits];
    }
    return std::nullopt;
}

bool GlentHostBridge::Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width, std::uint32_t value)
{
    if (width == 4 && m_smu != nullptr && (reg == kSmuIndexRegister || reg == kSmuDataRegister)) {
        return WriteSmuPair(reg, value);
    }
    if (width != 4 || (reg != kIndexRegister && reg != kDataRegister)) {
        return false;
    }
    if (reg == kIndexRegister) {
        // The whole value is kept, write enable included, and reads back as written.
        m_index = value;
    } else if ((m_index & kWriteEnable) != 0) {
        // Without bit 7 in the index the data is dropped, yet the access still counts as handled
        // and returns true. An index of 0xCD writes register 0x4D.
        WriteNbmisc(m_index & kIndexBits, value);
    }
    return true;
}

void GlentHostBridge::WriteNbmisc(std::uint32_t index, std::uint32_t value)
{
    // The old value has to be saved before the store, since the request test below compares the
    // two.
    const std::uint32_t previous = m_nbmisc[index];
    m_nbmisc[index] = value;
    Trace& trace = m_machine.GetTrace();
    if (trace.Enabled()) {
        trace.Append(platform::TraceText(true)
                         .Word("nbmisc")
                         .Word("WRITE")
                         .Hex("index", index)
                         .Hex("value", value)
                         .Text());
    }
    // A request is a change of bit 24, not its level, so writing the same value twice makes one
    // request. From 0, a write of 0x01030000 asks for a read of cell 3.
    if (index == kSmuRequest && ((previous ^ value) & kRequestToggle) != 0) {
        SmuRequest(value);
    }
    // Each write of the request register copies its bit 2 to bit 0 of the acknowledge and keeps
    // the other bits there, so a write of 4 sets the bit and a write of 0 clears it.
    if (index == kCfgClientRequest && m_cfgClientAnswers) {
        const bool toggle = (value & kCfgClientToggle) != 0;
        m_nbmisc[kCfgClientAcknowledge] =
            (m_nbmisc[kCfgClientAcknowledge] & ~1u) | (toggle ? 1u : 0u);
    }
}

// Either stores a cell or puts a result into 0x4E; a write request leaves 0x4E as it was. For
// example 0x03030059 writes 0x59 to cell 3, which starts service 11.
void GlentHostBridge::SmuRequest(std::uint32_t request)
{
    const std::uint32_t cell = (request >> kCellShift) & kCellBits;
    if ((request & kRequestWrite) != 0) {
        WriteCell(cell, request & kHalfBits);
        return;
    }
    const std::optional<std::uint32_t> rcu = SelectedRcu();
    // With an RCU register selected, cell 6 stands for the whole dword, so the result does not
    // come from cells 6 and 7.
    if (cell == kRcuHighCell && rcu.has_value()) {
        m_nbmisc[kSmuData] = Rcu(*rcu);
        return;
    }
    // Going through SmuCell brings in the live status: with 0x59 in cell 3 and its service done, a
    // read of cell 3 gives 0x00060059.
    m_nbmisc[kSmuData] = SmuCell(cell) | (SmuCell(cell + 1) << kCellShift);
}

void GlentHostBridge::WriteCell(std::uint32_t cell, std::uint32_t value)
{
    // The status belongs to the SMU, so a write to it is ignored.
    if (cell == kStatusCell) {
        return;
    }
    m_cells[cell] = value;
    // Writing cell 6 is what commits the dword, so cells 11 and 5 must be written first. With
    // 0x8600 in cell 11 and 0x0034 in cell 5, a write of 0x1200 stores 0x12000034 at RCU 0x600.
    if (const std::optional<std::uint32_t> rcu = SelectedRcu();
        cell == kRcuHighCell && rcu.has_value()) {
        m_rcu[*rcu] = ValueAt(m_cells, kRcuLowCell) | (value << kCellShift);
    }
    if (cell != kServiceCell) {
        return;
    }
    // Clearing the start bit withdraws done, whether or not services are answered. A start is not
    // edge-triggered: writing it again without clearing it runs the service again.
    if ((value & kServiceStart) == 0) {
        m_serviceDone = false;
    } else if (m_serviceAnswers) {
        const std::uint32_t service = (value >> kServiceShift) & kCellBits;
        // The MM access comes before Answer, so a listener already sees its result in Mm() or
        // Rcu().
        if (service == kMmService) {
            RunMmService();
        }
        Answer(service);
        m_serviceDone = true;
    }
}

}  // namespace pravik::sim
