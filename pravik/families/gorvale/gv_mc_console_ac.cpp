// The console tools' AC parameters: the timing display and the change of one timing parameter
// from standard input.
#include "pravik/families/gorvale/gv_mc_console.h"
#include "pravik/families/shared/mc/mc_ac_parameters.h"
#include "pravik/families/shared/mc/mc_control_fields.h"
#include "pravik/families/shared/mc/registers_sorlen.h"

using namespace pravik::mc::sorlen_regs;

bool CGVMcConsole::DisplayAcParams(const char* name)
{
    // The refresh rate takes two steps: a field of the select register says which byte of the rate
    // register is in use, and that byte is read out further down.
    const pravik::mc::RegField rate = pravik::mc::Nth(
        kMcArbRfshRateByte0, pravik::mc::FieldOf(Read(kRefreshRateSelect), kRefreshRateSelectByte));
    // The initializers are positional, so their order must follow the display structure. Latencies
    // and burst codes come from the facts kept at construction, and bit 5 of the power state
    // chooses the timing set: 0x20 gives the normal one.
    const pravik::mc::AcDisplay display = {
        pravik::mc::PortAccess(m_host),
        {IsGddr5(), m_memory.bankBits, m_memory.asicCasLatency, m_memory.dramCasLatency,
         m_memory.asicWriteLatency, m_memory.dramWriteLatency, m_memory.asicBurstCode,
         m_memory.dramBurstCode, m_memory.dramWriteRecovery},
        Bits(m_memory.powerState, 5, 5) != 0 ? pravik::mc::kNormalAcTimings
                                             : pravik::mc::kLowPowerAcTimings,
        pravik::mc::FieldOf(Read(kMcArbRfshRate), rate),
        pravik::mc::AcInput::kAsEntered};
    if (name == nullptr) {
        // Only the printout takes the clocks, so they are refreshed on this path alone and just
        // before use.
        RefreshClocks();
        pravik::mc::PrintAcParameters(display, m_engineClock, m_memoryClock);
    } else {
        pravik::mc::EditAcParameter(display, name);
    }
    pravik::mc::FlushConsole();
    return true;
}
