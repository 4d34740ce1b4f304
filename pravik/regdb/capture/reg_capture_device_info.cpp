// The device information of a capture: gathered from the device, its controls, the
// environment and the machine, and written as the log's device-information record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_root.h"
#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/mc_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/environment.h"
#include "pravik/regdb/reg_capture_control.h"

namespace {

constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
constexpr const char* kNotApplicable = "N/A";
constexpr const char* kNotAvailable = "Not Available";
constexpr const char* kUndefined = "undefined";
// Counted from 0, so the lot code is the third field of the serial ID.
constexpr std::uint32_t kLotCodeField = 2;
constexpr std::uint32_t kDescriptionSize = 8192;
constexpr std::uint32_t kDriverVersionSize = 32;
constexpr std::uint32_t kSystemTextSize = 64;
constexpr std::uint32_t kMicrocodeTextSize = 32;
constexpr std::uint32_t kNoYClkGating = 15;

// Memory-controller queries of the device information.
enum McQuery : std::uint32_t {
    kScrambling = 6,
    kLptMode = 11,
    kLpt = 12,
    kStutterMode = 13,
    kDynamicCke = 15,
    kYClkGating = 16,
    kDramSelfRefresh = 17,
    kFbc = 18,
};
// The microcode-version query of Gddr5Functions.
constexpr std::uint32_t kMcUcodeVersion = 17;

template <std::size_t Width>
void SetFlag(FixedText<Width>& field, bool on)
{
    field.Set(on ? kYes : kNo);
}

// The text of a buffer the control filled, up to its terminator within the buffer.
std::string BufferText(const char* buffer, std::size_t size)
{
    // Without a terminator std::find returns the end of the buffer, so the text is then the whole
    // buffer and nothing beyond it is read.
    return std::string(buffer, std::find(buffer, buffer + size, '\0'));
}

// The YClk gating mode text of a mask: its bits 3 to 0 named in that order.
std::string YClkGatingMode(std::uint32_t mask)
{
    // The order of the entries is the order in the text, as the later names carry their own slash:
    // mask 10 (8 + 2) gives "TxC1-On/RxC1-On", and mask 0 gives an empty text.
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 4> kBits = {{
        {8, "TxC1-On"},
        {4, "/TxC0-On"},
        {2, "/RxC1-On"},
        {1, "/RxC0-On"},
    }};
    std::string mode;
    for (const auto& [bit, name] : kBits) {
        if ((mask & bit) != 0) {
            mode += name;
        }
    }
    return mode;
}

// A value of the power-state description: a number of that kind, or the conversion's error.
template <class Number>
bool Convert(const std::string& token, Number& value, std::string& error)
{
    try {
        // lexical_cast takes the token as a whole, so a number with a unit attached, such as
        // "800MHz", fails instead of yielding 800.
        value = boost::lexical_cast<Number>(token);
        return true;
    } catch (const boost::bad_lexical_cast& failure) {
        error = failure.what();
        return false;
    }
}

// A clock, a level or (volts) a voltage in units of 0.1 mV from its text; 0 with the error
// line when the text is no such number.
std::uint32_t LevelValue(const std::string& text, bool volts, const char* what)
{
    std::string error;
    std::uint32_t number = 0;
    double value = 0.0;
    // A clock or level that does not convert falls through to the error line with the conversion's
    // message, since the next branch is for volts alone.
    if (!volts && Convert(text, number, error)) {
        return number;
    }
    if (volts && Convert(text, value, error)) {
        // "1.25" becomes 12500, and digits below 0.1 mV are cut off, not rounded: "0.95009"
        // becomes 9500.
        const double tenths = std::trunc(value * 10000.0);
        // The range is checked before the cast because converting a double that does not fit the
        // integer type is undefined. A NaN fails both comparisons and ends up as an error too.
        if (tenths >= 0.0 && tenths <= UINT32_MAX) {
            return static_cast<std::uint32_t>(tenths);
        }
        error = "value out of range";
    }
    Error() << "RegCaptureWriteDeviceInfo() : lexical_cast error on " << what << " = " << error
            << std::endl;
    return 0;
}

}  // namespace

