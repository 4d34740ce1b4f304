#include "pravik/families/tamsel/tamsel_wattmode_control.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"
#include "pravik/base/registry_store.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/shared/device/control_files.h"
#include "pravik/families/shared/engines/rlc_microcode_loader.h"
#include "pravik/families/shared/mc/registers_sorlen.h"
#include "pravik/families/shared/power/power_state_change.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/powerstate/ambrel/ambrel_hwmgr.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "pravik/powerstate/wattmode.h"

using namespace pravik::mc::sorlen_regs;

namespace {

constexpr std::uint32_t kModeArgumentBits = 0xFFFF;
constexpr const char* kOwner = "CTamselWattmodeControl";
constexpr std::uint32_t kLeaveBootModeMessage = 0x13;

// SMIO index registers.
constexpr std::uint32_t kGeneralPowerManagement = 399;
constexpr unsigned kSmioIndexShift = 6;
constexpr std::uint32_t kSmioIndexBits = 0x3u << kSmioIndexShift;
constexpr std::uint32_t kSmioPattern = 414;
constexpr std::uint32_t kSmioMasks = 418;
constexpr std::uint32_t kSmioMaskBits = 0x7;

// Memory controller registers.
constexpr unsigned kMemoryTypeShift = 28;
constexpr std::uint32_t kGDDR5 = 5;
constexpr std::uint32_t kUcodeInUseWord = 0x9F;
constexpr std::uint32_t kSequencerData = 2611;
constexpr std::uint32_t kSequencerStart[] = {8, 0x10};
constexpr std::uint32_t kSequencerRun[] = {8, 4, 1};
constexpr std::uint32_t kSequencerStatus = 2676;
constexpr std::uint32_t kLoadComplete = 1u << 8;
constexpr std::uint32_t kConfigBitsDone = 1u << 10;
constexpr std::uint32_t kLoadPolls = 10000;

// SMC RAM of 64 KB, the firmware below the interrupt vectors at 0xFFC0.
constexpr SmcSRecordLayout kSmcSRecordLayout = {
    0x10000, 0xFFC0, 254, "CTamselWattmodeControl::OverrideSMCUcode() - ",
    "CTamselWattmodeControl::ParseS19LineToBuffer() - "};

void RestoreOrlinFirmware()
{
    ZYM_RestoreOrlinFirmware();
}

constexpr std::size_t kDumpBytesPerLine = 16;
constexpr const char* kDisableMcDownload = "WM_DisableMCDownLoadFeature";

// The firmware part of the image in lines of 16 bytes; a last shorter line is left out.
void DumpFirmware(const std::vector<std::uint8_t>& bytes, const SmcSRecordImage::Span& firmware)
{
    auto debug = Debug();
    if (!debug) {
        return;
    }
    for (std::uint32_t line = 0; line < firmware.Length() / kDumpBytesPerLine; ++line) {
        char text[16];
        std::snprintf(text, sizeof text, "%08x", line * 16);
        std::string dump = std::string("addr: ") + text + " : ";
        for (std::size_t i = 0; i < kDumpBytesPerLine; ++i) {
            std::snprintf(text, sizeof text, "%02x ", bytes[firmware.start + line * 16 + i]);
            dump += text;
        }
        debug << dump << std::endl;
    }
}

ZYM_SmcFirmwareSection SectionOf(const std::vector<std::uint8_t>& bytes,
                                 const SmcSRecordImage::Span& span)
{
    return {span.start, span.Length(), bytes.data() + span.start};
}

}  // namespace

CTamselWattmodeControl::CTamselWattmodeControl(CGraphicsDevice* device)
    : CSorlenWattmodeControl(device)
{
    Debug() << "CTamselWattmodeControl::CTamselWattmodeControl()" << std::endl;
}

CTamselWattmodeControl::~CTamselWattmodeControl()
{
    if (m_smcImage == nullptr) {
        return;
    }
    const std::uint8_t* inUse = m_smcTarget->codeInUse();
    if (inUse >= m_smcImage->data() && inUse < m_smcImage->data() + m_smcImage->size()) {
        m_smcTarget->restore();
    }
}

