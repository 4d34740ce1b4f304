// DPM of the Varrow Wattmode control: the SMC DPM engine over the map of where the Varrow SMC
// firmware keeps each domain's state and which messages act on it.
#include "pravik/families/varrow/varrow_wattmode_control.h"

namespace {

constexpr std::uint32_t kCountsA = 0x3F10C;
constexpr std::uint32_t kCountsB = 0x3F110;
constexpr std::uint32_t kMasksA = 0x3FD70;
constexpr std::uint32_t kMasksB = 0x3FD74;
constexpr std::uint32_t kEngineMemoryLevels = 0xC0200014;
constexpr std::uint32_t kOtherLevels = 0xE0003028;

constexpr SmcDpmDomain kDomains[CVarrowWattmodeControl::kDomains] = {
    {{"    SCLK DPM : ", 0, 18},
     {{kCountsA, 24, 8}, {kMasksA, 24, 8}, {kEngineMemoryLevels, 16, 5}},
     {0x14E, 0x14F, 0x145, 0x104, 0x41},
     {0x3FD64, 0x3F134, 56, SmcDpmLevelText::kClock}},
    {{"    MCLK DPM : ", 1, 19},
     {{kCountsA, 16, 8}, {kMasksA, 16, 8}, {kEngineMemoryLevels, 8, 4}},
     {0x150, 0x151, 0x146, 0x131, 0x132},
     {0x3FD68, 0x3F340, 72, SmcDpmLevelText::kClock}},
    {},
    {{"    PCIE Link DPM : ", 7, 21},
     {{kCountsA, 8, 8}, {kMasksA, 0, 8}, {kOtherLevels, 3, 3}},
     {0x136, 0x13D, 0x167, 0x147, 0x148},
     {0x3FD6C, 0x3F4E0, 16, SmcDpmLevelText::kLinkValue}},
    {{"    QVX DPM : ", 3, std::nullopt},
     {{kCountsA, 0, 8}, {kMasksB, 24, 8}, {kOtherLevels, 9, 3}},
     {0x154, 0x155, 0x12D},
     {0, 0x3F594, 16, SmcDpmLevelText::kTwoClocks}},
    {{"    QVN DPM : ", 4, std::nullopt},
     {{kCountsB, 24, 8}, {kMasksB, 0, 8}, {kOtherLevels, 15, 3}},
     {0x15A, 0x15B, 0x12E},
     {0, 0x3F614, 8}},
    {{"    ACP DPM : ", 5, std::nullopt},
     {{kCountsB, 16, 8}, {kMasksB, 8, 8}, {kOtherLevels, 21, 3}},
     {0x158, 0x159, 0x12F},
     {0, 0x3F654, 8}},
    {{"    SAMU DPM : ", 6, std::nullopt},
     {{kCountsB, 8, 8}, {kMasksB, 16, 8}, {kOtherLevels, 27, 3}},
     {0x156, 0x157, 0x130},
     {0, 0x3F694, 8}}};
constexpr std::uint32_t kReportOrder[] = {0, 1, 3, 4, 5, 6, 7};

constexpr SmcDpmLayout kLayout = {"CVarrowWattmodeControl",
                                  0x3F818,
                                  kDomains,
                                  kReportOrder,
                                  {{0x3F080, 0, 32},
                                   CVarrowWattmodeControl::kMostVoltageLevels,
                                   {0xC0200294, 0, 8},
                                   0x3F08C,
                                   8,
                                   16},
                                  0.01};

}  // namespace

CVarrowWattmodeControl::CVarrowWattmodeControl(CGraphicsDevice* device)
    : CSmcDpmWattmodeControl(device, kLayout)
{
}

bool CVarrowWattmodeControl::GetDPMDomainState(std::uint32_t domain, std::uint32_t* value)
{
    return m_dpm.GetDPMDomainState(domain, value);
}