// Without an open log nothing is gathered and the result is false. After that a query that fails
// does not stop the record: the gathering methods log it or leave a substitute text or zero, and
// the result is that of writing the record.
bool CRegCaptureControl::RegCaptureWriteDeviceInfo()
{
    if (!m_logWriter.IsOpen()) {
        return false;
    }
    m_deviceInfo.version = 1;
    m_deviceInfo.deviceId = m_pDevice->GetDeviceID();
    m_deviceInfo.vendorId = m_pDevice->GetVendorID();
    // Stands in the record when the device has no SID control; GatherSerialId replaces it
    // otherwise, so this has to be set before that call.
    m_deviceInfo.serialId.Set(kNotApplicable);
    m_deviceInfo.busNumber = m_pDevice->GetBusNumber();
    m_deviceInfo.devFn = m_pDevice->GetDevFn();
    GatherComputeUnits();
    GatherBoardIdentity();
    GatherSerialId();
    GatherDeviceFlags();
    GatherMemoryControllerFlags();
    GatherSystemTexts();
    GatherPowerState();
    m_deviceInfo.zriFileName.Set(m_zriFileName);
    m_deviceInfo.zrgFileName.Set(m_zrgFileName);
    GatherMicrocodeVersions();
    Debug() << "CRegCaptureFeature::RegCaptureWriteDeviceInfo() : version = "
            << m_deviceInfo.appVersion.Text() << std::endl;
    return WriteLogRecord(capturelog::DeviceInfoRecord(m_deviceInfo));
}

void CRegCaptureControl::GatherComputeUnits()
{
    // Cleared first, so a device without a HWID control reports 0 units instead of the count of an
    // earlier call.
    m_deviceInfo.cuCount = 0;
    CHWIDControl* hwid = m_pDevice->GetHWIDControl();
    if (hwid == nullptr) {
        return;
    }
    // The SIMD count is the fallback for the same field and is asked for only when the CU count
    // cannot be had.
    if (!hwid->GetCUCount(&m_deviceInfo.cuCount)) {
        Warning() << "CRegCaptureControl::GetGPUInfo - Using obselete function GetSIMDCount()."
                  << std::endl;
        if (!hwid->GetSIMDCount(&m_deviceInfo.cuCount)) {
            Error() << "pHWIDControl->GetSIMDCount() failed to return SIMD count" << std::endl;
        }
    }
    if (!hwid->GetLeakageIDValue(&m_deviceInfo.leakageId)) {
        Error() << "pHWIDControl->GetLeakageIDValue() failed." << std::endl;
    }
}

void CRegCaptureControl::GatherBoardIdentity()
{
    CBoardIDControl* board = m_pDevice->GetBoardIDControl();
    // The board texts have a substitute each for a missing control: "undefined" for the name and
    // the ASIC type, "Not Available" for the BIOS version.
    m_deviceInfo.boardName.Set(board != nullptr ? board->GetBoardName() : kUndefined);
    m_deviceInfo.asicType.Set(board != nullptr ? board->GetASICType() : kUndefined);
    m_deviceInfo.biosVersion.Set(board != nullptr ? board->GetBIOSVersion() : kNotAvailable);
}

void CRegCaptureControl::GatherSerialId()
{
    CSIDControl* sid = m_pDevice->GetSIDControl();
    // Set ahead of both ways out: it remains when there is no SID control and when the serial ID
    // has fewer than three fields.
    m_deviceInfo.lotCode.Set(kUndefined);
    if (sid == nullptr) {
        return;
    }
    // The serial ID is read before its fields are counted and fetched below.
    sid->ReadSerialID(false);
    std::string serialId;
    for (std::uint32_t field = 0; field < sid->GetNumFields(); ++field) {
        // The dash goes before every field but the first, so the fields "A", "B" and "C" are
        // joined to "A-B-C".
        serialId += (field == 0 ? "" : "-") + sid->GetFieldValue(field);
    }
    m_deviceInfo.serialId.Set(serialId);
    if (kLotCodeField < sid->GetNumFields()) {
        m_deviceInfo.lotCode.Set(sid->GetFieldValue(kLotCodeField));
    }
}

void CRegCaptureControl::GatherDeviceFlags()
{
    m_deviceInfo.isrFirst = 0;
    m_deviceInfo.isrSecond = 0;
    m_pDevice->GetISRNumber(&m_deviceInfo.isrFirst, &m_deviceInfo.isrSecond);
    // The four status predicates of the device: SQ throttler, GFX power gating, Tmon, TDP clamping.
    SetFlag(m_deviceInfo.tmonCalibrated, m_pDevice->QueryStatusFlag3());
    SetFlag(m_deviceInfo.sqThrottlerEnabled, m_pDevice->QueryStatusFlag1());
    SetFlag(m_deviceInfo.gfxPowerGatingEnabled, m_pDevice->QueryStatusFlag2());
    SetFlag(m_deviceInfo.tdpClampingEnabled, m_pDevice->QueryStatusFlag4());
}