const CTamselWattmodeControl::SmcFirmwareTarget& CTamselWattmodeControl::SmcFirmware() const
{
    static const SmcFirmwareTarget kOrlin = {
        kSmcSRecordLayout, ZYM_OverrideOrlinFirmware, RestoreOrlinFirmware,
        [] { return ZYM_GetSmcFirmware(ZYM_OrlinImage60)->sections[0].bytes; }};
    return kOrlin;
}

bool CTamselWattmodeControl::DriverChangesMode(std::uint32_t mode, bool* result)
{
    CEnvironment* environment = pravik::toolroot::Environment();
    if (!environment->isDriverWattmodeControlSupported(m_pDevice)) {
        return false;
    }
    *result = environment->SetWMMode(m_pDevice, mode) && environment->RestartWattmode(m_pDevice);
    return true;
}

bool CTamselWattmodeControl::SetWMMode(std::uint32_t mode)
{
    if (bool changed = false; DriverChangesMode(mode, &changed)) {
        return changed;
    }
    if (!InitializeHardwareManager()) {
        return false;
    }
    CWattmodeTable* table = m_pDevice->GetWattmodeTable();
    if (table == nullptr) {
        Error() << Owner()
                << "::SetWMMode - cannot obtain valid CWattmodeTable "
                   "instance. "
                << std::endl;
        return false;
    }
    ZYM_HwMgr* manager = GetManagerInstance() != nullptr ? GetManagerInstance()->hwMgr : nullptr;
    if (manager == nullptr) {
        Error() << Owner() << "::SetWMMode - wminstance->hwMgr is NULL." << std::endl;
        return false;
    }
    Debug() << std::dec;
    pravik::power_manager::PowerStateRecords records(manager);
    const std::uint32_t count = records.Count();
    const std::uint32_t target = mode & kModeArgumentBits;
    if (target >= count) {
        if (CStaticMemoryPoolManager* pool = CStaticMemoryPoolManager::Instance(
                m_pDevice->GetBusNumber(), m_pDevice->GetDevFn())) {
            pool->BlockSave();
        }
        return false;
    }
    Debug() << std::dec << Owner() << "::SetWMMode() WM mode = " << target << " is valid !!"
            << std::endl;
    std::uint32_t current = 0;
    if (!GetWMMode(&current) || current >= count) {
        // A stale or foreign mode names no record to change from.
        Error() << std::dec << Owner() << "::SetWMMode - current WM mode = " << current
                << " is not one of the " << count << " WM entries." << std::endl;
        return false;
    }
    return ChangeState(*table, records, current, target);
}

bool CTamselWattmodeControl::ChangeState(CWattmodeTable& table,
                                         pravik::power_manager::PowerStateRecords& records,
                                         std::uint32_t current, std::uint32_t target)
{
    const std::uint32_t bootMode = table.GetBootWMMode();
    if (current == bootMode) {
        Debug() << "DPM OFF in mmGENERAL_PWRMGT" << 1 << std::endl;
    }
    const WM_Result ready = LeaveCurrentState(records, current, bootMode);
    bool result = false;
    if (ready != WM_Result_OK) {
        Debug() << "PRAVIK_ERROR : CTamselWattmodeControl::SetWMMode - not ready to set new WM "
                   "mode!!"
                << std::endl;
    } else {
        result = SwitchManagerState(records, current, target);
        ReportBus(records, target);
    }
    if (target != bootMode) {
        if (CSMCControl* smc = m_pDevice->GetSMCControl()) {
            smc->send_cmd(kLeaveBootModeMessage);
        }
    } else {
        RestoreSmioIndex();
    }
    const ZYM_PowerState& next = *records.At(target);
    if (pravik::power_manager::IsVideoDecoderState(next) &&
        !pravik::power_manager::SetDecoderClocks(*m_pDevice, next, kOwner,
                                                 "Failed to set VUV clocks!!")) {
        result = false;
    }
    return result;
}

