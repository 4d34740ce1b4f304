#include "pravik/families/tamsel/tamsel_wattmode_control.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/families/tamsel/smc_srecord_image.h"
#include "pravik/families/tamsel/tamsel_control_files.h"
#include "pravik/frame/base/registry_store.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/powerstate/jostra_firmware.h"

namespace {

// Memory controller registers.
constexpr std::uint32_t kMemoryType = 2688;
constexpr unsigned kMemoryTypeShift = 28;
constexpr std::uint32_t kGDDR5 = 5;
constexpr std::uint32_t kIoDebugIndex = 2705;
constexpr std::uint32_t kIoDebugData = 2706;
constexpr std::uint32_t kUcodeInUseWord = 0x9F;
constexpr std::uint32_t kSequencerControl = 2610;
constexpr std::uint32_t kSequencerData = 2611;
constexpr std::uint32_t kSequencerStart[] = {8, 0x10};
constexpr std::uint32_t kSequencerRun[] = {8, 4, 1};
constexpr std::uint32_t kSequencerStatus = 2676;
constexpr std::uint32_t kLoadComplete = 1u << 8;
constexpr std::uint32_t kConfigBitsDone = 1u << 10;
constexpr std::uint32_t kLoadPolls = 10000;

constexpr std::size_t kDumpBytesPerLine = 16;
constexpr const char* kDisableMcDownload = "WM_DisableMCDownLoadFeature";

std::ostream& Debug()
{
    return CToolLog::Instance()->Debug;
}

std::ostream& Error()
{
    return CToolLog::Instance()->Error;
}

// The firmware part of the image in lines of 16 bytes; a last shorter line is left out.
void DumpFirmware(const std::vector<std::uint8_t>& bytes, const SmcSRecordImage::Span& firmware)
{
    std::ostream& debug = Debug();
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

ZylJostraFirmwareSection SectionOf(const std::vector<std::uint8_t>& bytes,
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
    const std::uint8_t* inUse = ZylJostra_GetFirmware(ZylJostra_OrlinImage60)->sections[0].bytes;
    if (inUse >= m_smcImage->data() && inUse < m_smcImage->data() + m_smcImage->size()) {
        ZylJostra_RestoreOrlinFirmware();
    }
}

bool CTamselWattmodeControl::OverrideSMCUcode(const char* file)
{
    std::string text;
    if (!tamsel_files::ReadInput("CTamselWattmodeControl::OverrideSMCUcode", file, &text)) {
        Error() << "CTamselWattmodeControl::OverrideSMCUcode - File Open Error \"" << file << "\""
                << std::endl;
        return false;
    }
    SmcSRecordImage image;
    std::string reason;
    if (!ReadSmcSRecordImage(text, &image, &reason)) {
        Error() << "CTamselWattmodeControl::OverrideSMCUcode - .S19 file refused, nothing changed, "
                << reason << std::endl;
        return false;
    }
    Debug() << "CTamselWattmodeControl::OverrideSMCUcode() - total_bytes = " << std::dec
            << image.firmware.Length() << std::endl;
    auto bytes = std::make_unique<std::vector<std::uint8_t>>(std::move(image.bytes));
    const ZylJostraFirmwareSection code = SectionOf(*bytes, image.firmware);
    const ZylJostraFirmwareSection vectors = SectionOf(*bytes, image.vectors);
    ZylJostra_OverrideOrlinFirmware(&code, image.vectors.Empty() ? nullptr : &vectors);
    m_smcImage = std::move(bytes);
    DumpFirmware(*m_smcImage, image.firmware);
    return true;
}

bool CTamselWattmodeControl::McUcodeLoadSupported()
{
    if ((m_pDevice->MMRegRead32(kMemoryType) >> kMemoryTypeShift) == kGDDR5) {
        return true;
    }
    Error() << "CFVWattmodeControl::McUcodeLoadSupported - Not GDDR5 (not supported)." << std::endl;
    return false;
}

bool CTamselWattmodeControl::MCUcodeInUse()
{
    if ((m_pDevice->MMRegRead32(kMemoryType) >> kMemoryTypeShift) != kGDDR5) {
        Debug() << "CTamselWattmodeControl::MCUcodeInUse - not GDDR5 board, assuming mc ucode is "
                   "in use."
                << std::endl;
        return true;
    }
    m_pDevice->MMRegWrite32(kIoDebugIndex, kUcodeInUseWord);
    const bool inUse = m_pDevice->MMRegRead32(kIoDebugData) != 0;
    Debug() << "CTamselWattmodeControl::MCUcodeInUse returned " << (inUse ? "true" : "false")
            << std::endl;
    return inUse;
}

// The Tamsel chips have no built-in set: the load uses what an override left.
bool CTamselWattmodeControl::LoadWMLibMcUcode()
{
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode enter." << std::endl;
    Debug() << "CTamselWattmodeControl::LoadWMLibMcUcode exit." << std::endl;
    return LoadMcUcode();
}

bool CTamselWattmodeControl::OverrideMCUcode(const char* file)
{
    if (!McUcodeLoadSupported()) {
        return false;
    }
    std::string text;
    if (!tamsel_files::ReadInput("CTamselWattmodeControl::ReadMcUcodeFile", file, &text)) {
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
    const McUcodeTextResult read = ParseMcUcodeText(text, &set);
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
    Debug() << "CTamselWattmodeControl::LoadMcUcode enter." << std::endl;
    if (m_mcUcode.ioDebugPairs.empty() || m_mcUcode.words.empty()) {
        Debug() << "CTamselWattmodeControl::LoadMcUcode - m_nIoDebugPairs or m_nMcUcodeEntries is "
                   "not initialized."
                << std::endl;
        return false;
    }
    if (!m_mcUcode.configEntries.empty() &&
        (m_pDevice->MMRegRead32(kSequencerStatus) & kConfigBitsDone) == 0) {
        ProgramMcCfgBits();
    }
    for (const McIoDebugPair& pair : m_mcUcode.ioDebugPairs) {
        m_pDevice->MMRegWrite32(kIoDebugIndex, pair.index);
        m_pDevice->MMRegWrite32(kIoDebugData, pair.value);
    }
    for (const std::uint32_t value : kSequencerStart) {
        m_pDevice->MMRegWrite32(kSequencerControl, value);
    }
    for (const std::uint32_t word : m_mcUcode.words) {
        m_pDevice->MMRegWrite32(kSequencerData, word);
    }
    for (const std::uint32_t value : kSequencerRun) {
        m_pDevice->MMRegWrite32(kSequencerControl, value);
    }
    if (!m_pDevice->WaitForRegister(kSequencerStatus, kLoadComplete, kLoadComplete, kLoadPolls,
                                    CGraphicsDevice::kWaitEqual)) {
        Error() << "CTamselWattmodeControl::LoadMcUcode - the MC ucode load did not complete."
                << std::endl;
        return false;
    }
    Debug() << "CTamselWattmodeControl::LoadMcUcode exit." << std::endl;
    return true;
}

void CTamselWattmodeControl::ProgramMcCfgBits()
{
    Debug() << "CTamselWattmodeControl::ProgramMcCfgBits enter." << std::endl;
    if (m_mcUcode.threshold == 0) {
        Debug() << "CTamselWattmodeControl::ProgramMcCfgBits - m_nThreshold is not initialized."
                << std::endl;
        return;
    }
    for (const McConfigEntry& entry : m_mcUcode.configEntries) {
        m_pDevice->MMRegWrite32(kIoDebugIndex, entry.index);
        const std::uint32_t kept = m_pDevice->MMRegRead32(kIoDebugData) & entry.keepMask;
        CWattmodeTable* table = m_pDevice->GetWattmodeTable();
        if (table == nullptr) {
            Error() << "CTamselWattmodeControl::ProgramMcCfgBits - cannot find CWattmodeTable "
                       "instance."
                    << std::endl;
            continue;
        }
        const std::uint32_t bits = table->GetMaxMemoryClock(true) < m_mcUcode.threshold
                                       ? entry.belowThreshold
                                       : entry.atOrAboveThreshold;
        m_pDevice->MMRegWrite32(kIoDebugData, kept | (bits & ~entry.keepMask));
    }
    Debug() << "CTamselWattmodeControl::ProgramMcCfgBits exit." << std::endl;
}