void CRegCaptureControl::GatherMemoryControllerFlags()
{
    RegCaptureDeviceInfo& info = m_deviceInfo;
    // The defaults differ by group. These three flags say "No" both for a query that fails and for
    // a feature that is off; the four flags after them keep "N/A" when the query fails, so that
    // "No" there is an answer of the control.
    for (FixedText<4>* flag :
         {&info.scramblingEnabled, &info.lptEnabled, &info.stutterModeEnabled}) {
        flag->Set(kNo);
    }
    for (FixedText<4>* flag : {&info.yclkGatingEnabled, &info.dynamicCkeEnabled,
                               &info.dramSelfRefreshEnabled, &info.fbcEnabled}) {
        flag->Set(kNotApplicable);
    }
    info.lptMode.Set(kNotApplicable);
    info.yclkGatingMode.Set(kNotApplicable);
    CMcControl* mc = m_pDevice->GetMCControl();
    if (mc == nullptr) {
        return;
    }
    std::uint32_t value = 0;
    std::uint32_t extra = 0;
    // All queries share value and extra, and each one overwrites them. A result therefore has to
    // be used before the next ask, and value counts only when ask returned true.
    const auto ask = [&](std::uint32_t command) {
        return mc->MiscFunctions(command, &value, &extra);
    };
    if (ask(kScrambling) && value == 1) {
        info.scramblingEnabled.Set(kYes);
    }
    if (ask(kLpt) && value == 1) {
        info.lptEnabled.Set(kYes);
        static constexpr const char* kLptModes[] = {"Channel 0", "Channel 0/1", "Channel 0/1/2/3"};
        // The mode is asked for only once LPT is known to be on. This ask replaces the 1 in value
        // by an index into the three names; an index of 3 or more leaves the mode at "N/A".
        if (ask(kLptMode) && value < std::size(kLptModes)) {
            info.lptMode.Set(kLptModes[value]);
        }
    }
    if (ask(kStutterMode) && value == 1) {
        info.stutterModeEnabled.Set(kYes);
    }
    if (ask(kDynamicCke)) {
        SetFlag(info.dynamicCkeEnabled, value == 1);
    }
    if (ask(kDramSelfRefresh)) {
        SetFlag(info.dramSelfRefreshEnabled, value == 1);
    }
    if (ask(kYClkGating)) {
        // The value 15 is tested as a whole before it is taken as a mask: it sets the flag to "No"
        // and leaves the mode at "N/A". Any other value sets "Yes" and is spelled out bit by bit,
        // so 12 gives "TxC1-On/TxC0-On".
        SetFlag(info.yclkGatingEnabled, value != kNoYClkGating);
        if (value != kNoYClkGating) {
            info.yclkGatingMode.Set(YClkGatingMode(value));
        }
    }
    if (ask(kFbc)) {
        SetFlag(info.fbcEnabled, value == 1);
    }
}

void CRegCaptureControl::GatherSystemTexts()
{
    CEnvironment* environment = pravik::toolroot::Environment();
    char driverVersion[kDriverVersionSize] = {};
    m_deviceInfo.driverVersion.Set(
        environment->QueryDriverReleaseVersion(m_pDevice, driverVersion, sizeof driverVersion)
            ? BufferText(driverVersion, sizeof driverVersion)
            : kNotAvailable);
    char text[kSystemTextSize] = {};
    // Runs one text query of the environment, passed as a member pointer, and stores its text or
    // "Not Available". The buffer and the fields share kSystemTextSize, so a field of another
    // width does not fit this helper.
    const auto systemText = [&](bool (CEnvironment::*query)(char*, std::uint32_t),
                                FixedText<kSystemTextSize>& field) {
        // The buffer serves all the queries; clearing it keeps the tail of a longer earlier text
        // from showing up behind a shorter one.
        std::fill(std::begin(text), std::end(text), '\0');
        field.Set((environment->*query)(text, sizeof text) ? BufferText(text, sizeof text)
                                                           : kNotAvailable);
    };
    systemText(&CEnvironment::GetProcessorName, m_deviceInfo.processorName);
    if (!environment->GetPhysicalMemoryMB(&m_deviceInfo.systemMemoryMB)) {
        // A memory size of 0 in the record stands for a failed query.
        m_deviceInfo.systemMemoryMB = 0;
    }
    systemText(&CEnvironment::GetMotherboardName, m_deviceInfo.motherboard);
    systemText(&CEnvironment::GetOSName, m_deviceInfo.operatingSystem);
    systemText(&CEnvironment::GetDisplayMode, m_deviceInfo.displayMode);
}

