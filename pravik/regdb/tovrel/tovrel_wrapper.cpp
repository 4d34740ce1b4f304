#include "pravik/regdb/tovrel/tovrel_wrapper.h"

#include <algorithm>

#include "pravik/base/log_streams.h"
#include "pravik/platform/files.h"
#include "pravik/regdb/sm_asic_detect.h"
#include "pravik/regdb/tovrel/chip_file_table.h"
#include "pravik/regdb/tovrel/name_utils.h"
#include "pravik/regdb/tovrel/tovrel_parser.h"

namespace {

constexpr const char* kBadString = "BAD_STRING";
constexpr const char* kIndirectRegisterSpace = "GPUF0REG";

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), upperAscii);
    return upper;
}

std::uint32_t KindOfSpaceType(std::uint32_t type)
{
    switch (type) {
    case cADDRSPACE::kCfg:
        return AddressSpaceInfo::kConfiguration;
    case cADDRSPACE::kIo:
        return AddressSpaceInfo::kIo;
    case cADDRSPACE::kMm:
        return AddressSpaceInfo::kMemoryMapped;
    case cADDRSPACE::kInternal:
        return AddressSpaceInfo::kIndirect;
    default:
        return AddressSpaceInfo::kOther;
    }
}

}  // namespace

bool CTovrelWrapper::LoadFile(const std::string& filePath)
{
    database.reset();
    cachedFound = nullptr;
    auto loaded = std::make_shared<Database>();
    if (!ar_openChipTovrel(&loaded->chip, filePath.c_str(), kParseWholeFile)) {
        return false;
    }
    loaded->registersByName.build(loaded->chip);
    database = std::move(loaded);
    path = filePath;
    return true;
}

std::optional<std::string> CTovrelWrapper::ChipFilePath(std::uint32_t vendor, std::uint32_t device)
{
    const CSMASICDetect detect(vendor, device);
    const char* fileName = ChipFileNameOfAsicCode(detect.m_nAsicCode);
    if (fileName == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::string> directory = pravik::platform::Environment("TOVRELPATH");
    if (!directory || directory->empty()) {
        return std::string(fileName);
    }
    std::string chipPath(*directory);
    if (chipPath.back() != '\\' && chipPath.back() != '/') {
        chipPath += '/';
    }
    return chipPath + fileName;
}

bool CTovrelWrapper::LoadByPciIds(std::uint32_t vendor, std::uint32_t device)
{
    const std::optional<std::string> chipPath = ChipFilePath(vendor, device);
    if (!chipPath) {
        return false;
    }
    vendorId = vendor;
    deviceId = device;
    return LoadFile(*chipPath);
}

void CTovrelWrapper::ShareChip(const CTovrelWrapper& loaded, std::uint32_t vendor, std::uint32_t device)
{
    database = loaded.database;
    cachedFound = nullptr;
    path = loaded.path;
    vendorId = vendor;
    deviceId = device;
}

bool CTovrelWrapper::GetAddressSpaces(std::vector<AddressSpaceInfo>& spaces) const
{
    spaces.clear();
    if (!database) {
        return false;
    }
    for (const auto& space : database->chip.getAddrSpaces()) {
        const std::string_view document = space->docToken.isSet() ? space->docToken.view() : space->nameView();
        if (document == "none") {
            continue;
        }
        AddressSpaceInfo& info = spaces.emplace_back();
        info.name = UpperCase(space->nameView());
        info.kind = KindOfSpaceType(space->type);
        if (info.kind == AddressSpaceInfo::kIndirect) {
            info.indexRegisterSpace = kIndirectRegisterSpace;
            info.indexRegister = ToStdString(space->indexFieldRegister.text());
            info.indexField = ToStdString(space->indexFieldName.text());
            info.dataRegisterSpace = kIndirectRegisterSpace;
            info.dataRegister = ToStdString(space->dataFieldRegister.text());
            info.dataField = ToStdString(space->dataFieldName.text());
        }
    }
    return !spaces.empty();
}

const cREGISTER* CTovrelWrapper::FindRegister(const std::string& space, const std::string& reg)
{
    if (cachedFound != nullptr && space == cachedSpace && reg == cachedRegister) {
        return cachedFound;
    }
    if (!database || reg == kBadString) {
        return nullptr;
    }
    const cREGISTER* found = database->registersByName.find(reg, [&space](const cREGISTER& candidate) {
        return std::any_of(candidate.getOffsets().begin(), candidate.getOffsets().end(),
                           [&space](const cOFFSET& offset) { return equalsNoCase(offset.spaceName.view(), space); });
    });
    if (found != nullptr) {
        cachedSpace = space;
        cachedRegister = reg;
        cachedFound = found;
    }
    return found;
}

bool CTovrelWrapper::GetRegisterOffset(const std::string& space, const std::string& reg, std::uint32_t* offset,
                                       std::uint32_t instance)
{
    if (const cREGISTER* found = FindRegister(space, reg)) {
        std::uint32_t count = 0;
        for (const cOFFSET& candidate : found->getOffsets()) {
            if (equalsNoCase(candidate.spaceName.view(), space) && count++ == instance) {
                *offset = candidate.offset;
                return true;
            }
        }
    }
    Warning() << "CTovrelWrapper::GetRegisterOffset() - register in reg space \"" << space
              << "\" and register name \"" << reg << "\" could not be identified" << std::endl;
    return false;
}

const cFIELD* CTovrelWrapper::FindField(const std::string& space, const std::string& reg, const std::string& field)
{
    const cREGISTER* found = FindRegister(space, reg);
    if (found == nullptr) {
        return nullptr;
    }
    for (const cFIELD& candidate : found->getFields()) {
        if (equalsNoCase(candidate.nameView(), field)) {
            return &candidate;
        }
    }
    return nullptr;
}

bool CTovrelWrapper::GetFieldBits(const std::string& space, const std::string& reg, const std::string& field,
                                  std::uint32_t* lowBit, std::uint32_t* highBit)
{
    const cFIELD* found = FindField(space, reg, field);
    if (found == nullptr) {
        return false;
    }
    *lowBit = found->low;
    *highBit = found->high;
    return true;
}

bool CTovrelWrapper::GetFieldValues(const std::string& space, const std::string& reg, const std::string& field,
                                    std::vector<FieldValueEntry>& values)
{
    values.clear();
    // The first field of the name decides: one that is not enumerated has no value names.
    const cFIELD* found = FindField(space, reg, field);
    if (found == nullptr || found->kind != cFIELD::kAlpha) {
        return false;
    }
    const cALPHA& alpha = found->getAlpha();
    for (std::uint32_t index = 0; index < alpha.tableSize(); ++index) {
        const char* name = alpha.getAlpha(index);
        if (name == nullptr) {
            break;
        }
        values.push_back({name, index});
    }
    return true;
}

std::string CTovrelWrapper::ToStdString(const char* text)
{
    return text ? std::string(text) : std::string(kBadString);
}
