// Every claim of the README's table of shipped machines holds: each phrase of a row names what
// the machine file carries (a chip on a line, a section, a table of the video BIOS, a start
// value) or what a user sees of the device (an export that reads in the reach table, the memory
// type the memory controller reports), and once its phrases are taken out a row keeps only the
// words that join them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/vantabios_voltage_objects.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/frame/pravik.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "tests/machines/reach_table_fixture.h"
#include "tests/machines/readme_rows_fixture.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"

namespace pravik::test {
namespace {

using Json = nlohmann::json;

// The machine a claim is checked on: its file, its reach table and, started on demand, the
// library on it.
class ClaimedMachine {
public:
    // Reads both files at once, so a missing or malformed machine file throws from the JSON parser
    // here and fails the test before a check runs. The library is not started here: most checks
    // need only the parsed file or the reach table.
    explicit ClaimedMachine(const std::string& name)
        : m_file(Json::parse(std::ifstream(MachineFile(name)))),
          m_reach(ReadReachTable(ReachTableFile(name)))
    {
    }

    // Hands out a reference, not a copy. ClaimedDevice and ChipEntry keep raw pointers to nodes of
    // this document, so the ClaimedMachine must outlive them.
    const Json& File() const { return m_file; }
    const std::map<std::string, ReachRow>& Reach() const { return m_reach; }

    // The started library's device of that id, 0 when it has none.
    DeviceHandle Started(std::uint16_t deviceId) const
    {
        // Starts the machine at the first call and reuses it for later devices and checks on the
        // same object. A failed start leaves the flag false, so the next call tries again and this
        // one returns 0, which Memory and AsicRevision report as a failed claim.
        if (!m_started) {
            m_started = StartMachine(m_file) != 0;
        }
        return m_started ? StartedDeviceWithId(deviceId) : 0;
    }

private:
    // Must not be changed after construction: the pointers the checks hold lead into this tree,
    // and an insertion could move the nodes they point to.
    Json m_file;
    // Keyed by device label, a tab and the export name, for example "1:0.0 0x6720", a tab, then
    // "PRAVIK_BACO_Capable". ReadsOnDevice builds that key for its lookup, and DeviceLabels relies
    // on the sorted order keeping the rows of one device together.
    std::map<std::string, ReachRow> m_reach;
    // Mutable because the checks receive the machine as const, yet a check on a reported value may
    // be the first that needs the library running.
    mutable bool m_started = false;
};

// A device of the reach table ("1:0.0 0x6720") and what the machine file says of it.
struct ClaimedDevice {
    // Empty for a claim on the whole machine. Chip reads that as a request to search all the
    // ranges of the machine instead of one BAR.
    std::string label;
    std::uint16_t id = 0;
    // This and the two pointers below are borrowed from the parsed machine file and stay null when
    // nothing matches. At passes a null on, so a check on a missing part fails with a message or,
    // through NumberOf, sees 0.
    const Json* function = nullptr;
    const Json* bar = nullptr;    // its register BAR: model and params
    const Json* image = nullptr;  // its video BIOS image description
    std::string imageIn;          // "shadow", "rom" or "vfct"
};

// A number of the machine file: an integer, a decimal or hexadecimal string, a flag; absent 0.
std::uint64_t NumberOf(const Json* value)
{
    // Absent and null both count as 0, so a Word check that expects 0 also passes when the field
    // is left out. The claim of a running SMC on 0x6820 uses this: without "smc_in_reset" the
    // masked value is 0, as it is for false.
    if (value == nullptr || value->is_null()) {
        return 0;
    }
    // Flags are turned into 1 or 0 here so that Word can mask them like any other number. The JSON
    // library would throw if asked for an unsigned integer from a boolean.
    if (value->is_boolean()) {
        return value->get<bool>() ? 1 : 0;
    }
    if (value->is_string()) {
        // Base 0 lets the prefix choose the radix: "0x10" gives 16 and "10" gives 10, while a
        // leading zero means octal, so "010" gives 8. Text that does not start with a number
        // throws.
        return std::stoull(value->get<std::string>(), nullptr, 0);
    }
    return value->get<std::uint64_t>();
}

// Follows a JSON pointer such as "/params/image" and returns null where the path breaks off.
// Because a null start gives null too, calls can be chained without a test in between, as
// FindImage does with an image that may be absent.
const Json* At(const Json* from, const std::string& pointer)
{
    if (from == nullptr) {
        return nullptr;
    }
    const Json::json_pointer where(pointer);
    // The test comes first because at() throws on a missing path. A purely numeric step works as
    // an array index or as an object key, so "/params/efuses/0" finds the first element of a list,
    // and "0x208" is looked up as a key. A value that is present but null still yields a non-null
    // pointer.
    return from->contains(where) ? &from->at(where) : nullptr;
}

// The array or object under key, empty when there is none (a reference into the file: the
// checks keep pointers to its entries).
const Json& Part(const Json& from, const char* key)
{
    // A null JSON value: iterating over it or its items() yields nothing, and contains() on it is
    // false, so nested calls such as Part(Part(file, "acpi"), "vfct") need no guards. It is static
    // because the caller receives a reference that must outlive the call.
    static const Json kEmpty;
    return from.contains(key) ? from.at(key) : kEmpty;
}

// Finds a PCI function by its place written as bus:device.function in decimal, the form used at
// the start of a device label. The first match wins, and null means that the machine has no
// function there.
const Json* FunctionAt(const Json& file, const std::string& place)
{
    for (const Json& function : Part(file, "pci")) {
        std::ostringstream at;
        // Left-out numbers default to 0, so an entry that gives none of the three is taken as
        // 0:0.0, the place where the kHost scope looks for the host bridge.
        at << function.value("bus", 0) << ':' << function.value("device", 0) << '.'
           << function.value("function", 0);
        if (at.str() == place) {
            return &function;
        }
    }
    return nullptr;
}

// Looks for the device's video BIOS by device id, first in the memory regions and then in the ACPI
// VFCT records. A later match replaces an earlier one, so a device described in both places ends
// up with "vfct". The id must be set before the call.
void FindImage(const Json& file, ClaimedDevice* device)
{
    for (const Json& region : Part(file, "memory")) {
        const Json* image = At(&region, "/params/image");
        // The model test keeps other regions out. An image pointer may be null here, in which case
        // its id reads as 0.
        if (region.value("model", "") == "vbios_image" &&
            NumberOf(At(image, "/deviceId")) == device->id) {
            device->image = image;
            // The physical address 0xC0000 is segment C000, the place of the legacy video BIOS
            // shadow. An image at another base, or at a base that is left out and so reads as 0,
            // counts as "rom".
            device->imageIn = NumberOf(At(&region, "/base")) == 0xC0000 ? "shadow" : "rom";
        }
    }
    for (const Json& record : Part(Part(file, "acpi"), "vfct")) {
        // The two sources spell their fields differently: a VFCT record has "device_id" beside a
        // nested "vbios", while a memory region keeps "deviceId" inside the image itself.
        if (NumberOf(At(&record, "/device_id")) == device->id) {
            device->image = At(&record, "/vbios");
            device->imageIn = "vfct";
        }
    }
}

// Turns a label into the parts of the machine file the checks work on. The label must be a place,
// one space and an id, as in "2:0.0 0x6760": "2:0.0" selects the PCI function and 0x6760 selects
// the video BIOS image.
ClaimedDevice DeviceOf(const ClaimedMachine& machine, const std::string& label)
{
    ClaimedDevice device;
    const std::size_t space = label.find(' ');
    device.label = label;
    device.id = static_cast<std::uint16_t>(std::stoul(label.substr(space + 1), nullptr, 0));
    device.function = FunctionAt(machine.File(), label.substr(0, space));
    // The function is dereferenced without a test, so the place in the label must exist in the
    // file's "pci" section.
    for (const Json& bar : Part(*device.function, "bars")) {
        // The register BAR is recognised by its "params". An index_data_pair BAR is passed over
        // even if it has some, so the params the claims look into are those of the register model.
        // With several candidates the last one is kept.
        if (bar.contains("params") && bar.value("model", "") != "index_data_pair") {
            device.bar = &bar;
        }
    }
    // Comes after the id is parsed, because FindImage matches images against device->id.
    FindImage(machine.File(), &device);
    return device;
}

// What a check looks at: the whole machine file, the host bridge's function (0:0.0), or the
// device's function, register BAR or video BIOS image.
enum class Scope { kMachine, kHost, kFunction, kBar, kImage };

// Gives the JSON node from which a check's pointer starts. For a claim on the whole machine the
// device is a default one, so kFunction, kBar and kImage give null there and only kMachine and
// kHost lead anywhere.
const Json* ScopeOf(const ClaimedMachine& machine, const ClaimedDevice& device, Scope scope)
{
    switch (scope) {
    case Scope::kMachine:
        return &machine.File();
    case Scope::kHost:
        return FunctionAt(machine.File(), "0:0.0");
    case Scope::kFunction:
        return device.function;
    case Scope::kBar:
        return device.bar;
    case Scope::kImage:
        return device.image;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers
    // that warn on unhandled enumerators can point out a scope added without a case.
    return nullptr;
}

// A chip entry of the machine file and the display line it hangs on (the line a user names,
// one below the sim's line code; none for the DDC storage, the pads' bus and an SMBus).
struct ChipEntry {
    // Points into the machine file, so an entry is valid only while the ClaimedMachine lives.
    const Json* chip;
    // Without a value the entry compares unequal to any line number, so such a chip counts for a
    // claim that names no line but never for one that does.
    std::optional<int> line;
};

// Lies outside the lines a claim can name, which start at 0. It also appears in the failure text
// of Chip, where "on line -1" means that no particular line was asked for.
constexpr int kAnyLine = -1;

// Appends the chips of one parameter block from the three shapes the file uses: "i2c" lines,
// "ddc_storage" lines and a flat "chips" list. Absent sections add nothing, and entries already in
// the vector stay, so ChipsOf can gather several ranges in one list.
void AddChips(const Json& params, std::vector<ChipEntry>* chips)
{
    for (const auto& [code, line] : Part(params, "i2c").items()) {
        for (const Json& chip : Part(line, "chips")) {
            chips->push_back({&chip, std::stoi(code) - 1});
        }
    }
    for (const auto& [code, line] : Part(params, "ddc_storage").items()) {
        for (const Json& chip : Part(line, "chips")) {
            chips->push_back({&chip, std::nullopt});
        }
    }
    for (const Json& chip : Part(params, "chips")) {
        chips->push_back({&chip, std::nullopt});
    }
}

// The chips of the device's register BAR, or of every range of the machine without a device.
std::vector<ChipEntry> ChipsOf(const ClaimedMachine& machine, const ClaimedDevice* device)
{
    std::vector<ChipEntry> chips;
    if (device != nullptr) {
        // A device without a register BAR yields an empty list and does not fall back to the whole
        // machine, so a chip elsewhere cannot satisfy a claim about this device.
        if (device->bar != nullptr) {
            AddChips(device->bar->at("params"), &chips);
        }
        return chips;
    }
    // Takes in all BARs, including those DeviceOf passes over. Part makes a BAR without "params"
    // contribute nothing.
    for (const Json& function : Part(machine.File(), "pci")) {
        for (const Json& bar : Part(function, "bars")) {
            AddChips(Part(bar, "params"), &chips);
        }
    }
    // Chips can also hang on memory or port ranges that belong to no BAR, so a machine-wide claim
    // has to look through these two sections as well.
    for (const char* space : {"memory", "ports"}) {
        for (const Json& region : Part(machine.File(), space)) {
            AddChips(Part(region, "params"), &chips);
        }
    }
    return chips;
}

// A check: empty when the claim holds, else what does not.
using Check = std::function<std::string(const ClaimedMachine&, const ClaimedDevice&)>;

Check Has(Scope scope, std::string pointer)
{
    // The captures are copies because the check outlives this call: it is stored in the static
    // list of claims and run later, once for each device its claim covers. The other factories
    // capture by value for the same reason.
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        // Tests presence alone, not content. A field that exists with the value 0, false or null
        // satisfies the check.
        return At(ScopeOf(machine, device, scope), pointer) != nullptr ? "" : "no " + pointer;
    };
}

// The number at pointer (absent 0) has value in the bits of mask.
Check Word(Scope scope, std::string pointer, std::uint64_t mask, std::uint64_t value)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        const std::uint64_t word = NumberOf(At(ScopeOf(machine, device, scope), pointer));
        // The value must lie within the mask or the comparison can never hold. For the 3200 MHz
        // PLL the mask is 0xFF and the value 32, so a word of 0x120 passes (0x20 is 32) and 0x21
        // fails. The message shows the unmasked word in decimal.
        return (word & mask) == value ? "" : pointer + " is " + std::to_string(word);
    };
}