WM_Result CTamselWattmodeControl::LeaveCurrentState(
    pravik::power_manager::PowerStateRecords& records, std::uint32_t current, std::uint32_t boot)
{
    WM_Result ready = WM_Result_OK;
    if (current == boot) {
        ready = ZYM_EnableDynamicStateManagement(GetManagerInstance()->hwMgr, records.At(current));
        Debug() << std::dec << "ZYM_EnableDynamicStateManagement : result = " << ready << std::endl;
    }
    Debug() << std::dec << "CURRENT WM MODE = " << current << std::endl;
    if (pravik::power_manager::IsVideoDecoderState(*records.At(current))) {
        SleepDecoderPll();
    }
    return ready;
}

void CTamselWattmodeControl::SleepDecoderPll()
{
    Debug() << Owner()
            << "::SetWMMode - QVX state detected as current state.. putting UPLL into sleep"
            << std::endl;
    CQVXPLLControl* upll = m_pDevice->GetQVXPLLControl();
    if (upll == nullptr) {
        Error() << Owner() << "::SetWMMode - Failed to find method to turn UPLL off!!" << std::endl;
    } else if (!upll->TurnOffUPLL()) {
        Error() << Owner() << "::SetWMMode - Failed to turn off UPLL!!" << std::endl;
    }
}

// The mode is stored only when the manager changed the state, and left dynamic state
// management for a boot entry.
bool CTamselWattmodeControl::SwitchManagerState(pravik::power_manager::PowerStateRecords& records,
                                                std::uint32_t current, std::uint32_t target)
{
    ZYM_HwMgr* manager = GetManagerInstance()->hwMgr;
    Debug() << std::dec << "ZYM_SetPowerState : from = " << current << ", to = " << target
            << std::endl;
    const WM_Result set = ZYM_SetPowerState(manager, records.At(current), records.At(target));
    Debug() << std::dec << "ZYM_SetPowerState : result = " << set << std::endl;
    bool changed = set == WM_Result_OK;
    if (records.At(target)->classification == pravik::power_manager::kDisablesDPMClassification &&
        !pravik::power_manager::DisableDynamicStates(manager, records.At(0))) {
        changed = false;
    }
    if (!changed) {
        Debug() << "PRAVIK_ERROR : CTamselWattmodeControl::SetWMMode - error during setting new "
                   "WM mode!!"
                << std::endl;
        return false;
    }
    return pravik::power_manager::StoreScratchMode(*m_pDevice, target, "");
}

// Only reported, never set.
void CTamselWattmodeControl::ReportBus(pravik::power_manager::PowerStateRecords& records,
                                       std::uint32_t target)
{
    const std::optional<std::uint32_t> maxWidth =
        pravik::power_manager::MaxLinkWidthAbove(*m_pDevice, Owner());
    if (!maxWidth) {
        return;
    }
    ZYM_HwMgr* manager = GetManagerInstance()->hwMgr;
    ZYM_BusParameters bus{};
    const WM_Result busResult = ZYM_GetBusParameters(manager, &bus);
    Debug() << "ZYM_GetBusParameters() result = " << busResult << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus lanes = " << bus.currentWidth << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus speed = " << bus.linkSpeed << std::endl;
    Debug() << "ZYM_GetBusParameters() maximum bus lanes = " << bus.maximumWidth << std::endl;
    Debug() << "ZYM_GetPCIeLaneWidth() current lanes = " << ZYM_GetPCIeLaneWidth(manager)
            << std::endl;
    Debug() << "ZYM_GetPCIeLaneWidth() target lanes = "
            << std::min(records.At(target)->pcieLanes, *maxWidth) << std::endl;
}

