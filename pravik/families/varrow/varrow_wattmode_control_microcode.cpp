// The RLC, MC sequencer and SMC microcode of the Varrow Wattmode control. The built-in images
// are the project's placeholders of the chip's sizes. SMC overrides, S-record or raw, are
// firmware images for SMC RAM from 0x20000 (where the built-in firmware, its header and entry
// point lie) up to the RAM's end; they become the process-wide firmware descriptor's image and
// are uploaded the next time the power-state manager starts the SMC.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"

namespace {

constexpr std::uint32_t kRLCWords = 2048;
constexpr const char* kRLCVersion = "#30";
constexpr std::uint32_t kRLCCleared[] = {0x30C3, 0x30E7, 0x30E2};

constexpr std::size_t kIoDebugPairs = 36;
constexpr std::uint32_t kFirstIoDebugIndex = 0x70;
// The last pair sets the sequencer's in-use word.
constexpr std::uint32_t kInUseIndex = 0x9F;
constexpr std::size_t kMcUcodeWords = 8067;

constexpr std::uint32_t kFirmwareStart = HirvaleSmc_FirmwareStart;
constexpr std::uint32_t kRamEnd = HirvaleSmc_RamEnd;

std::uint32_t PlaceholderWord(std::uint32_t index, std::uint32_t seed)
{
    return (index * 0x9E3779B1u) ^ seed;
}

const pravik::farvale::RLCImage& VarrowRLCImage()
{
    static const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> image(kRLCWords);
        for (std::uint32_t i = 0; i < kRLCWords; ++i) {
            image[i] = PlaceholderWord(i, 0x52C30000);
        }
        return image;
    }();
    static const pravik::farvale::RLCImage image = {words, kRLCVersion};
    return image;
}

}  // namespace

const pravik::farvale::McUcodeImage& CVarrowWattmodeControl::BuiltInMcUcode()
{
    static const std::array<McIoDebugPair, kIoDebugPairs> pairs = [] {
        std::array<McIoDebugPair, kIoDebugPairs> list{};
        for (std::uint32_t i = 0; i + 1 < kIoDebugPairs; ++i) {
            list[i] = {kFirstIoDebugIndex + i, PlaceholderWord(i, 0x10D0)};
        }
        list.back() = {kInUseIndex, 0x00300001};
        return list;
    }();
    static const std::vector<std::uint32_t> words = [] {
        std::vector<std::uint32_t> image(kMcUcodeWords);
        for (std::uint32_t i = 0; i < kMcUcodeWords; ++i) {
            image[i] = PlaceholderWord(i, 0x3C0DE000);
        }
        return image;
    }();
    static const pravik::farvale::McUcodeImage image = {{}, pairs, words};
    return image;
}

namespace {

const ZylHirvaleSmcFirmwareSection& BuiltInFirmware()
{
    static const ZylHirvaleSmcFirmwareSection section = ZylHirvale_GetSmcFirmware()->sections[0];
    return section;
}

void RepointHirvaleFirmware(const ZYM_SmcFirmwareSection* code,
                            const ZYM_SmcFirmwareSection* /*vectors*/)
{
    BuiltInFirmware();
    SmcFirmwareDescriptor.numberOfSections = 1;
    SmcFirmwareDescriptor.sections[0] = {code->startAddress, code->length, code->bytes};
}

void RestoreHirvaleFirmware()
{
    SmcFirmwareDescriptor.numberOfSections = 1;
    SmcFirmwareDescriptor.sections[0] = BuiltInFirmware();
}

}  // namespace

const CSorlenWattmodeControl::RLCRegisters& CVarrowWattmodeControl::RLCLayout() const
{
    static const RLCRegisters kVarrow = {0x30C0, 0x2008, 0x4, 0x180000, kRLCCleared,
                                         0x30E2, 0x30E3, 0,   0x306A};
    return kVarrow;
}

std::span<const std::uint32_t> CVarrowWattmodeControl::SelectRLCImage()
{
    if (!pravik::IsVarrowDevice(m_pDevice)) {
        Error() << "CVarrowWattmodeControl::LoadRLCMicroCode() - unknown ASIC." << std::endl;
        return {};
    }
    const pravik::farvale::RLCImage& image = VarrowRLCImage();
    Debug() << std::dec << "CVarrowWattmodeControl::LoadRLCMicroCode() - RLC ucode size = "
            << image.words.size() << ", VERSION = " << image.version << std::endl;
    return image.words;
}

bool CVarrowWattmodeControl::McUcodeLoadSupported()
{
    Debug() << "CVarrowWattmodeControl::McUcodeLoadSupported - mc ucode load supported."
            << std::endl;
    return true;
}

bool CVarrowWattmodeControl::LoadWMLibMcUcode()
{
    Debug() << "CVarrowWattmodeControl::LoadWMLibMcUcode enter." << std::endl;
    if (!pravik::IsVarrowDevice(m_pDevice)) {
        Debug() << "CVarrowWattmodeControl::LoadWMLibMcUcode - unknown asic type." << std::endl;
        return false;
    }
    return LoadBuiltInMcUcode(BuiltInMcUcode(), "GV");
}

const SmcSRecordLayout& CVarrowWattmodeControl::SmcRecordLayout()
{
    static const SmcSRecordLayout kLayout = {kRamEnd, kRamEnd, 254,
                                             "CVarrowWattmodeControl::OverrideSMCUcode() - ",
                                             "CTamselWattmodeControl::ParseS19LineToBuffer() - "};
    return kLayout;
}

const CTamselWattmodeControl::SmcFirmwareTarget& CVarrowWattmodeControl::SmcFirmware() const
{
    static const SmcFirmwareTarget kTarget = {
        SmcRecordLayout(), RepointHirvaleFirmware, RestoreHirvaleFirmware,
        [] { return SmcFirmwareDescriptor.sections[0].bytes; }};
    return kTarget;
}

bool CVarrowWattmodeControl::SmcImageAccepted(const SmcSRecordImage& image,
                                              std::string* reason) const
{
    return SmcImageFits(image, reason);
}

bool CVarrowWattmodeControl::SmcImageFits(const SmcSRecordImage& image, std::string* reason)
{
    if (image.firmware.Empty() || image.firmware.start < kFirmwareStart) {
        *reason = "the records must lie between SMC addresses 0x20000 and 0x40000";
        return false;
    }
    return WholeDwordImage(image, reason);
}