void CRegCaptureControl::GatherPowerState()
{
    for (std::vector<std::uint32_t>* table :
         {&m_levelTables.engineClock, &m_levelTables.memoryClock, &m_levelTables.vddc,
          &m_levelTables.vddci}) {
        // The tables get their full size, filled with zeros, before anything can fail. Each early
        // return below thus leaves one zero per DPM level, and the parser can tell by the size
        // which levels exist. m_dpmLevelCount has to be set by then.
        table->assign(m_dpmLevelCount, 0);
    }
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    std::uint32_t mode = 0;
    if (wattmode == nullptr || !wattmode->GetWMMode(&mode)) {
        Error() << "RegCaptureWriteDeviceInfo() : failed to retrieve current  Wattmode mode"
                << std::endl;
        return;
    }
    // Stored before the description is queried, so the record keeps the mode even when that query
    // fails.
    m_deviceInfo.wattmodeMode = mode;
    std::vector<char> description(kDescriptionSize, '\0');
    if (!wattmode->QueryWattmodeMode(description.data(), kDescriptionSize, mode, 1)) {
        Error() << "RegCaptureWriteDeviceInfo() : failed to Query for Wattmode mode" << std::endl;
        return;
    }
    ParsePowerStateDescription(BufferText(description.data(), description.size()));
}

// Walks the tokens and keeps the level of the last STATE as the row for the values that follow. A
// keyword's value is two tokens on, with one token between them: "STATE = 1, ENG = 800, VDDC =
// 1.25" sets the level to 1, engineClock[1] to 800 and vddc[1] to 12500, given at least two DPM
// levels.
void CRegCaptureControl::ParsePowerStateDescription(const std::string& description)
{
    struct LevelKeyword {
        const char* token;
        std::vector<std::uint32_t>* table;
        bool volts;
        const char* what;
    };
    const LevelKeyword keywords[] = {
        {"ENG", &m_levelTables.engineClock, false, "engine clock"},
        {"MEM", &m_levelTables.memoryClock, false, "memory clock"},
        {"VDDC", &m_levelTables.vddc, true, "VDDC"},
        {"VDDCI", &m_levelTables.vddci, true, "VDDCI"},
    };
    // The equals sign is not among the separators and so stays a token of its own when blanks
    // surround it; the offset of two below counts on such a token.
    const boost::char_separator<char> separators(" ,\t\n:");
    const boost::tokenizer<boost::char_separator<char>> split(description, separators);
    const std::vector<std::string> tokens(split.begin(), split.end());
    // Values that come before any STATE belong to level 0. A STATE whose number does not convert
    // also selects level 0, as LevelValue then returns 0.
    std::uint32_t level = 0;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        Debug() << "RegCaptureWriteDeviceInfo() : token = " << tokens[at] << std::endl;
        // A keyword among the last two tokens has no value behind it; the loop goes on only to log
        // the remaining tokens.
        if (at + 2 >= tokens.size()) {
            continue;
        }
        if (tokens[at] == "STATE") {
            level = LevelValue(tokens[at + 2], false, "DPM state");
            continue;
        }
        for (const LevelKeyword& keyword : keywords) {
            // Whole tokens are compared, so "VDDCI" does not match the "VDDC" entry as well.
            if (tokens[at] == keyword.token) {
                const std::uint32_t value = LevelValue(tokens[at + 2], keyword.volts, keyword.what);
                // Values of a level beyond m_dpmLevelCount are dropped; the tables do not grow.
                if (level < keyword.table->size()) {
                    (*keyword.table)[level] = value;
                }
            }
        }
    }
}

void CRegCaptureControl::GatherMicrocodeVersions()
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    // Three outcomes are kept apart: "N/A" without an SMC control, the version when the query
    // succeeds, and "UNKNOWN" when it fails.
    if (smc == nullptr) {
        m_deviceInfo.smcUcodeVersion.Set(kNotApplicable);
    } else if (smc->GetUcodeVersion(&major, &minor)) {
        char text[32];
        // Both parts are hexadecimal, the minor one filled to four digits: major 27 and minor 42
        // give "1B.002A".
        std::snprintf(text, sizeof text, "%X.%04X", major, minor);
        m_deviceInfo.smcUcodeVersion.Set(text);
    } else {
        m_deviceInfo.smcUcodeVersion.Set("UNKNOWN");
    }
    if (CMcControl* mc = m_pDevice->GetMCControl()) {
        char text[kMicrocodeTextSize] = {};
        std::uint32_t value = 0;
        // The version is taken from the text buffer; value only receives the query's number.
        // Without a memory controller control the field is not touched.
        m_deviceInfo.mcUcodeVersion.Set(mc->Gddr5Functions(kMcUcodeVersion, &value, text)
                                            ? BufferText(text, sizeof text)
                                            : "Unknown");
    }
}