void CTamselWattmodeControl::RestoreSmioIndex()
{
    const std::uint32_t general = m_pDevice->MMRegRead32(kGeneralPowerManagement);
    const std::uint32_t index = (general & kSmioIndexBits) >> kSmioIndexShift;
    if (index == 0) {
        return;
    }
    const std::uint32_t masks = m_pDevice->MMRegRead32(kSmioMasks);
    m_pDevice->MMRegWrite32(kSmioPattern, m_pDevice->MMRegRead32(kSmioPattern + index));
    m_pDevice->MMRegWrite32(kSmioMasks,
                            (masks & ~kSmioMaskBits) | ((masks >> (3 * index)) & kSmioMaskBits));
    m_pDevice->MMRegWrite32(kGeneralPowerManagement, general & ~kSmioIndexBits);
}

bool CTamselWattmodeControl::LoadRLCMicroCode(bool force)
{
    return pravik::rlc::Load(
        *m_pDevice, RLCLayout(), [this] { return SelectRLCImage(); }, force);
}

std::span<const std::uint32_t> CTamselWattmodeControl::SelectRLCImage()
{
    static const std::vector<std::uint32_t> image = GeneratedRLCImage(kRLCImageWords);
    return image;
}

bool CTamselWattmodeControl::OverrideSMCUcode(const char* file)
{
    const SmcFirmwareTarget& target = SmcFirmware();
    const std::string operation = std::string(Owner()) + "::OverrideSMCUcode";
    std::string text;
    if (!control_files::ReadInput(operation.c_str(), file, &text)) {
        Error() << operation << " - File Open Error \"" << file << "\"" << std::endl;
        return false;
    }
    SmcSRecordImage image;
    std::string reason;
    if (!ReadSmcSRecordImage(text, target.layout, &image, &reason) ||
        !SmcImageAccepted(image, &reason)) {
        Error() << operation << " - .S19 file refused, nothing changed, " << reason << std::endl;
        return false;
    }
    Debug() << operation << "() - total_bytes = " << std::dec << image.firmware.Length()
            << std::endl;
    Debug() << operation << "() - file = \"" << file << "\", hash = 0x" << SmcImageHash(text)
            << std::endl;
    InstallSmcImage(std::move(image.bytes), image.firmware, image.vectors);
    return true;
}

void CTamselWattmodeControl::InstallSmcImage(std::vector<std::uint8_t> bytes,
                                             const SmcSRecordImage::Span& code,
                                             const SmcSRecordImage::Span& vectors,
                                             std::optional<std::uint32_t> codeAddress)
{
    const SmcFirmwareTarget& target = SmcFirmware();
    auto image = std::make_unique<std::vector<std::uint8_t>>(std::move(bytes));
    ZYM_SmcFirmwareSection codeSection = SectionOf(*image, code);
    codeSection.startAddress = codeAddress.value_or(codeSection.startAddress);
    const ZYM_SmcFirmwareSection vectorSection = SectionOf(*image, vectors);
    target.repoint(&codeSection, vectors.Empty() ? nullptr : &vectorSection);
    m_smcImage = std::move(image);
    m_smcTarget = &target;
    DumpFirmware(*m_smcImage, code);
}

bool CTamselWattmodeControl::ParseS19LineToBuffer(std::string_view text,
                                                  std::span<std::uint8_t, kRecordBytes> buffer,
                                                  std::uint32_t* count)
{
    return ParseSRecordLine(text, buffer, count, kSmcSRecordLayout.recordPrefix);
}

bool CTamselWattmodeControl::McUcodeLoadSupported()
{
    if ((m_pDevice->MMRegRead32(kMcSeqMisc0) >> kMemoryTypeShift) == kGDDR5) {
        return true;
    }
    Error() << "CFVWattmodeControl::McUcodeLoadSupported - Not GDDR5 (not supported)." << std::endl;
    return false;
}

bool CTamselWattmodeControl::MCUcodeInUse()
{
    if ((m_pDevice->MMRegRead32(kMcSeqMisc0) >> kMemoryTypeShift) != kGDDR5) {
        Debug() << Owner()
                << "::MCUcodeInUse - not GDDR5 board, assuming mc ucode is "
                   "in use."
                << std::endl;
        return true;
    }
    return UcodeInUseWordSet();
}

