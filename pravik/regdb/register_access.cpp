#include "pravik/regdb/register_access.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "pravik/base/log_streams.h"
#include "pravik/regdb/field_bits.h"
#include "pravik/regdb/regrw_direct.h"
#include "pravik/regdb/regrw_indirect.h"
#include "pravik/regdb/tovrel/tovrel_wrapper.h"

namespace {

constexpr const char* kDefaultSpace = "GPUF0REG";
constexpr const char* kBadString = "BAD_STRING";
constexpr const char* kEvaluateName = "CRegisterAccess::EvaluateExpression";
constexpr const char* kDetailsName = "CRegisterAccess::RetrieveRegisterDetails";

struct SpaceKindEntry {
    std::string_view space;
    std::uint32_t kind;
};

constexpr SpaceKindEntry kSpaceKinds[] = {
    {"GPUF0REG", 1},      {"GPUF1REG", 1},      {"PCIEIND", 2},       {"PCIEIND_P", 3},     {"RCUIND", 4},
    {"MCIODEBUGIND", 5},  {"GPUF0PCIE", 6},     {"PIF_PHY_0_IND", 7}, {"PIF_PHY_1_IND", 8}, {"CGIND", 9},
    {"QVXCTXIND", 10},    {"SMCGCKIND", 11},    {"SMCSMUIND", 11},    {"SMCSMCIND", 11},    {"SMCPWRIND", 11},
    {"SMCCACIND", 11},    {"SMCIOUIND", 11},    {"SMCROMIND", 11},    {"SMCTHMIND", 11},
};

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The name with the first marker (or, without it, the second) and all after it replaced.
std::optional<std::string> ReplaceTail(const std::string& name, std::string_view first, std::string_view second,
                                       std::string_view replacement)
{
    std::size_t at = name.find(first);
    if (at == std::string::npos) {
        at = name.find(second);
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return name.substr(0, at) + std::string(replacement);
}

bool IsMissingName(const std::string& name)
{
    return name.empty() || name == kBadString;
}

// Hexadecimal digits after "0x"; none when there is no digit or the value exceeds 32 bits.
std::optional<std::uint32_t> ReadHex(std::string_view text)
{
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            break;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
        ++digits;
    }
    return digits > 0 ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(value)) : std::nullopt;
}