Check Is(Scope scope, std::string pointer, Json value)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        const Json* at = At(ScopeOf(machine, device, scope), pointer);
        // Unlike Word, this fails on an absent field and compares JSON types too: true does not
        // equal 1, and the host bridge's "0x1536" has to be written in the file as that very
        // string. Integers compare by value.
        return at != nullptr && *at == value ? "" : pointer + " is not " + value.dump();
    };
}

// Looks at the register BAR's model. A claim on a host bridge, whose model stands on the function
// itself, uses Is with kFunction or kHost instead.
Check Model(std::string model)
{
    return Is(Scope::kBar, "/model", model);
}

// At least count chips whose name starts with type (on the display line, where given) on the
// device, or anywhere on a machine-wide claim.
Check Chip(std::string type, int line = kAnyLine, int count = 1)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        int found = 0;
        // An empty label means that the claim names no device, and the null passed on makes
        // ChipsOf gather the chips of the whole machine.
        for (const ChipEntry& entry : ChipsOf(machine, device.label.empty() ? nullptr : &device)) {
            // The comparison is by prefix, so a chip name with a suffix still counts for its
            // family. The boolean adds 1 or 0. A claim on two uP6266 regulators needs found to
            // reach 2, and the two may sit on different lines.
            found += entry.chip->value("chip", "").starts_with(type) &&
                     (line == kAnyLine || entry.line == line);
        }
        return found >= count ? "" : "no " + type + " on line " + std::to_string(line);
    };
}