bool CTamselWattmodeControl::UcodeInUseWordSet()
{
    m_pDevice->MMRegWrite32(kMcSeqIoDebugIndex, kUcodeInUseWord);
    const bool inUse = m_pDevice->MMRegRead32(kMcSeqIoDebugData) != 0;
    Debug() << Owner() << "::MCUcodeInUse returned " << (inUse ? "true" : "false") << std::endl;
    return inUse;
}

namespace {

bool IsAmbrelDevice(CGraphicsDevice* device)
{
    return pravik::IsQuistDevice(device) || pravik::IsFelvoDevice(device) ||
           pravik::IsNambreDevice(device) || pravik::IsSaquelDevice(device);
}

// The power-state manager's descriptor of the chip, as its Ambrel back end chooses it: the
// second GDDR5 variant (bits 31:24 of the memory type 0x58), else by the chip's revision range.
const ZYM_MCFirmware& AmbrelMcUcodeOf(CGraphicsDevice* device)
{
    constexpr std::uint32_t kSecondGddr5 = 0x58;
    if ((device->MMRegRead32(kMcSeqMisc0) >> 24) == kSecondGddr5) {
        return *ZylAmbrel_GetMCFirmware(ZylAmbrel_MCFirmwareSecondGDDR5);
    }
    if (pravik::IsQuistDevice(device)) {
        return *ZylAmbrel_GetMCFirmware(ZylAmbrel_MCFirmware20);
    }
    return *ZylAmbrel_GetMCFirmware(pravik::IsNambreDevice(device) ? ZylAmbrel_MCFirmware60
                                                                   : ZylAmbrel_MCFirmware40);
}

McUcodeSet BuiltInSet(const ZYM_MCFirmware& firmware)
{
    McUcodeSet set;
    set.threshold = firmware.clockThreshold;
    for (std::uint32_t i = 0; i < firmware.ioCount; ++i) {
        const ZYM_MCIoEntry& entry = firmware.ioTable[i];
        set.configEntries.push_back(
            {entry.index, entry.keepMask, entry.belowThreshold, entry.atOrAboveThreshold});
    }
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode - CFG array entries = " << std::dec
            << set.configEntries.size() << std::endl;
    for (std::uint32_t i = 0; i < firmware.pairCount; ++i) {
        set.ioDebugPairs.push_back({firmware.pairs[i].index, firmware.pairs[i].value});
    }
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode - IO debug pairs = "
            << set.ioDebugPairs.size() << std::endl;
    set.words.assign(firmware.microcode, firmware.microcode + firmware.microcodeCount);
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode - MC ucode entries = " << set.words.size()
            << std::endl;
    return set;
}

}  // namespace

// The Ambrel chips take the power-state manager's built-in set in place of the one held; the
// others have none and load what an override left.
bool CTamselWattmodeControl::LoadWMLibMcUcode()
{
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode enter." << std::endl;
    if (IsAmbrelDevice(m_pDevice)) {
        Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode - Ambrel mcucode selected."
                << std::endl;
        m_mcUcode = BuiltInSet(AmbrelMcUcodeOf(m_pDevice));
    }
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode exit." << std::endl;
    return LoadMcUcode();
}

