// The host's start-up answers: the family and hardware revision of the instance's device, and the
// ASIC capability that chooses between the back ends of one family.
#include <algorithm>
#include <iterator>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/powerstate/common/zym_families.h"
#include "pravik/powerstate/host/device_host_callbacks.h"
#include "pravik/regdb/sm_asic_detect.h"

namespace pravik::powerstate::host {

namespace {

struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t value;
};

constexpr CodeRange kFamilies[] = {
    {6, 6, ZYM_Family_Halvo},     {7, 12, ZYM_Family_71},       {13, 17, ZYM_Family_Ilvar},
    {18, 21, ZYM_Family_Orlin},   {50, 50, ZYM_Family_Glent},   {53, 53, ZYM_Family_Glent},
    {54, 57, ZYM_Family_Quist},   {63, 63, ZYM_Family_Quist},   {60, 61, ZYM_Family_Calvik},
    {64, 66, ZYM_Family_Gorvale}, {70, 71, ZYM_Family_Gorvale}, {72, 72, ZYM_Family_Hirvale},
    {77, 77, ZYM_Family_Mx},
};

// Revisions of device ids, whatever the ASIC code.
constexpr CodeRange kRevisionsOfIds[] = {
    {0x95C0, 0x95DF, 61}, {0x9500, 0x951F, 41}, {0x9591, 0x9591, 81},
    {0x9593, 0x9593, 81}, {0x9596, 0x9599, 81},
};

constexpr std::uint32_t kNoRevision = 0;
constexpr CodeRange kRevisionsOfCodes[] = {
    {13, 13, 1},           {18, 18, 1},           {57, 57, 1},           {14, 14, 21},
    {15, 15, 41},          {16, 16, 61},          {17, 17, 10},          {19, 19, 20},
    {54, 54, 20},          {72, 72, 20},          {20, 20, 40},          {55, 55, 40},
    {63, 63, 40},          {21, 21, 60},          {56, 56, 60},          {70, 70, 60},
    {71, 71, 70},          {50, 50, kNoRevision}, {53, 53, kNoRevision}, {60, 61, kNoRevision},
    {77, 77, kNoRevision},
};

// The Dulmo (7) and Brisko (8) chips outside the id rules continue the steps of 20 of their
// generation's other chips (Fasko 41, Cendo 61, Emrik 81), so that their manager starts.
constexpr CodeRange kUlmarRevisionsOfCodes[] = {{7, 7, 1}, {8, 8, 21}};

// Chips whose revision the device reads from the chip: {ASIC revision id, revision}.
struct ChipRevisions {
    std::uint32_t asicCode;
    const char* name;
    CodeRange revisions[3];
};

constexpr ChipRevisions kChipRevisions[] = {
    {64, "Borrak", {{4, 4, 1}, {6, 6, 5}, {7, 7, 6}}},
    {65, "Ostrel", {{4, 4, 40}, {5, 5, 41}, {0, 0, 0}}},
    {66, "Lumet", {{4, 4, 20}, {5, 5, 21}, {0, 0, 0}}},
};

constexpr std::uint32_t kAmbrelCapability = 194;
constexpr std::uint32_t kAmbrelCodes[] = {54, 55, 56, 63};

template <std::size_t N>
const CodeRange* Find(const CodeRange (&ranges)[N], std::uint32_t key)
{
    const auto found = std::find_if(
        std::begin(ranges), std::end(ranges),
        [key](const CodeRange& range) { return range.first <= key && key <= range.last; });
    return found == std::end(ranges) ? nullptr : found;
}

WM_Result RevisionOfChip(CGraphicsDevice& device, const ChipRevisions& chip, ZYM_InitInfo* info)
{
    const std::uint32_t id = device.GetASICRevisionId();
    for (const CodeRange& revision : chip.revisions) {
        if (revision.first != 0 && revision.first == id) {
            info->hardwareRevision = revision.value;
            return WM_Result_OK;
        }
    }
    Debug() << "KIVO_SetupInitInfo - Error: Unknown " << chip.name << " hwRevision." << std::endl;
    return WM_Result_Failed;
}

WM_Result RevisionOf(CGraphicsDevice& device, std::uint32_t asicCode, ZYM_InitInfo* info)
{
    if (const CodeRange* byId = Find(kRevisionsOfIds, info->deviceId)) {
        info->hardwareRevision = byId->value;
        return WM_Result_OK;
    }
    const CodeRange* byCode = Find(kRevisionsOfCodes, asicCode);
    if (byCode == nullptr) {
        byCode = Find(kUlmarRevisionsOfCodes, asicCode);
    }
    if (byCode != nullptr) {
        info->hardwareRevision = byCode->value;
        return WM_Result_OK;
    }
    for (const ChipRevisions& chip : kChipRevisions) {
        if (chip.asicCode == asicCode) {
            return RevisionOfChip(device, chip, info);
        }
    }
    Debug() << "KIVO_SetupInitInfo - Error: Unknown device type = " << std::dec << asicCode
            << std::endl;
    return WM_Result_Failed;
}

}  // namespace

std::uint32_t AsicCodeOf(CGraphicsDevice& device)
{
    AsicIdRecord record;
    record.vendorId = device.GetVendorID();
    record.deviceId = device.GetDeviceID();
    DetectAsicCodeOfPciIds(&record);
    return record.asicCode;
}

WM_Result SetupInitInfo(KIVO_Context* context, ZYM_InitInfo* info)
{
    *info = ZYM_InitInfo{};
    CGraphicsDevice* device = DeviceFor(context, "KIVO_SetupInitInfo");
    if (device == nullptr) {
        return WM_Result_Failed;
    }
    const std::uint32_t asicCode = AsicCodeOf(*device);
    info->deviceId = device->GetDeviceID();
    const CodeRange* family = Find(kFamilies, asicCode);
    info->familyId = family != nullptr ? family->value : 0;
    return RevisionOf(*device, asicCode, info);
}

WM_Result UnInitialize(KIVO_Context* /*context*/)
{
    return WM_Result_OK;
}

int IsAsicCapEnabled(KIVO_Context* context, std::uint32_t capability)
{
    Debug() << "KIVO_IsAsicCapEnabled - ulCap = 0x" << std::hex << capability << std::dec
            << std::endl;
    if (capability != kAmbrelCapability) {
        Error() << "PRAVIK_ERROR : KIVO_IsAsicCapEnabled() - KIVO call not implemented !!!"
                << std::endl;
        return 0;
    }
    CGraphicsDevice* device = DeviceFor(context, "KIVO_IsAsicCapEnabled");
    if (device == nullptr) {
        return 0;
    }
    const std::uint32_t asicCode = AsicCodeOf(*device);
    return std::find(std::begin(kAmbrelCodes), std::end(kAmbrelCodes), asicCode) !=
           std::end(kAmbrelCodes);
}

}  // namespace pravik::powerstate::host
