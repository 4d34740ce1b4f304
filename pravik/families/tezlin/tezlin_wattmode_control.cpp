/*
 * Describes the chip's DPM domains and RLC registers in constant tables and leaves most of the
 * work to shared code. The constructor hands kLayout to the base control, and LoadRLCMicroCode
 * hands kRLC and an image source to the shared loader. AdjustTarget and FinishAtBootMode fill in
 * two steps of the inherited mode handling.
 */
#include "pravik/families/tezlin/tezlin_wattmode_control.h"

#include <ostream>
#include <span>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/engines/rlc_microcode_loader.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/powerstate/common/zym_frontend.h"

namespace {

constexpr std::uint32_t kCounts = 0x3F04C;
constexpr std::uint32_t kMoreCounts = 0x3F050;
constexpr std::uint32_t kEngineMask = 0x3F924;
constexpr std::uint32_t kMultimediaMasks = 0x3F928;
constexpr std::uint32_t kEngineLevel = 0xC0200014;
constexpr std::uint32_t kMultimediaLevels = 0xE0003028;
// A field is register, lowest bit and width. If 0x3F04C reads 0x08000302, this one gives 8 SCLK
// levels, while the QVX field at bit 8 gives 3 and the QVN field at bit 0 gives 2. kLayout uses
// the same count for the voltage levels, as these are the SCLK levels' words.
constexpr SmcDpmField kEngineCount = {kCounts, 24, 8};

// The position in the array is the domain number, so the empty entries 1 to 3 must stay to keep
// QVX at 4. Domain 2, the voltage levels, is described in kLayout instead. Only SCLK names a
// forced bit, 18; the others have nullopt there.
constexpr SmcDpmDomain kDomains[] = {
    {{"    SCLK DPM : ", 0, 18},
     {kEngineCount, {kEngineMask, 24, 8}, {kEngineLevel, 16, 5}},
     {0x14E, 0x14F, 0x145, 0x104, 0x41},
     {0, 0x3F058, 28, SmcDpmLevelText::kClock, 4}},
    {},
    {},
    {},
    {{"    QVX DPM : ", 3, std::nullopt},
     {{kCounts, 8, 8}, {kMultimediaMasks, 24, 8}, {kMultimediaLevels, 9, 3}},
     {0x154, 0x155, 0x12D},
     {0, 0x3F148, 16, SmcDpmLevelText::kTwoClocks}},
    {{"    QVN DPM : ", 4, std::nullopt},
     {{kCounts, 0, 8}, {kMultimediaMasks, 0, 8}, {kMultimediaLevels, 15, 3}},
     {0x15A, 0x15B, 0x12E},
     {0, 0x3F1C8, 12}},
    {{"    ACP DPM : ", 5, std::nullopt},
     {{kMoreCounts, 24, 8}, {kMultimediaMasks, 8, 8}, {kMultimediaLevels, 21, 3}},
     {0x158, 0x159, 0x12F},
     {0, 0x3F228, 12}},
    {{"    SAMU DPM : ", 6, std::nullopt},
     {{kMoreCounts, 16, 8}, {kMultimediaMasks, 16, 8}, {kMultimediaLevels, 27, 3}},
     {0x156, 0x157, 0x130},
     {0, 0x3F288, 12}}};
// Indexes into kDomains, leaving out its empty entries; a domain added there needs its number here
// too.
constexpr std::uint32_t kReportOrder[] = {0, 4, 5, 6, 7};

// The voltage levels are the SCLK levels' voltage words (whole words); the VID sits in bits
// 8:1. The clock counts are in 10 kHz, scaled by the single-precision 0.01.
constexpr SmcDpmLayout kLayout = {"CTezlinWattmodeControl",
                                  0x3F818,
                                  kDomains,
                                  kReportOrder,
                                  {kEngineCount, 0xFFFFFFFF, {0xC0200094, 1, 8}, 0x3F054, 28, 0},
                                  static_cast<double>(0.01f)};

constexpr std::uint32_t kRLCCleared[] = {0x30C3, 0x30E7, 0x30E2};
constexpr std::uint32_t kRLCResetWait = 50;  // us
constexpr pravik::rlc::Registers kRLC = {0x30C0,      0x2008,       0x4,    (1u << 19) | (1u << 20),
                                         kRLCCleared, 0x30E2,       0x30E3, 0,
                                         0x306A,      kRLCResetWait};
// Used only in the log line; the load does not depend on it.
constexpr const char* kRLCVersion = "#32";
// The chip's firmware is not the library's to carry: the image is the project's own
// placeholder of the chip's size, a tag with a moving 24-bit field in every word.
constexpr pravik::rlc::BuiltInImage kRLCImage = {CTezlinWattmodeControl::kRLCImageWords,
                                                 CTezlinWattmodeControl::kRLCImageWords, 0x32000000,
                                                 0x2545F491};

}  // namespace

CTezlinWattmodeControl::CTezlinWattmodeControl(CGraphicsDevice* device)
    : CSmcDpmWattmodeControl(device, kLayout)
{
    Debug() << "CTezlinWattmodeControl::CTezlinWattmodeControl()" << std::endl;
}

bool CTezlinWattmodeControl::LoadRLCMicroCode(bool force)
{
    // The loader gets a callable instead of the words, so the device check and the building of the
    // image run only when it asks for them.
    const auto image = [this]() -> std::span<const std::uint32_t> {
        // An empty span is how the callable says that there is no image for this device.
        if (!pravik::IsTezlinDevice(m_pDevice)) {
            Error() << "CTezlinWattmodeControl::LoadRLCMicroCode() - unknown ASIC." << std::endl;
            return {};
        }
        // Static because the returned span only points at the words: a local vector would be gone
        // before the loader read them. The image is built at the first call and shared by all
        // later loads, 2560 words or 10240 bytes.
        static const std::vector<std::uint32_t> words = pravik::rlc::BuildImage(kRLCImage);
        Debug() << std::dec
                << "CTezlinWattmodeControl::LoadRLCMicroCode() - RLC ucode size = " << words.size()
                << ", VERSION = " << kRLCVersion << std::endl;
        return words;
    };
    return pravik::rlc::Load(*m_pDevice, kRLC, image, force);
}

void CTezlinWattmodeControl::AdjustTarget(ZYM_HwMgr* manager,
                                          pravik::power_manager::PowerStateRecords& records,
                                          std::uint32_t target)
{
    // Built from the same manager, so target names the same entry in both sets. This second set is
    // destroyed on return.
    pravik::power_manager::PowerStateRecords adjusted(manager);
    ZYM_ApplyStateAdjustRules(manager, adjusted.At(target), records.At(target));
}

bool CTezlinWattmodeControl::FinishAtBootMode()
{
    Debug() << "CTezlinWattmodeControl::SetWMMode() : target WM mode is BOOT, deinitializing "
               "hardware manager."
            << std::endl;
    // The Debug line above comes before the attempt, so it does not show that the manager was
    // stopped; a failure adds the Error line and returns false.
    if (DeinitializeHardwareManager()) {
        return true;
    }
    Error() << "CTezlinWattmodeControl::SetWMMode() : target WM mode is BOOT but failed to "
               "deinitialize hardware manager."
            << std::endl;
    return false;
}