bool CTamselWattmodeControl::OverrideMCUcode(const char* file)
{
    if (!McUcodeLoadSupported()) {
        return false;
    }
    std::string text;
    if (!control_files::ReadInput("CTamselWattmodeControl::ReadMcUcodeFile", file, &text)) {
        Debug() << "CTamselWattmodeControl::ReadMcUcodeFile - File Open Error \"" << file << "\""
                << std::endl;
        return false;
    }
    Error() << "CTamselWattmodeControl::ReadMcUcodeFile - MC ucode file length: " << std::dec
            << text.size() << std::endl;
    if (text.empty()) {
        return false;
    }
    McUcodeSet set;
    const McUcodeTextResult read =
        ParseMcUcodeText(text, "CTamselWattmodeControl::OverrideMCUcode - ", &set);
    for (const std::string& line : read.errors) {
        Error() << line << std::endl;
    }
    if (!read.ok) {
        return false;
    }
    m_mcUcode = std::move(set);
    if (!LoadMcUcode()) {
        return false;
    }
    // The store overrides only a key it holds: the read puts it there (0 unless given).
    CRegistryStore* store = GetRegistryStore(0);
    std::uint32_t download = 0;
    store->ReadValue(kDisableMcDownload, &download, 0);
    store->SetOverride(kDisableMcDownload, 1);
    Debug() << "CTamselWattmodeControl::OverrideMCUcode - success." << std::endl;
    return true;
}

bool CTamselWattmodeControl::LoadMcUcode()
{
    Debug() << Owner() << "::LoadMcUcode enter." << std::endl;
    if (m_mcUcode.ioDebugPairs.empty() || m_mcUcode.words.empty()) {
        Debug() << Owner()
                << "::LoadMcUcode - m_nIoDebugPairs or m_nMcUcodeEntries is "
                   "not initialized."
                << std::endl;
        return false;
    }
    if (!m_mcUcode.configEntries.empty() &&
        (m_pDevice->MMRegRead32(kSequencerStatus) & kConfigBitsDone) == 0) {
        ProgramMcCfgBits();
    }
    for (const McIoDebugPair& pair : m_mcUcode.ioDebugPairs) {
        m_pDevice->MMRegWrite32(kMcSeqIoDebugIndex, pair.index);
        m_pDevice->MMRegWrite32(kMcSeqIoDebugData, pair.value);
    }
    for (const std::uint32_t value : kSequencerStart) {
        m_pDevice->MMRegWrite32(kMcSeqSupCntl, value);
    }
    for (const std::uint32_t word : m_mcUcode.words) {
        m_pDevice->MMRegWrite32(kSequencerData, word);
    }
    for (const std::uint32_t value : kSequencerRun) {
        m_pDevice->MMRegWrite32(kMcSeqSupCntl, value);
    }
    if (!FinishMcUcodeLoad()) {
        return false;
    }
    Debug() << Owner() << "::LoadMcUcode exit." << std::endl;
    return true;
}

bool CTamselWattmodeControl::FinishMcUcodeLoad()
{
    if (m_pDevice->WaitForRegister(kSequencerStatus, kLoadComplete, kLoadComplete, kLoadPolls,
                                   CGraphicsDevice::kWaitEqual)) {
        return true;
    }
    Error() << "CTamselWattmodeControl::LoadMcUcode - the MC ucode load did not complete."
            << std::endl;
    return false;
}

void CTamselWattmodeControl::ProgramMcCfgBits()
{
    Debug() << Owner() << "::ProgramMcCfgBits enter." << std::endl;
    if (m_mcUcode.threshold == 0) {
        Debug() << Owner() << "::ProgramMcCfgBits - m_nThreshold is not initialized." << std::endl;
        return;
    }
    for (const McConfigEntry& entry : m_mcUcode.configEntries) {
        m_pDevice->MMRegWrite32(kMcSeqIoDebugIndex, entry.index);
        const std::uint32_t kept = m_pDevice->MMRegRead32(kMcSeqIoDebugData) & entry.keepMask;
        CWattmodeTable* table = m_pDevice->GetWattmodeTable();
        if (table == nullptr) {
            Error() << Owner() << "::ProgramMcCfgBits - " << NoTableForConfigBits() << std::endl;
            continue;
        }
        const std::uint32_t bits = table->GetMaxMemoryClock(true) < m_mcUcode.threshold
                                       ? entry.belowThreshold
                                       : entry.atOrAboveThreshold;
        m_pDevice->MMRegWrite32(kMcSeqIoDebugData, kept | (bits & ~entry.keepMask));
    }
    Debug() << Owner() << "::ProgramMcCfgBits exit." << std::endl;
}