std::optional<std::uint32_t> ReadDecimal(std::string_view text)
{
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

CRegisterAccess::CRegisterAccess(CTovrelWrapper* wrapper, const std::vector<CREGRW*>& deviceAccessors)
    : m_pWrapper(wrapper), m_DeviceAccessors(deviceAccessors)
{
    BuildRegRWList();
}

CRegisterAccess::~CRegisterAccess() = default;

CREGRW* CRegisterAccess::FindDeviceAccessor(std::uint32_t kind) const
{
    const auto found = std::find_if(m_DeviceAccessors.begin(), m_DeviceAccessors.end(),
                                    [kind](const CREGRW* accessor) { return accessor->GetKind() == kind; });
    return found == m_DeviceAccessors.end() ? nullptr : *found;
}

void CRegisterAccess::BuildRegRWList()
{
    CREGRW* configuration = FindDeviceAccessor(CREGRW::kConfiguration);
    CREGRW* io = FindDeviceAccessor(CREGRW::kIo);
    CREGRW* memoryMapped = FindDeviceAccessor(CREGRW::kMemoryMapped);
    std::vector<AddressSpaceInfo> spaces;
    m_pWrapper->GetAddressSpaces(spaces);
    for (const AddressSpaceInfo& space : spaces) {
        CREGRW* target = nullptr;
        if (space.name == "GPUF0PCIE") {
            target = configuration;
        } else if (space.name == "GPUBLOCKIO") {
            target = io;
        } else if (StartsWith(space.name, "GPUF0REG") || StartsWith(space.name, "GPUF1REG")) {
            target = memoryMapped;
        } else if (space.kind == AddressSpaceInfo::kIndirect && memoryMapped != nullptr) {
            if (std::unique_ptr<CREGRW> indirect = MakeIndirectAccessor(space, memoryMapped)) {
                m_SpaceAccessors.push_back(std::move(indirect));
            }
            continue;
        }
        if (target != nullptr) {
            m_SpaceAccessors.push_back(std::make_unique<CREGRWDirect>(target, space.name));
        }
    }
}

std::unique_ptr<CREGRW> CRegisterAccess::MakeIndirectAccessor(const AddressSpaceInfo& space, CREGRW* memoryMapped)
{
    const std::string opening =
        "CRegisterAccess::BuildRegRWList() - Indirect Space \"" + space.name + "\"";
    RegisterField index;
    RegisterField data;
    const auto fieldBits = [this](const std::string& spaceName, const std::string& reg, const std::string& field,
                                  RegisterField& bits) {
        return m_pWrapper->GetFieldBits(spaceName, reg, field, &bits.startBit, &bits.endBit) &&
               pravik::FieldMask(bits.startBit, bits.endBit) != 0;
    };
    if (!m_pWrapper->GetRegisterOffset(space.indexRegisterSpace, space.indexRegister, &index.offset, 0) ||
        !fieldBits(space.indexRegisterSpace, space.indexRegister, space.indexField, index)) {
        Warning() << opening << " failed to identify offset of indirect space index register : "
                  << space.indexRegister << std::endl;
        return nullptr;
    }
    std::string dataRegister = space.dataRegister;
    if (IsMissingName(dataRegister)) {
        Warning() << opening
                  << " is missing indirect space data register name. Attempting to reuse index "
                     "register name"
                  << std::endl;
        if (const std::optional<std::string> derived = ReplaceTail(space.indexRegister, "_INDEX", "_ADDR", "_DATA")) {
            dataRegister = *derived;
        } else {
            Warning() << "CRegisterAccess::BuildRegRWList() - attempt to reuse index register name "
                         "for data register failed"
                      << std::endl;
        }
    }
    if (!m_pWrapper->GetRegisterOffset(space.dataRegisterSpace, dataRegister, &data.offset, 0)) {
        return nullptr;
    }
    std::string dataField = space.dataField;
    if (IsMissingName(dataField)) {
        Warning() << opening
                  << " is missing indirect space data register field name. Attempting to reuse "
                     "index register field name"
                  << std::endl;
        if (const std::optional<std::string> derived = ReplaceTail(space.indexField, "INDEX", "ADDR", "DATA")) {
            dataField = *derived;
        } else {
            Warning() << "CRegisterAccess::BuildRegRWList() - attempt to reuse index register "
                         "field name for data "
                         "register field name failed"
                      << std::endl;
        }
    }
    if (!fieldBits(space.dataRegisterSpace, dataRegister, dataField, data)) {
        return nullptr;
    }
    return std::make_unique<CREGRWIndirect>(space.name, memoryMapped, memoryMapped, index, data);
}

CREGRW* CRegisterAccess::GetRegRW(const std::string& space)
{
    const std::string wanted = Upper(space);
    for (const auto& accessor : m_SpaceAccessors) {
        if (accessor->GetName() == wanted) {
            return accessor.get();
        }
    }
    throw std::runtime_error("GetRegRW(): cannot find matching register space");
}

bool CRegisterAccess::FieldBits(const std::string& space, const RegisterExpression& parsed, Bits& bits)
{
    bits = Bits();
    return parsed.field.empty() || m_pWrapper->GetFieldBits(space, parsed.reg, parsed.field, &bits.start, &bits.end);
}

bool CRegisterAccess::ApplyBitRange(const RegisterExpression& parsed, const char* operation,
                                    const std::string& expression, Bits& bits)
{
    std::int64_t start = bits.start;
    std::int64_t end = bits.end;
    if (parsed.hasBitRange) {
        end = start + parsed.rangeHigh;
        start = start + parsed.rangeLow;
    }
    if (end > pravik::kHighestRegisterBit) {
        Error() << operation << " - field_end ends up being too large (" << std::dec << end
                << ") for register expression : " << expression << std::endl;
        return false;
    }
    if (start > end) {
        Error() << operation << " - field_start (" << std::dec << start
                << ") lies beyond field_end (" << end
                << ") for register expression : " << expression << std::endl;
        return false;
    }
    bits.start = static_cast<std::uint32_t>(start);
    bits.end = static_cast<std::uint32_t>(end);
    return true;
}

bool CRegisterAccess::EvaluateExpression(const std::string& expression, std::uint32_t* offset, std::uint32_t* value,
                                         std::string& valueName, bool* isRead)
{
    try {
        return Evaluate(expression, offset, value, valueName, isRead);
    } catch (const std::exception& error) {
        Error() << kEvaluateName << " - exception : " << error.what() << std::endl;
    } catch (...) {
        Error() << kEvaluateName << " - unknown error" << std::endl;
    }
    return false;
}

bool CRegisterAccess::Evaluate(const std::string& expression, std::uint32_t* offset, std::uint32_t* value,
                               std::string& valueName, bool* isRead)
{
    Debug() << "CRegisterAccess::EvaluateExpression() : " << expression << std::endl;
    RegisterExpression parsed;
    if (!ParseRegisterExpression(parsed, expression)) {
        return false;
    }
    valueName.clear();
    *value = 0;
    *isRead = !parsed.write;
    const std::string space = parsed.space.empty() ? kDefaultSpace : parsed.space;
    CREGRW* accessor = GetRegRW(space);
    if (!m_pWrapper->GetRegisterOffset(space, parsed.reg, offset, static_cast<std::uint32_t>(parsed.instance))) {
        return false;
    }
    Bits bits;
    if (!FieldBits(space, parsed, bits) || !ApplyBitRange(parsed, kEvaluateName, expression, bits)) {
        return false;
    }
    std::uint32_t word = 0;
    if (!accessor->Read(*offset, &word)) {
        return false;
    }
    Debug() << "Reg Read  : " << accessor->GetName() << ":0x" << std::hex << *offset << " = 0x"
            << word << std::dec << std::endl;
    // A bit range without a field narrows the access too.
    const bool narrowed = !parsed.field.empty() || parsed.hasBitRange;
    if (!parsed.write) {
        *value = narrowed ? pravik::ExtractField(word, bits.start, bits.end) : word;
        if (!parsed.field.empty()) {
            valueName = FieldValueName(space, parsed, *value);
        }
        return true;
    }
    std::uint32_t newValue = 0;
    if (!WriteValue(space, parsed, expression, newValue)) {
        return false;
    }
    word = narrowed ? pravik::InsertField(word, newValue, bits.start, bits.end) : newValue;
    Debug() << "Reg Write : " << accessor->GetName() << ": 0x" << std::hex << *offset << " = 0x"
            << word << std::dec << std::endl;
    return accessor->Write(*offset, word);
}

bool CRegisterAccess::WriteValue(const std::string& space, const RegisterExpression& parsed,
                                 const std::string& expression, std::uint32_t& value)
{
    std::optional<std::uint32_t> number;
    const std::size_t hex = parsed.value.find("0x");
    if (hex != std::string::npos) {
        number = ReadHex(std::string_view(parsed.value).substr(hex + 2));
    } else if (AllDigits(parsed.value)) {
        number = ReadDecimal(parsed.value);
    } else {
        std::vector<FieldValueEntry> entries;
        if (!m_pWrapper->GetFieldValues(space, parsed.reg, parsed.field, entries)) {
            return false;
        }
        const std::string wanted = Upper(parsed.value);
        const auto named = std::find_if(entries.begin(), entries.end(),
                                        [&wanted](const FieldValueEntry& entry) { return entry.name == wanted; });
        if (named == entries.end()) {
            return false;
        }
        value = named->value;
        return true;
    }
    if (!number) {
        Error() << kEvaluateName << " - value is not a 32-bit number : " << expression << std::endl;
        return false;
    }
    value = *number;
    return true;
}

std::string CRegisterAccess::FieldValueName(const std::string& space, const RegisterExpression& parsed,
                                            std::uint32_t value)
{
    std::vector<FieldValueEntry> entries;
    if (!m_pWrapper->GetFieldValues(space, parsed.reg, parsed.field, entries)) {
        return std::string();
    }
    const auto named = std::find_if(entries.begin(), entries.end(),
                                    [value](const FieldValueEntry& entry) { return entry.value == value; });
    return named == entries.end() ? std::string() : named->name;
}

bool CRegisterAccess::RetrieveRegisterDetails(const std::string& expression, std::uint32_t* spaceKind,
                                              std::uint32_t* offset, std::uint32_t* startBit, std::uint32_t* endBit)
{
    try {
        return RetrieveDetails(expression, spaceKind, offset, startBit, endBit);
    } catch (const std::exception& error) {
        Error() << kDetailsName << " - exception : " << error.what() << std::endl;
    } catch (...) {
        Error() << kDetailsName << " - unknown error" << std::endl;
    }
    Error() << "RetrieveRegisterDetails() - unexpected error : " << expression << std::endl;
    return false;
}

bool CRegisterAccess::RetrieveDetails(const std::string& expression, std::uint32_t* spaceKind, std::uint32_t* offset,
                                      std::uint32_t* startBit, std::uint32_t* endBit)
{
    *spaceKind = 0;
    RegisterExpression parsed;
    if (!ParseRegisterExpression(parsed, expression)) {
        Error() << "Parse failed : " << expression << std::endl;
        return false;
    }
    const std::string space = parsed.space.empty() || parsed.space == "MMREG" ? kDefaultSpace : parsed.space;
    std::uint32_t registerOffset = 0;
    if (!m_pWrapper->GetRegisterOffset(space, parsed.reg, &registerOffset, static_cast<std::uint32_t>(parsed.instance))) {
        Error() << "Cannot obtain register offset : reg_space = " << space
                << ", name = " << parsed.reg << ", instance = " << std::dec << parsed.instance
                << std::endl;
        return false;
    }
    Bits bits;
    if (!FieldBits(space, parsed, bits)) {
        Error() << "Cannot obtain register field info : " << parsed.reg << std::endl;
        return false;
    }
    if (!ApplyBitRange(parsed, kDetailsName, expression, bits)) {
        return false;
    }
    const auto kind = std::find_if(std::begin(kSpaceKinds), std::end(kSpaceKinds),
                                   [&space](const SpaceKindEntry& entry) { return entry.space == space; });
    if (kind == std::end(kSpaceKinds)) {
        Error() << "Unknown register space : " << space << std::endl;
        return false;
    }
    *spaceKind = kind->kind;
    *offset = registerOffset;
    *startBit = bits.start;
    *endBit = bits.end;
    return true;
}

bool CRegisterAccess::LookupFieldValueName(const std::string& expression, std::uint32_t value,
                                           std::uint32_t* valueOut, std::string& valueName)
{
    try {
        return LookupValueName(expression, value, valueOut, valueName);
    } catch (const std::exception& error) {
        Error() << kEvaluateName << " - exception : " << error.what() << std::endl;
    } catch (...) {
        Error() << kEvaluateName << " - unknown error" << std::endl;
    }
    return false;
}

bool CRegisterAccess::LookupValueName(const std::string& expression, std::uint32_t value, std::uint32_t* valueOut,
                                      std::string& valueName)
{
    RegisterExpression parsed;
    if (!ParseRegisterExpression(parsed, expression)) {
        return false;
    }
    valueName.clear();
    *valueOut = 0;
    const std::string space = parsed.space.empty() ? kDefaultSpace : parsed.space;
    std::uint32_t offset = 0;
    if (!m_pWrapper->GetRegisterOffset(space, parsed.reg, &offset, static_cast<std::uint32_t>(parsed.instance))) {
        return false;
    }
    *valueOut = value;
    if (!parsed.field.empty()) {
        valueName = FieldValueName(space, parsed, value);
    }
    return true;
}