// The export reads on the device in the reach table.
Check ReadsOnDevice(std::string exportName)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        // The label has to match the reach table character for character, since it is half of the
        // key. An export without a row for this device counts as not reading.
        const auto row = machine.Reach().find(device.label + '\t' + exportName);
        return row != machine.Reach().end() && row->second.Reads() ? ""
                                                                   : exportName + " does not read";
    };
}

// Ties the device labels written in the claims to the reach table. The row keys hold an export
// name as well, so the device cannot be looked up directly and the rows are scanned until one
// names it.
Check Listed()
{
    return [](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        for (const auto& [key, row] : machine.Reach()) {
            if (row.device == device.label) {
                return "";
            }
        }
        return "not in the reach table";
    };
}

Check ImageIn(std::string where)
{
    return [=](const ClaimedMachine&, const ClaimedDevice& device) -> std::string {
        // Both parts are needed: a VFCT record without a "vbios" part still sets imageIn but
        // leaves the image null. Since FindImage keeps one source per device, this also fails when
        // the image was last found somewhere else.
        return device.image != nullptr && device.imageIn == where ? "" : "no image in " + where;
    };
}

Check IoBar()
{
    return [](const ClaimedMachine&, const ClaimedDevice& device) -> std::string {
        // Uses the function without a null test, so this check belongs only to claims that name a
        // device.
        for (const Json& bar : Part(*device.function, "bars")) {
            if (bar.value("kind", "") == "io") {
                return "";
            }
        }
        return "no I/O BAR";
    };
}

// The machine has a function of that id; with kNoDisplay, none of the display class.
constexpr std::uint32_t kNoDisplay = 0;

Check Function(std::uint32_t deviceId)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice&) -> std::string {
        bool found = false;
        for (const Json& function : Part(machine.File(), "pci")) {
            // A PCI class code has its base class in the top byte of 24 bits, and base class 0x03
            // is a display controller. For example 0x030000 shifted right by 16 gives 3, as does
            // 0x038000, so VGA and other display functions both count.
            const bool display = NumberOf(At(&function, "/class_code")) >> 16 == 0x03;
            found |= deviceId == kNoDisplay ? display
                                            : NumberOf(At(&function, "/device_id")) == deviceId;
        }
        // The wanted outcome depends on the argument. With a device id at least one function must
        // match; with kNoDisplay the comparison is against false, so a single display function
        // makes the check fail.
        return found == (deviceId != kNoDisplay) ? "" : "the functions do not match";
    };
}

// A chip keeps its content in a state file of that name; with "" no chip keeps any.
Check StateFile(std::string name)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice&) -> std::string {
        // A set, so chips that share one state file count as one file in the size test below.
        std::set<std::string> files;
        // Passes null on purpose: the state column of the README speaks for the machine, so the
        // chips of all devices and buses are searched whatever the claim names.
        for (const ChipEntry& entry : ChipsOf(machine, nullptr)) {
            if (entry.chip->contains("state")) {
                files.insert(entry.chip->at("state").get<std::string>());
            }
        }
        const bool kept =
            name.empty() ? files.empty() : (files.size() == 1 && files.begin()->ends_with(name));
        return kept ? "" : "the state files are not " + name;
    };
}

// The memory type PRAVIK_MC_GetConfig reports (item 21).
Check Memory(std::string type)
{
    // Maps the README's names to the codes the memory controller item returns. Being static, it is
    // usable in the lambda without a capture. A name that is not listed makes at() throw, so a new
    // memory type needs an entry here first.
    static const std::map<std::string, std::uint32_t> kCodes = {
        {"GDDR5", 5}, {"GDDR3", 0x31}, {"DDR3", 0x30}};
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        std::uint32_t code = 0;
        const DeviceHandle handle = machine.Started(device.id);
        // The handle is tested first, so no query is made for a device that did not start. Both
        // cases give the same message, while a wrong type is reported below in decimal: GDDR3,
        // 0x31, shows as 49.
        if (handle == 0 || PRAVIK_MC_GetConfig(handle, 21, &code) != PRAVIK_RESULT_OK) {
            return "no memory type";
        }
        return code == kCodes.at(type) ? "" : "memory type " + std::to_string(code);
    };
}

// The revision PRAVIK_GetASICRevisionId reports.
Check AsicRevision(std::uint32_t revision)
{
    return [=](const ClaimedMachine& machine, const ClaimedDevice& device) -> std::string {
        std::uint32_t reported = 0;
        const DeviceHandle handle = machine.Started(device.id);
        // Follows the pattern of Memory: a device that did not start and a failed call are both
        // reported as having no revision, apart from a revision that reads but differs.
        if (handle == 0 || PRAVIK_GetASICRevisionId(handle, &reported) != PRAVIK_RESULT_OK) {
            return "no revision";
        }
        return reported == revision ? "" : "revision " + std::to_string(reported);
    };
}

// The video BIOS data tables the claims name.
constexpr int kPowerStateTable = vbios::kWattmodeInfoTable;
constexpr int kVramTable = WM_VantaCtrl_VRAMInfoTable;
constexpr int kVoltageTable = WM_VantaCtrl_VoltageObjectTable;
constexpr int kGpioPinTable = WM_VantaCtrl_GPIOPinLookupTable;
constexpr int kProfilingTable = WM_VantaCtrl_ASICProfilingTable;
constexpr int kSystemInfoTable = vbios::kIntegratedSystemInfoTable;

// The bytes of a data table of the device's image, none without it.
std::vector<std::uint8_t> TableBytes(const ClaimedDevice& device, int index)
{
    // The table's index is used as the path step under "dataTables". A null image passes through
    // At, and the empty vector that results makes both TableHolds and the voltage-object walk find
    // nothing.
    const Json* table = At(device.image, "/dataTables/" + std::to_string(index));
    return table != nullptr ? table->get<std::vector<std::uint8_t>>() : std::vector<std::uint8_t>{};
}

// The power-state table of the device's image holds a block: one of the
// extended header's (QVN, QVX, SAMU, ACP), the CAC leakages or a ULV state.
enum class StateBlock { kQvn = 10, kQvx = 12, kSamu = 14, kAcp = 18, kCacLeakages, kUlv };

