// The RLC, MC sequencer and SMC microcode of the Farvale Wattmode control.
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/farvale/fv_microcode_images.h"
#include "pravik/families/farvale/fv_wattmode_control.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/powerstate/common/smc_firmware.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kRevision58 = 0x58;
constexpr std::uint32_t kSequencerSettle = 10000;  // us

using pravik::farvale::McUcodeChip;

// The chip's image, first match first; none for a chip outside the family.
std::optional<McUcodeChip> McUcodeChipOf(CGraphicsDevice* device)
{
    if ((device->MMRegRead32(kMcSeqMisc0) >> 24) == kRevision58) {
        return McUcodeChip::kRevision58;
    }
    if (pravik::IsQuistDevice(device)) {
        return McUcodeChip::kQuist;
    }
    if (pravik::IsFelvoDevice(device) || pravik::IsSaquelDevice(device)) {
        return McUcodeChip::kFelvo;
    }
    if (pravik::IsNambreDevice(device)) {
        return McUcodeChip::kNambre;
    }
    if (pravik::IsMorvaneDevice(device)) {
        return McUcodeChip::kMorvane;
    }
    return std::nullopt;
}

}  // namespace

std::span<const std::uint32_t> CFVWattmodeControl::SelectRLCImage()
{
    const pravik::farvale::RLCImage& ambrel = pravik::farvale::AmbrelRLCImage();
    const pravik::farvale::RLCImage& morvane = pravik::farvale::MorvaneRLCImage();
    const pravik::farvale::RLCImage& image = pravik::IsMorvaneDevice(m_pDevice) ? morvane : ambrel;
    Debug() << std::dec
            << "CFVWattmodeControl::LoadRLCMicroCode() - RLC ucode size = " << image.words.size()
            << ", VERSION = " << image.version << std::endl;
    Debug() << "CFVWattmodeControl::LoadRLCMicroCode() - Ambrel RLC ucode = "
            << static_cast<const void*>(ambrel.words.data())
            << ", MORVANE RLC UCODE = " << static_cast<const void*>(morvane.words.data())
            << std::endl;
    return image.words;
}

// The image replaces the one held (the built-in one of an earlier call or an override's).
bool CFVWattmodeControl::LoadWMLibMcUcode()
{
    Debug() << "CFVWattmodeControl::LoadWMLibMcUcode enter." << std::endl;
    const std::optional<McUcodeChip> chip = McUcodeChipOf(m_pDevice);
    if (!chip) {
        Debug() << "CFVWattmodeControl::LoadWMLibMcUcode - unknown asic type." << std::endl;
        return false;
    }
    return LoadBuiltInMcUcode(pravik::farvale::McUcodeImageOf(*chip), "Ambrel");
}

bool CFVWattmodeControl::LoadBuiltInMcUcode(const pravik::farvale::McUcodeImage& image,
                                            const char* name)
{
    const std::string prefix = std::string(Owner()) + "::LoadWMLibMcUcode";
    Debug() << prefix << " - " << name << " mcucode selected." << std::endl;
    McUcodeSet& set = McUcode();
    set.threshold = 0;
    set.configEntries.assign(image.configEntries.begin(), image.configEntries.end());
    Debug() << std::dec << prefix << " - CFG array entries = " << set.configEntries.size()
            << std::endl;
    set.ioDebugPairs.assign(image.ioDebugPairs.begin(), image.ioDebugPairs.end());
    Debug() << prefix << " - IO debug pairs = " << set.ioDebugPairs.size() << std::endl;
    set.words.assign(image.words.begin(), image.words.end());
    Debug() << prefix << " - MC ucode entries = " << set.words.size() << std::endl;
    Debug() << prefix << " exit." << std::endl;
    return LoadMcUcode();
}

// The override goes to the manager's three Ambrel images and its Farvale image.
const CTamselWattmodeControl::SmcFirmwareTarget& CFVWattmodeControl::SmcFirmware() const
{
    static const SmcFirmwareTarget kTarget = {
        {0x10000, 0xFFC0, 254, "CFVWattmodeControl::OverrideSMCUcode() - ",
         "CTamselWattmodeControl::ParseS19LineToBuffer() - "},
        ZYM_OverrideAmbrelAndFarvaleFirmware,
        ZYM_RestoreAmbrelAndFarvaleFirmware,
        [] { return ZYM_GetSmcFirmware(ZYM_AmbrelImage20)->sections[0].bytes; }};
    return kTarget;
}

bool CFVWattmodeControl::FinishMcUcodeLoad()
{
    m_pDevice->MicroSecondDelay(kSequencerSettle);
    return true;
}
