// The Ravo memory controller's pad layout, the pad-update pulse and its waits.
#include "pravik/families/ravo/ravo_mc_control.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_pad_layout.h"
#include "pravik/families/shared/mc/registers_ravo.h"

using namespace ravo_mc;

namespace {

constexpr std::uint32_t kPadUpdateBits = 0x00FF0000;
constexpr std::uint32_t kPadUpdateMicroseconds = 1000;

// The configuration items that are fields: column, row, channel and bank codes, rank, channel
// and bank address-bit positions (no fourth bank position), MC_MISC_1 bits 11:8.
constexpr McField RamConfigField(const char* name, unsigned shift, unsigned length)
{
    return {name, kRamConfig, shift, length};
}

constexpr McConfigItem kConfigItems[] = {
    {6, RamConfigField("COLUMN_CODE", 5, 2), 8, 10, {"COLUMN_COPY", kSeqControl, 0, 2}},
    {7, RamConfigField("ROW_CODE", 2, 3), 10, 14},
    {8, {"CHANNEL_CODE", kChannelMap, 12, 2}, 0, 3},
    {9, RamConfigField("BANK_CODE", 0, 1), 2, 3, {"BANK_COPY", kSeqControl, 2, 1}},
    {10, RamConfigField("RANK_CODE", 1, 1), 0, 1},
    {12, {"CHANNEL_BIT_0", kChannelMap, 0, 4}, 8, 23},
    {13, {"CHANNEL_BIT_1", kChannelMap, 4, 4}, 8, 23},
    {14, {"CHANNEL_BIT_2", kChannelMap, 8, 4}, 8, 23},
    {15, {"BANK_BIT_0", kBankMap, 0, 4}, 8, 23},
    {16, {"BANK_BIT_1", kBankMap, 4, 4}, 8, 23},
    {17, {"BANK_BIT_2", kBankMap, 8, 4}, 8, 23},
    {19, {"BANK_BIT_3", kBankMap, 12, 4}, 8, 23},
    {20, {"MISC1_11_8", kMisc1, 8, 4}},
};

// The memory size in bits 31:20, one of these; no 16-bit channels, no DDR3.
constexpr std::uint32_t kMemorySizes[] = {0, 16, 32, 64, 128, 256, 512, 1024, 2048};

constexpr McConfiguration kConfiguration = {
    .items = kConfigItems,
    .channelWidth = {kRamConfig, 7},
    .frameBufferLocation = kFrameBufferLocation,
    .memorySize = {kMemorySize, 20, kMemorySizes},
    .memoryType = {kMisc0},
};

// D0_I1, D1_I0 and D1_I1 after D0_I0.
constexpr std::uint32_t kSequencerCopies[] = {1, 63, 64};
constexpr std::uint32_t kIoCopies[] = {1, 34, 35};

constexpr McPadRegisters kPads = {
    .sequencer = {2459, 2467, 2461, 2463, 2465},
    .io = {2508, 2516, 2510, 2512, 2514},
    .readAdjust = {2500, 2502, 2504},
    .writeControl = 2506,
    .writeData = 2518,
    .writeStrobe = 2520,
    .sequencerCopies = kSequencerCopies,
    .ioCopies = kIoCopies,
    .impedance = kImpedanceControl,
    .strobeFirst = true,
    .strengthInOneWrite = true,
};

const McLayout& RavoLayout()
{
    static const CMcPadLayout layout(kPads, kConfiguration);
    return layout.Layout();
}

}  // namespace

CRavoMcControl::CRavoMcControl(CGraphicsDevice* device) : CMcFieldControl(device, RavoLayout()) {}

void CRavoMcControl::Wait(std::uint32_t microseconds)
{
    m_pDevice->CDevice::MicroSecondDelay(microseconds);
}

bool CRavoMcControl::IsHalvo()
{
    return pravik::IsHalvoDevice(m_pDevice);
}

void CRavoMcControl::AfterTimingChange()
{
    PulsePadUpdate();
}

// Toggles the pad-update bits 23:16 of register 393 so the pads take their new settings.
void CRavoMcControl::PulsePadUpdate()
{
    const std::uint32_t value = Read(kPadUpdate);
    Write(kPadUpdate, value | kPadUpdateBits);
    Wait(kPadUpdateMicroseconds);
    Write(kPadUpdate, value & ~kPadUpdateBits);
    Wait(kPadUpdateMicroseconds);
}

std::unique_ptr<CMcControl> CRavoMcControl::Clone()
{
    return std::make_unique<CRavoMcControl>(m_pDevice);
}

bool CRavoMcControl::Gddr5Functions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                                    char* /*text*/)
{
    return false;
}

bool CRavoMcControl::MiscFunctions(std::uint32_t /*command*/, std::uint32_t* /*value*/,
                                   std::uint32_t* /*extra*/)
{
    return true;
}
