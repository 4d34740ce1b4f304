#include "pravik/families/sorlen/fennic_mc_control.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "pravik/device/graphics_device.h"

using namespace sorlen_mc;

namespace {

const char* const kDelayHelp[] = {
    "  -mcwdlywck=<0-f>  Set wck delay for GDDR5 strobe",
    "  -mcwdlywdq=<0-f>  Set wdq delay for GDDR5 strobe",
};

}  // namespace

CFennicMcControl::CFennicMcControl(CGraphicsDevice* device) : CSorlenMcControl(device, kFennicTable)
{
}

std::unique_ptr<CMcControl> CFennicMcControl::Clone()
{
    auto copy = std::make_unique<CFennicMcControl>(m_pDevice);
    std::copy(std::begin(m_memoryTypeName), std::end(m_memoryTypeName), copy->m_memoryTypeName);
    return copy;
}

bool CFennicMcControl::GetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                               std::uint32_t* wdq)
{
    const bool phases = CSorlenMcControl::GetWdly(clk, add, cmd, dq, qs, nullptr, nullptr);
    if (wck == nullptr && wdq == nullptr) {
        return phases;
    }
    const std::uint32_t misc5 = Read(kSeqMisc5);
    if (wck != nullptr) {
        *wck = Bits(misc5, 19, 16);
    }
    if (wdq != nullptr) {
        *wdq = Bits(misc5, 15, 12);
    }
    return true;
}

bool CFennicMcControl::SetWdly(std::uint32_t* clk, std::uint32_t* add, std::uint32_t* cmd,
                               std::uint32_t* dq, std::uint32_t* qs, std::uint32_t* wck,
                               std::uint32_t* wdq)
{
    bool any = false;
    for (const std::uint32_t* value : {clk, add, cmd, dq, qs, wck, wdq}) {
        if (value != nullptr) {
            any = true;
            if (*value > 15) {
                return false;
            }
        }
    }
    if (!any) {
        return false;
    }
    WritePhaseDelays(clk, add, cmd, dq, qs);
    if (wck != nullptr) {
        WriteField(kSeqMisc5, 19, 16, *wck);
    }
    if (wdq != nullptr) {
        WriteField(kSeqMisc5, 15, 12, *wdq);
    }
    Retrain();
    return true;
}

bool CFennicMcControl::Help(std::uint32_t)
{
    PrintHelpWith(kDelayHelp);
    return true;
}

void CFennicMcControl::SetImpedanceCalibration(bool on)
{
    CSorlenMcControl::SetImpedanceCalibration(on);
    WriteField(kImpedanceControl1, 31, 29, on ? 0x7 : 0);
}
