#include "pravik/families/shared/smc/cac_dpm_smc_control.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "pravik/base/log_streams.h"

namespace {

constexpr std::uint32_t kCACStatusRegister = 554;
constexpr std::uint32_t kHeaderBytes = CTamselSMCControl::kHeaderWords * 4;
constexpr std::size_t kLoggedHeaderWords = 10;
const char* const kHeaderFieldNames[kLoggedHeaderWords] = {
    "version = ",         "flags = ",         "softRegisters = ", "stateTable = ",
    "fanTable = ",        "cacTable = ",      "currentState = ",  "currentPerformanceLevel = ",
    "mcRegisterTable = ", "dpmCacHistory = ",
};
constexpr std::uint32_t kDPMStatusFirstWord = 6;
constexpr std::uint32_t kDPMStatusFields = 3;

constexpr CSMCMailboxControl::Layout kTamselSmc = {
    "CTamselSMCControl", CTamselSMCControl::kHeaderWords, CTamselSMCControl::kSoftRegisterWords,
    kCACStatusRegister, false};

}  // namespace

CTamselSMCControl::CTamselSMCControl(CGraphicsDevice* device)
    : CSMCMailboxControl(device, kTamselSmc)
{
}

bool CTamselSMCControl::get_firmware_header(std::uint32_t* buffer, std::uint32_t size)
{
    if (size < kHeaderBytes) {
        return false;
    }
    const FirmwareHeader header = ReadHeader();
    std::copy_n(header.begin(), kHeaderWords, buffer);
    auto debug = Debug();
    debug << "CTamselSMCControl::get_firmware_header() - Smc_Firmware_Header" << std::endl;
    debug << std::string(87, '=') << std::endl;
    for (std::size_t i = 0; i < kLoggedHeaderWords; ++i) {
        debug << kHeaderFieldNames[i] << std::hex << header[i] << std::endl;
    }
    return true;
}

bool CTamselSMCControl::GetDPMStatusField(std::uint32_t index, std::uint32_t* value)
{
    if (index >= kDPMStatusFields) {
        return false;
    }
    SoftRegisters softRegisters{};
    ReadSoftRegisters(softRegisters.data());
    *value = softRegisters[kDPMStatusFirstWord + index];
    return true;
}
