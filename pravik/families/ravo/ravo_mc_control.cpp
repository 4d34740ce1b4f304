// The Ravo memory controller's pad layout, the pad-update pulse and its waits.
#include "pravik/families/ravo/ravo_mc_control.h"

#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/mc/mc_pad_layout.h"
#include "pravik/families/shared/mc/registers_ravo.h"

using namespace ravo_mc;
using pravik::mc::MaskOf;
using pravik::mc::Nth;

namespace {

constexpr std::uint32_t kPadUpdateMicroseconds = 1000;

// The configuration items that are fields: column, row, channel and bank codes, rank, channel
// and bank address-bit positions (no fourth bank position), MC_MISC_1 bits 11:8.
constexpr McConfigItem kConfigItems[] = {
    {6, NamedField("COLUMN_CODE", kRamConfigColumnCode), 8, 10,
     NamedField("COLUMN_COPY", kSeqControlColumnCode)},
    {7, NamedField("ROW_CODE", kRamConfigRowCode), 10, 14},
    {8, NamedField("CHANNEL_CODE", kChannelMapCount), 0, 3},
    {9, NamedField("BANK_CODE", kRamConfigBankCode), 2, 3,
     NamedField("BANK_COPY", kSeqControlBankCode)},
    {10, NamedField("RANK_CODE", kRamConfigRank), 0, 1},
    {12, NamedField("CHANNEL_BIT_0", kChannelMapBit0), 8, 23},
    {13, NamedField("CHANNEL_BIT_1", Nth(kChannelMapBit0, 1)), 8, 23},
    {14, NamedField("CHANNEL_BIT_2", Nth(kChannelMapBit0, 2)), 8, 23},
    {15, NamedField("BANK_BIT_0", kBankMapBit0), 8, 23},
    {16, NamedField("BANK_BIT_1", Nth(kBankMapBit0, 1)), 8, 23},
    {17, NamedField("BANK_BIT_2", Nth(kBankMapBit0, 2)), 8, 23},
    {19, NamedField("BANK_BIT_3", Nth(kBankMapBit0, 3)), 8, 23},
    {20, NamedField("MISC1_11_8", kMisc1Bits11To8)},
};

// The memory size, one of these; no 16-bit channels, no DDR3.
constexpr std::uint32_t kMemorySizes[] = {0, 16, 32, 64, 128, 256, 512, 1024, 2048};

constexpr McConfiguration kConfiguration = {
    .items = kConfigItems,
    .channelWidth = {kRamConfigWide.reg, kRamConfigWide.shift},
    .frameBufferLocation = kFrameBufferLocation,
    .memorySize = {kMemorySizeMb.reg, kMemorySizeMb.shift, kMemorySizes},
    .memoryType = {kMisc0},
};

// D0_I1, D1_I0 and D1_I1 after D0_I0.
constexpr std::uint32_t kSequencerCopies[] = {1, 63, 64};
constexpr std::uint32_t kIoCopies[] = {1, 34, 35};

constexpr McPadRegisters kPads = {
    .sequencer = {kSeqCkPadCntlD0I0, kSeqAPadCntlD0I0, kSeqCmdPadCntlD0I0, kSeqDqPadCntlD0I0,
                  kSeqQsPadCntlD0I0},
    .io = {kIoCkPadCntlD0I0, kIoAPadCntlD0I0, kIoCmdPadCntlD0I0, kIoDqPadCntlD0I0,
           kIoQsPadCntlD0I0},
    .readAdjust = {kIoRdDqCntlD0I0, kIoRdQsCntlD0I0, kIoRdQs2CntlD0I0},
    .writeControl = kIoWrCntlD0I0,
    .writeData = kIoWrDqCntlD0I0,
    .writeStrobe = kIoWrQsCntlD0I0,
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

// Toggles the pad-update pulse so the pads take their new settings.
void CRavoMcControl::PulsePadUpdate()
{
    const std::uint32_t value = Read(kPadUpdate);
    Write(kPadUpdate, value | MaskOf(kPadUpdatePulse));
    Wait(kPadUpdateMicroseconds);
    Write(kPadUpdate, value & ~MaskOf(kPadUpdatePulse));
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