bool TableHolds(const std::vector<std::uint8_t>& table, StateBlock block)
{
    // Reads a 16-bit word and gives 0 when its two bytes do not fit in the table. A truncated or
    // missing table therefore looks like one with zero offsets and sizes, and the tests below need
    // no bounds checks for their words.
    const auto word = [&](std::uint32_t at) {
        return at + 2 <= table.size() ? wattmode::Word(&table[at]) : 0u;
    };
    // The size word behind the main header is tested before the leakage offset, so the offset
    // counts only when the header is long enough for it. A zero offset means that there is no
    // leakage table.
    if (block == StateBlock::kCacLeakages) {
        return word(wattmode::kHeaderSize) >= wattmode::kTdpHeaderSize &&
               word(wattmode::kCacLeakageOffset) != 0;
    }
    if (block == StateBlock::kUlv) {
        const std::uint32_t array = word(wattmode::kNonClockArrayOffset);
        // The first byte of the non-clock array is its number of records. An offset past the end
        // of the table gives a count of 0, so the loop does not run.
        const std::uint32_t count = array < table.size() ? table[array] : 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Records have a fixed stride after the array's own header, so record 2 starts two
            // strides past the header. One record with the ULV bit in its second classification
            // word is enough.
            const std::uint32_t record =
                array + wattmode::kVariableArrayHeader + i * wattmode::kVariableNonClockStride;
            if ((word(record + wattmode::kClassification2) & wattmode::kULVState) != 0) {
                return true;
            }
        }
        return false;
    }
    // The extended header is optional: a zero offset in the main header means that there is none,
    // which also covers a table too short to hold the offset.
    const std::uint32_t header = word(wattmode::kExtendedHeaderOffset);
    // For these blocks the enumerator is the byte offset of the block's field in the extended
    // header. The two enumerators without a number, 19 and 20 by counting on from kAcp, are no
    // offsets and have returned above.
    const std::uint32_t field = static_cast<std::uint32_t>(block);
    // The header starts with its own size, which must cover the whole 16-bit field. For QVN at 10
    // the size has to be at least 12, for ACP at 18 at least 20. A field that is covered but holds
    // 0 means that the block is absent.
    return header != 0 && word(header) >= field + 2 && word(header + field) != 0;
}

Check PowerStateBlock(StateBlock block)
{
    return [=](const ClaimedMachine&, const ClaimedDevice& device) -> std::string {
        // The message gives the enumerator's number: 10, 12, 14 and 18 are fields of the extended
        // header, 19 is the CAC leakages and 20 the ULV state.
        return TableHolds(TableBytes(device, kPowerStateTable), block)
                   ? ""
                   : "the power-state table lacks block " + std::to_string(static_cast<int>(block));
    };
}

// The voltage object table of the device's image holds an object of the SVI2 mode (objects of
// a type, a mode and a u16 size, after the table's header).
Check Svi2VoltageObject()
{
    return [](const ClaimedMachine&, const ClaimedDevice& device) -> std::string {
        const std::vector<std::uint8_t> table = TableBytes(device, kVoltageTable);
        // Requires four bytes per step, enough for the type, the mode and the size that are read
        // below. A shorter tail ends the walk, and so does an empty table.
        for (std::size_t at = vbios_voltage::kTableHeaderSize; at + 4 <= table.size();) {
            if (table[at + 1] == WM_VoltageMode_SVI2) {
                return "";
            }
            const std::size_t size = wattmode::Word(&table[at + 2]);
            // The size covers the whole object, its first four bytes included, so adding it lands
            // on the next one: an object of 12 bytes at offset 20 is followed by one at 32. A size
            // of 0 would keep the walk in place forever, so it jumps to the end instead.
            at = size == 0 ? table.size() : at + size;
        }
        return "no SVI2 voltage object";
    };
}

// A phrase of a machine's row and the checks that make it true: on devices of the reach table
// (their labels, ";" between them), on every device ("*") or on the machine ("").
struct Claim {
    // The machine's name without directory or extension. It is compared with the test parameter,
    // so a misspelt name would leave the claim unused and its phrase would turn up among the
    // unchecked words of the row.
    const char* machine;
    // Labels are written as in the reach table, for example "3:0.0 0x6800;4:0.0 0x6600", with no
    // space around the semicolon, because the pieces are used unchanged as lookup keys.
    const char* device;
    // Has to match the README text exactly, backquotes and case included, and must not be empty,
    // since LeftOver searches for it until it is gone.
    const char* phrase;
    // All of them have to hold on each device the claim covers, so a phrase that states several
    // facts lists one check for each.
    std::vector<Check> checks;
};

constexpr const char* kEvery = "*";

// Checks are passed by value and moved into the claim, which spares a copy of the vector of
// functions for each entry of the long list below.
Claim ClaimOf(const char* machine, const char* device, const char* phrase,
              std::vector<Check> checks)
{
    return {machine, device, phrase, std::move(checks)};
}

// SMC control 130 (byte 0x208): the SMC runs while bits 0 and 11 are set.
constexpr const char* kSmcControl = "/params/dwords/0x208";
// Bit 0 is 0x1 and bit 11 is 0x800, together 0x801. Used as both mask and value it asks for both
// bits set. With the value 0 it asks for both clear, so a word with just one of them satisfies
// neither claim.
constexpr std::uint64_t kSmcRuns = 0x801;

// Shows only that the image carries the table. Claims on what a table contains add PowerStateBlock
// or Svi2VoltageObject.
Check DataTable(int index)
{
    return Has(Scope::kImage, "/dataTables/" + std::to_string(index));
}

// The command table that computes the engine and memory PLLs' dividers.
constexpr int kDividersCommand = WM_VantaCtrl_ComputeMemoryEnginePLLCommand;

// Command tables are a separate list of the image with their own numbering, so an index for
// DataTable means nothing here.
Check CommandTable(int index)
{
    return Has(Scope::kImage, "/commandTables/" + std::to_string(index));
}

// The order within a machine matters: LeftOver removes the phrases from first to last, so a phrase
// that contains another must come before it, or its text is broken up before its turn. Each
// shipped machine also needs a claim for its state column, which is "none" where no chip keeps a
// file.
const std::vector<Claim>& Claims()
{
    using enum Scope;
    // Built once at the first call and kept for the whole run. The test collects pointers to these
    // entries, which stay valid because the vector is const and static.
    static const std::vector<Claim> kClaims = {
        ClaimOf("demo", "1:0.0 0x6880", "a Tamsel GPU (0x6880) at 1:0.0",
                {Listed(), Model("tamsel_registers")}),
        ClaimOf("demo", "1:0.0 0x6880", "a video BIOS", {ImageIn("rom")}),
        ClaimOf("demo", "", "a display driver", {Has(kMachine, "/display_driver/adapters/0")}),
        // The sim's synchronisation board is the 4-Mbit part unless its density code says not.
        ClaimOf("demo", "1:0.0 0x6880",
                "display I2C line 8 carries the synchronisation board with a 4-Mbit DataFlash",
                {Chip("sync_board", 8)}),
        ClaimOf("demo", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("demo", "", "`$XDG_CACHE_HOME/pravik/demo-sync-board.state`",
                {StateFile("${cache}/pravik/demo-sync-board.state")}),

        ClaimOf("tamsel", "1:0.0 0x6880", "a Tamsel (Orlin, 0x6880) GPU",
                {Listed(), Model("tamsel_registers")}),
        ClaimOf("tamsel", "", "a display driver", {Has(kMachine, "/display_driver/adapters/0")}),
        ClaimOf("tamsel", "1:0.0 0x6880", "the SMC running",
                {Word(kBar, kSmcControl, kSmcRuns, kSmcRuns)}),
        ClaimOf("tamsel", "1:0.0 0x6880", "efuses", {Has(kBar, "/params/efuses/0")}),
        ClaimOf("tamsel", "1:0.0 0x6880", "a VT1556M regulator on line 7", {Chip("vt1556m", 7)}),
        ClaimOf("tamsel", "1:0.0 0x6880", "an EEPROM on line 0", {Chip("eeprom_24cxx", 0)}),
        ClaimOf(
            "tamsel", "1:0.0 0x6880", "the synchronisation board and an ADS1112 on line 8",
            {Chip("sync_board", 8), Chip("ads1112", 8), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("tamsel", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("tamsel", "", "`tamsel-sync-board.state`", {StateFile("/tamsel-sync-board.state")}),

        ClaimOf("farvale", kEvery, "five Farvale GPUs", {Model("farvale_registers")}),
        ClaimOf("farvale", kEvery, "that can enter BACO", {ReadsOnDevice("PRAVIK_BACO_Capable")}),
        ClaimOf("farvale", kEvery, "(with their I/O BARs)", {IoBar()}),
        ClaimOf("farvale", kEvery, "every one with its SMC stopped",
                {Word(kBar, kSmcControl, kSmcRuns, 0)}),
        ClaimOf("farvale", kEvery,
                "the power-state, VRAM and voltage tables the Farvale power-state back end reads",
                {DataTable(kPowerStateTable), DataTable(kVramTable), DataTable(kVoltageTable)}),
        ClaimOf("farvale", "1:0.0 0x6720", "a Quist (0x6720) at 1:0.0", {Listed()}),
        ClaimOf("farvale", "1:0.0 0x6720", "with the synchronisation board on line 8",
                {Chip("sync_board", 8)}),
        ClaimOf("farvale", "1:0.0 0x6720", "a CHL8214", {Chip("chl8214")}),
        ClaimOf("farvale", "2:0.0 0x6760", "a Nambre (0x6760) at 2:0.0", {Listed()}),
        ClaimOf(
            "farvale", "2:0.0 0x6760",
            "with an LM64 and a telemetry regulator on its display lines",
            {Chip("lm64"), Chip("telemetry_regulator"), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("farvale", "3:0.0 0x6700", "a Morvane (0x6700) at 3:0.0 with GDDR5",
                {Listed(), Memory("GDDR5")}),
        ClaimOf("farvale", "3:0.0 0x6700",
                "an EMC2103, a VT1556M regulator and current monitor on line 7",
                {Chip("emc2103", 7), Chip("vt1556m", 7), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("farvale", "3:0.0 0x6700", "the divider tables", {CommandTable(kDividersCommand)}),
        ClaimOf("farvale", "4:0.0 0x6740", "a Felvo (0x6740) at 4:0.0 with GDDR5",
                {Listed(), Memory("GDDR5")}),
        ClaimOf("farvale", "4:0.0 0x6740", "uP6266 VDDCI and MVDDQ regulators",
                {Chip("up6266", kAnyLine, 2)}),
        ClaimOf("farvale", "5:0.0 0x6840", "a Saquel (0x6840) at 5:0.0 with DDR3",
                {Listed(), Memory("DDR3")}),
        ClaimOf("farvale", "5:0.0 0x6840", "VT1165 VDDC and MVDDQ regulators",
                {Chip("vt1165", kAnyLine, 2)}),
        ClaimOf("farvale", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("farvale", "", "`farvale-sync-board.state`",
                {StateFile("/farvale-sync-board.state")}),

        ClaimOf("gorvale", kEvery, "five Gorvale GPUs", {Model("gorvale_registers")}),
        ClaimOf("gorvale", "1:0.0 0x6798", "a Borrak (0x6798, GDDR5)", {Listed(), Memory("GDDR5")}),
        ClaimOf("gorvale", "1:0.0 0x6798", "with the synchronisation board on line 8",
                {Chip("sync_board", 8)}),
        ClaimOf("gorvale", "1:0.0 0x6798", "an LM63", {Chip("lm63")}),
        ClaimOf("gorvale", "2:0.0 0x6660", "a Ziben (0x6660, GDDR5)", {Listed(), Memory("GDDR5")}),
        ClaimOf("gorvale", "3:0.0 0x6800", "a Lumet (0x6800, GDDR5)", {Listed(), Memory("GDDR5")}),
        ClaimOf("gorvale", "4:0.0 0x6600", "a Quarn (0x6600, GDDR3)", {Listed(), Memory("GDDR3")}),
        ClaimOf("gorvale", "3:0.0 0x6800;4:0.0 0x6600", "with their memory-controller tiles",
                {Has(kBar, "/params/mc_tiles")}),
        ClaimOf("gorvale", "1:0.0 0x6798;2:0.0 0x6660;3:0.0 0x6800;4:0.0 0x6600",
                "every one with its SMC in reset as before the back end loads it",
                {Is(kBar, "/params/smc_in_reset", true)}),
        ClaimOf("gorvale", "5:0.0 0x6820", "an Ostrel (0x6820) with DDR3",
                {Listed(), Memory("DDR3")}),
        ClaimOf("gorvale", "5:0.0 0x6820", "whose SMC runs, as a loaded driver leaves it",
                {Word(kBar, "/params/smc_in_reset", 1, 0)}),
        ClaimOf("gorvale", kEvery,
                "the power-state, VRAM and voltage tables the Gorvale back end reads",
                {DataTable(kPowerStateTable), DataTable(kVramTable), DataTable(kVoltageTable)}),
        ClaimOf("gorvale", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("gorvale", "", "`gorvale-sync-board.state`",
                {StateFile("/gorvale-sync-board.state")}),

        ClaimOf("varrow", kEvery, "two Varrow GPUs", {Model("varrow_registers")}),
        ClaimOf("varrow", "1:0.0 0x6640", "a 0x6640 with GDDR5 at 1:0.0",
                {Listed(), Memory("GDDR5")}),
        ClaimOf("varrow", "1:0.0 0x6640", "its SMC space", {Has(kBar, "/params/smc_registers")}),
        ClaimOf("varrow", "1:0.0 0x6640", "DID dividers",
                {ReadsOnDevice("PRAVIK_CLOCK_GetClockDivider")}),
        ClaimOf("varrow", "1:0.0 0x6640", "frequency counter",
                {Has(kBar, "/params/observed_clocks")}),
        ClaimOf("varrow", "1:0.0 0x6640", "the Hirvale SMC",
                {ReadsOnDevice("PRAVIK_SMC_GetUcodeVersion")}),
        ClaimOf(
            "varrow", "1:0.0 0x6640",
            "the power-state (with QVN, QVX, SAMU and ACP blocks, CAC leakages and a ULV voltage)",
            {DataTable(kPowerStateTable), PowerStateBlock(StateBlock::kQvn),
             PowerStateBlock(StateBlock::kQvx), PowerStateBlock(StateBlock::kSamu),
             PowerStateBlock(StateBlock::kAcp), PowerStateBlock(StateBlock::kCacLeakages),
             PowerStateBlock(StateBlock::kUlv)}),
        ClaimOf("varrow", "1:0.0 0x6640", "GPIO-pin", {DataTable(kGpioPinTable)}),
        ClaimOf("varrow", "1:0.0 0x6640", "SVI2 voltage-object",
                {Svi2VoltageObject(), ReadsOnDevice("PRAVIK_VCTF_GetVoltage")}),
        ClaimOf("varrow", "1:0.0 0x6640", "ASIC-profiling tables the Hirvale back end reads",
                {DataTable(kProfilingTable)}),
        ClaimOf("varrow", "2:0.0 0x6641", "a 0x6641 with DDR3", {Listed(), Memory("DDR3")}),
        ClaimOf("varrow", "2:0.0 0x6641", "an LM63 at 2:0.0", {Chip("lm63")}),
        ClaimOf("varrow", "", "none", {StateFile("")}),

        ClaimOf("glent", "0:1.0 0x9640", "a Glent APU (0x9640) at 0:1.0",
                {Listed(), Model("glent_registers")}),
        ClaimOf("glent", "1:0.0 0x9804", "a Hobrin (0x9804) at 1:0.0",
                {Listed(), Model("glent_registers")}),
        ClaimOf("glent", "", "behind their host bridge",
                {Is(kHost, "/model", "glent_host_bridge")}),
        ClaimOf("glent", "", "(NBMISC", {Has(kHost, "/params/nbmisc")}),
        ClaimOf("glent", "", "the SMU cells and services", {Has(kHost, "/params/smu_cells")}),
        ClaimOf("glent", "", "D18F3/F6",
                {Has(kHost, "/params/d18f3"), Has(kHost, "/params/d18f6")}),
        ClaimOf("glent", "", "the TCC window of D18F5)", {Has(kHost, "/params/tcc/words")}),
        ClaimOf("glent", "0:1.0 0x9640", "the power-state table", {DataTable(kPowerStateTable)}),
        ClaimOf("glent", "0:1.0 0x9640", "integrated system info", {DataTable(kSystemInfoTable)}),
        ClaimOf("glent", "0:1.0 0x9640", "dividers command the Glent back end reads",
                {CommandTable(kDividersCommand)}),
        ClaimOf("glent", "", "none", {StateFile("")}),

        ClaimOf("glent_gnb_only", "0:0.0 0x1510", "a Drevin host bridge (0x1510)",
                {Listed(), Is(kFunction, "/model", "glent_host_bridge")}),
        ClaimOf("glent_gnb_only", "", "with no graphics function", {Function(kNoDisplay)}),
        ClaimOf("glent_gnb_only", "0:0.0 0x1510", "a GNB-only Glent reached through the SMU",
                {Has(kFunction, "/params/mm"), Has(kFunction, "/params/rcu")}),
        ClaimOf("glent_gnb_only", "", "none", {StateFile("")}),

        ClaimOf("calvik_gnb_only", "0:0.0 0x1410", "a Calvik host bridge (0x1410)",
                {Listed(), Is(kFunction, "/model", "glent_host_bridge")}),
        ClaimOf("calvik_gnb_only", "", "with no graphics function", {Function(kNoDisplay)}),
        ClaimOf("calvik_gnb_only", "0:0.0 0x1410",
                "a GNB-only Calvik whose SMU lies behind the host bridge's 0xB8/0xBC",
                {Has(kFunction, "/params/smu_pair")}),
        ClaimOf("calvik_gnb_only", "", "none", {StateFile("")}),

        ClaimOf("calvik", "0:1.0 0x9900", "a Calvik APU (0x9900) at 0:1.0",
                {Listed(), Model("calvik_registers")}),
        ClaimOf("calvik", "0:1.0 0x9900", "with its SMU behind the SMC_IND1 pair",
                {Has(kBar, "/params/smu"), ReadsOnDevice("PRAVIK_SMUINDRead32")}),
        // SMU 0x1F428 bit 29 selects SVI2; 0xE0003020 holds the PLL's frequency in 100 MHz.
        ClaimOf("calvik", "0:1.0 0x9900", "(SVI2 mode",
                {Word(kBar, "/params/smu/0x1F428", 1u << 29, 1u << 29)}),
        ClaimOf("calvik", "0:1.0 0x9900", "a 3200 MHz main PLL)",
                {Word(kBar, "/params/smu/0xE0003020", 0xFF, 32)}),
        ClaimOf("calvik", "0:1.0 0x9900", "the north bridge's D18F4/F5 (core and NB P-states)",
                {Has(kBar, "/params/d18f4/0x1E0"), Has(kBar, "/params/d18f5/0x160")}),
        ClaimOf("calvik", "0:1.0 0x9900", "the TCC window's TCEN words",
                {Has(kBar, "/params/tcc/words/0x0")}),
        ClaimOf(
            "calvik", "0:1.0 0x9900", "the SMU temperatures",
            {Has(kBar, "/params/smu/0x1F5E8"), ReadsOnDevice("PRAVIK_VCTF_GetRemoteTemperature")}),
        ClaimOf("calvik", "", "the HTC register", {Has(kHost, "/params/d18f3/0x64")}),
        ClaimOf("calvik", "0:1.0 0x9900", "a video BIOS with the GNB voltage table",
                {ImageIn("shadow"), DataTable(kSystemInfoTable),
                 ReadsOnDevice("PRAVIK_VCTF_GetGNBVoltageFromID")}),
        ClaimOf("calvik", "", "none", {StateFile("")}),

        ClaimOf("moxen", "0:1.0 0x1304", "a Moxen APU (0x1304) at 0:1.0 behind its host bridge",
                {Listed(), Model("calvik_registers"), Function(0x1566)}),
        ClaimOf("moxen", "0:1.0 0x1304", "its SMU behind the SMC index pair",
                {Has(kBar, "/params/smu"), ReadsOnDevice("PRAVIK_SMUINDRead32")}),
        ClaimOf("moxen", "0:1.0 0x1304", "the RLC GPU clock counter",
                {ReadsOnDevice("PRAVIK_CLOCK_GetClockCounter")}),
        ClaimOf("moxen", "0:1.0 0x1304", "the TCC window's TCEN words",
                {Has(kBar, "/params/tcc/words/0x0")}),
        ClaimOf(
            "moxen", "0:1.0 0x1304", "the SMU temperatures",
            {Has(kBar, "/params/smu/0x3F510"), ReadsOnDevice("PRAVIK_VCTF_GetRemoteTemperature")}),
        ClaimOf("moxen", "0:1.0 0x1304", "the HTC register", {Has(kBar, "/params/d18f3/0x64")}),
        ClaimOf("moxen", "0:1.0 0x1304", "a video BIOS with clock tables in the C000 shadow",
                {ImageIn("shadow"), Has(kImage, "/clockTables")}),
        ClaimOf("moxen", "", "none", {StateFile("")}),

        ClaimOf("tezlin", "0:1.0 0x9830",
                "a Tezlin APU (0x9830) at 0:1.0 behind its host bridge (0x1536)",
                {Listed(), Model("tezlin_registers"), Is(kHost, "/device_id", "0x1536")}),
        ClaimOf("tezlin", "0:1.0 0x9830", "its SMU behind the SMC index pairs",
                {Has(kBar, "/params/smu"), ReadsOnDevice("PRAVIK_SMUINDRead32")}),
        // The SMU firmware's header at 0x20000 points at its DPM table in 0x20034.
        ClaimOf("tezlin", "0:1.0 0x9830", "with the firmware header of its DPM table",
                {Has(kBar, "/params/smu/0x20034")}),
        ClaimOf("tezlin", "0:1.0 0x9830", "a video BIOS in the C000 shadow", {ImageIn("shadow")}),
        ClaimOf("tezlin", "0:1.0 0x9830", "with the power-state table",
                {DataTable(kPowerStateTable)}),
        ClaimOf("tezlin", "0:1.0 0x9830", "the integrated system info of the Mx layout",
                {DataTable(kSystemInfoTable)}),
        ClaimOf("tezlin", "0:1.0 0x9830", "the dividers command the Mx power-state back end reads",
                {CommandTable(kDividersCommand)}),
        ClaimOf("tezlin", "", "none", {StateFile("")}),

        ClaimOf("tezlin_gnb_only", "0:0.0 0x1536", "a Tezlin host bridge (0x1536)",
                {Listed(), Is(kFunction, "/model", "glent_host_bridge")}),
        ClaimOf("tezlin_gnb_only", "", "with no graphics function", {Function(kNoDisplay)}),
        ClaimOf("tezlin_gnb_only", "0:0.0 0x1536",
                "a GNB-only Tezlin whose SMU lies behind the host bridge's 0xB8/0xBC",
                {Has(kFunction, "/params/smu_pair")}),
        ClaimOf("tezlin_gnb_only", "", "none", {StateFile("")}),

        ClaimOf("yarrel", "0:1.0 0x9920",
                "a Yarrel APU (0x9920) with DDR3 (revision 4) at 0:1.0 behind its host bridge",
                {Listed(), Model("yarrel_registers"), Memory("DDR3"), AsicRevision(4),
                 Function(0x1422)}),
        ClaimOf("yarrel", "0:1.0 0x9920", "with its video BIOS in the C000 shadow",
                {ImageIn("shadow")}),
        ClaimOf("yarrel", "0:1.0 0x9920", "its SMU behind the SMC index pairs",
                {Has(kBar, "/params/smu"), ReadsOnDevice("PRAVIK_SMUINDRead32")}),
        ClaimOf("yarrel", "0:1.0 0x9920", "the DRAM controllers of the north bridge",
                {Has(kBar, "/params/d18f2")}),
        ClaimOf("yarrel", "0:1.0 0x9920", "the memory controller's banked registers",
                {Has(kBar, "/params/mc_registers")}),
        ClaimOf("yarrel", "", "none", {StateFile("")}),

        ClaimOf("yarrel_gddr5", "1:0.0 0x9920",
                "a Yarrel APU (0x9920) with GDDR5 (revision 6) at 1:0.0 behind its host bridge",
                {Listed(), Model("yarrel_registers"), Memory("GDDR5"), AsicRevision(6),
                 Function(0x1422)}),
        ClaimOf("yarrel_gddr5", "1:0.0 0x9920", "with its video BIOS in the ACPI VFCT",
                {ImageIn("vfct")}),
        ClaimOf("yarrel_gddr5", "1:0.0 0x9920", "its SMU behind the SMC index pairs",
                {Has(kBar, "/params/smu"), ReadsOnDevice("PRAVIK_SMUINDRead32")}),
        ClaimOf("yarrel_gddr5", "1:0.0 0x9920", "the DRAM controllers of the north bridge",
                {Has(kBar, "/params/d18f2")}),
        ClaimOf("yarrel_gddr5", "1:0.0 0x9920", "the memory controller's banked registers",
                {Has(kBar, "/params/mc_registers")}),
        ClaimOf("yarrel_gddr5", "", "none", {StateFile("")}),

        ClaimOf("kettar", "1:0.0 0x68C0", "a Tamsel (Kettar, 0x68C0) GPU",
                {Listed(), Model("tamsel_registers")}),
        ClaimOf("kettar", "1:0.0 0x68C0", "that can enter BACO (with its I/O BAR)",
                {ReadsOnDevice("PRAVIK_BACO_Capable"), IoBar()}),
        ClaimOf(
            "kettar", "1:0.0 0x68C0", "the synchronisation board and an ADS1112 on line 8",
            {Chip("sync_board", 8), Chip("ads1112", 8), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("kettar", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("kettar", "", "`kettar-sync-board.state`", {StateFile("/kettar-sync-board.state")}),

        ClaimOf("sorlen", "1:0.0 0x9440", "a Sorlen (Jostra, 0x9440) GPU",
                {Listed(), Model("sorlen_registers")}),
        ClaimOf("sorlen", "", "a display driver", {Has(kMachine, "/display_driver/adapters/0")}),
        ClaimOf("sorlen", "1:0.0 0x9440", "die-id fuses",
                {Has(kBar, "/params/fuse_words/1"), ReadsOnDevice("PRAVIK_SID_GetSerialIDData")}),
        ClaimOf("sorlen", "1:0.0 0x9440", "a fan tachometer",
                {Has(kBar, "/params/fan_rpm"), ReadsOnDevice("PRAVIK_VCTF_GetFanRPM")}),
        ClaimOf("sorlen", "1:0.0 0x9440", "an LM63 on its first display line", {Chip("lm63", 0)}),
        ClaimOf("sorlen", "", "none", {StateFile("")}),

        ClaimOf("ulmar", "1:0.0 0x9500", "an Ulmar (Fasko, 0x9500) GPU",
                {Listed(), Model("ravo_registers")}),
        ClaimOf("ulmar", "1:0.0 0x9500", "DPM states", {Is(kBar, "/params/dpm_states", true)}),
        ClaimOf("ulmar", "1:0.0 0x9500", "the VID pins looped back",
                {Is(kBar, "/params/vid_loopback", true)}),
        ClaimOf("ulmar", "1:0.0 0x9500", "an LM63", {Chip("lm63")}),
        ClaimOf("ulmar", "1:0.0 0x9500", "an ADS1112 current monitor",
                {Chip("ads1112"), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("ulmar", "", "none", {StateFile("")}),

        ClaimOf("ravo", "1:0.0 0x9400", "a Ravo (Halvo, 0x9400) GPU",
                {Listed(), Model("ravo_registers")}),
        ClaimOf("ravo", "1:0.0 0x9400", "an LM63", {Chip("lm63")}),
        ClaimOf("ravo", "", "none", {StateFile("")}),

        ClaimOf("mekko", "1:0.0 0x7142", "a Mekko (0x7142) GPU",
                {Listed(), Model("mekko_registers")}),
        ClaimOf("mekko", "1:0.0 0x7142", "an EEPROM on its first I2C line",
                {Chip("eeprom_24cxx", 0)}),
        ClaimOf("mekko", "", "none", {StateFile("")}),

        ClaimOf("lorvik", "1:0.0 0x9610", "a Lorvik (0x9610) integrated GPU",
                {Listed(), Model("ravo_registers")}),
        ClaimOf("lorvik", "1:0.0 0x9610", "its video BIOS in the C000 shadow", {ImageIn("shadow")}),
        // Divider sets A and B are northbridge registers 7 and 11.
        ClaimOf(
            "lorvik", "",
            "the northbridge's memory-controller registers with the side-port clock's divider sets",
            {Is(kHost, "/model", "lorvik_northbridge"), Has(kHost, "/params/registers/7")}),
        ClaimOf("lorvik", "1:0.0 0x9610", "an LM63", {Chip("lm63")}),
        ClaimOf("lorvik", "", "none", {StateFile("")}),

        ClaimOf("workstation", "", "eight processors", {Is(kMachine, "/processors/count", 8)}),
        ClaimOf("workstation", "", "a southbridge SMBus (0x4385)", {Function(0x4385)}),
        ClaimOf("workstation", "", "with an ICS951461 clock chip and a GPU slave",
                {Chip("ics951461"), Chip("smbus_gpu")}),
        ClaimOf("workstation", "1:0.0 0x6880", "a Tamsel GPU (0x6880) at 1:0.0",
                {Listed(), Model("tamsel_registers")}),
        ClaimOf("workstation", "1:0.0 0x6880", "with VT1556M and CHL8214 regulators",
                {Chip("vt1556m"), Chip("chl8214")}),
        ClaimOf("workstation", "1:0.0 0x6880", "current monitors (the CHL8214, an ADS1112)",
                {Chip("chl8214"), Chip("ads1112"), ReadsOnDevice("PRAVIK_VCTF_GetCurrent")}),
        ClaimOf("workstation", "1:0.0 0x6880", "its thermal sensors and fan",
                {Has(kBar, "/params/temperature_c"), Has(kBar, "/params/fan_rpm"),
                 ReadsOnDevice("PRAVIK_VCTF_GetFanRPM")}),
        ClaimOf("workstation", "", "the driver's registry key", {Has(kMachine, "/registry")}),
        ClaimOf("workstation", "", "a `system` section", {Has(kMachine, "/system")}),
        ClaimOf("workstation", "", "the board's flash", {Chip("sync_board")}),
        ClaimOf("workstation", "", "`workstation-sync-board.state`",
                {StateFile("/workstation-sync-board.state")}),
    };
    return kClaims;
}

// The words that join the claims of a row.
const std::set<std::string> kJoiningWords = {"a",     "an", "the", "with", "and", "its",
                                             "their", "at", "on",  "of",   "in",  ",",
                                             ";",     ":",  "(",   ")",    "|"};

// What is left of the text once every phrase is taken out, word by word.
std::vector<std::string> LeftOver(std::string text, const std::vector<const Claim*>& claims)
{
    for (const Claim* claim : claims) {
        const std::string phrase = claim->phrase;
        // Removes all occurrences, since a phrase may stand in both columns of a row. Searching
        // again from the start ends because the replacement holds no phrase.
        for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase)) {
            // The bar keeps the text on either side apart, so removing a phrase cannot join two
            // fragments into a word or into another phrase. The bar is itself a joining word and
            // is dropped below.
            text.replace(at, phrase.size(), " | ");
        }
    }
    // Matches either a run of characters without spaces or punctuation, or one mark by itself.
    // "LM64," becomes "LM64" and ",", and "1:0.0" becomes "1", ":" and "0.0". A full stop is not
    // among the marks, so it stays attached to its word and is reported with it.
    static const std::regex word(R"([^\s,;:()|]+|[,;:()|])");
    std::vector<std::string> left;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        if (!kJoiningWords.contains(it->str())) {
            left.push_back(it->str());
        }
    }
    return left;
}

// Expands the device field of a claim into the labels to check: all devices of the reach table for
// "*", the listed ones otherwise, or a single empty label for the machine.
std::vector<std::string> DeviceLabels(const ClaimedMachine& machine, const std::string& device)
{
    std::vector<std::string> labels;
    if (device == kEvery) {
        for (const auto& [key, row] : machine.Reach()) {
            // The rows are sorted by a key that begins with the label, so those of one device are
            // neighbours and comparing with the last label added is enough to list each device
            // once.
            if (labels.empty() || labels.back() != row.device) {
                labels.push_back(row.device);
            }
        }
        return labels;
    }
    std::istringstream list(device);
    for (std::string label; std::getline(list, label, ';');) {
        labels.push_back(label);
    }
    // An empty field yields no pieces at all. Returning one empty label instead makes the caller's
    // loop run once, so the checks of a machine-wide claim are still carried out.
    return labels.empty() ? std::vector<std::string>{""} : labels;
}

void ExpectClaimHolds(const ClaimedMachine& machine, const Claim& claim)
{
    for (const std::string& label : DeviceLabels(machine, claim.device)) {
        // An empty label must not reach DeviceOf, which needs a place and an id to parse. The
        // default device has an empty label and null pointers, which the checks take as a claim on
        // the machine.
        const ClaimedDevice device = label.empty() ? ClaimedDevice{} : DeviceOf(machine, label);
        for (const Check& check : claim.checks) {
            // A check answers with the reason for its failure, so comparing with the empty string
            // puts that reason in the test output. EXPECT rather than ASSERT lets the remaining
            // checks and devices report too.
            EXPECT_EQ(check(machine, device), "") << claim.phrase << " (" << label << ")";
        }
    }
}

// The parameter is the machine's name, from which the test finds the README row, the machine file
// and the reach table.
class ReadmeMachineClaims : public testing::TestWithParam<std::string> {};

// Each phrase is in the machine's row and holds on the machine, and the phrases leave nothing
// of the row but joining words: a claim added to the row without a check fails here.
TEST_P(ReadmeMachineClaims, EveryClaimOfTheRowHolds)
{
    const std::string& name = GetParam();
    const auto rows = ReadmeMachineRows();
    // Has to stop the test, because at() on the next line would throw for a machine without a row.
    ASSERT_TRUE(rows.contains(name)) << "the README has a row for machines/" << name << ".json";
    // The separator keeps a phrase from matching across the two columns, and its bar counts as a
    // joining word, so it leaves nothing behind.
    const std::string text = rows.at(name).simulates + " | " + rows.at(name).state;
    // One object serves all claims of the row, so the machine file is parsed once and, after a
    // successful start, the library is not started again for later checks.
    const ClaimedMachine machine(name);
    std::vector<const Claim*> claims;
    for (const Claim& claim : Claims()) {
        if (claim.machine == name) {
            EXPECT_NE(text.find(claim.phrase), std::string::npos)
                << "the row says \"" << claim.phrase << "\"";
            // Runs even when the phrase is missing from the row, so a reworded README and a
            // changed machine show up as separate failures in one run.
            ExpectClaimHolds(machine, claim);
            claims.push_back(&claim);
        }
    }
    // Uses only the claims of this machine. A machine shipped with a README row but no claims
    // keeps its whole text here and fails the expectation below.
    const std::vector<std::string> left = LeftOver(text, claims);
    std::string words;
    for (const std::string& word : left) {
        words += (words.empty() ? "" : " ") + word;
    }
    EXPECT_TRUE(left.empty()) << "unchecked words of the row: " << words;
}

// Creates one test for each shipped machine, so a new machine file is covered without a change
// here. The machine's name becomes the end of the test's name, for which googletest accepts only
// letters, digits and underscores, as in "glent_gnb_only".
INSTANTIATE_TEST_SUITE_P(Shipped, ReadmeMachineClaims, testing::ValuesIn(ShippedMachines()),
                         [](const testing::TestParamInfo<std::string>& machine) {
                             return machine.param;
                         });

}  // namespace
}  // namespace pravik::test
