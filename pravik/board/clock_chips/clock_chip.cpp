/*
 * Finds the board's clock generator while the object is constructed and keeps its driver for the
 * object's lifetime. The constructor walks the SMBus controllers and hands each to Probe, which
 * tries the drivers in turn; the first hit ends both loops. GetClockChip then only hands out the
 * stored result and never probes again.
 */
#include "pravik/board/clock_chips/clock_chip.h"

#include "pravik/board/clock_chips/cy28rs680.h"
#include "pravik/board/clock_chips/ics951461.h"
#include "pravik/board/clock_chips/ics951462.h"
#include "pravik/board/clock_chips/ics9lprs472.h"
#include "pravik/board/clock_chips/idtcv166.h"
#include "pravik/board/clock_chips/slg8lp622.h"
#include "pravik/board/smbus/smbus_manager.h"

CClockChip::CClockChip()
{
    try {
        CSMBUSManager* manager = CSMBUSManager::Instance();
        for (int index = 0; index < manager->GetSMBUSCount() && m_pChip == nullptr; ++index) {
            m_pChip = Probe(manager->GetSMBUS(index));
        }
    } catch (...) {
        // An exception while probing means "no chip" and does not leave the constructor. The reset
        // matters because the loop condition asks for the controller count once more after a chip
        // was stored, and that call could throw too.
        m_pChip.reset();
    }
}

CClockChip::~CClockChip() = default;

std::unique_ptr<CICSProgrammable> CClockChip::Probe(CSMBUS* smbus)
{
    // The drivers in probing order; each reads the chip's registers as it is made.
    using Make = std::unique_ptr<CICSProgrammable> (*)(CSMBUS*);
    // The order decides which driver wins when more than one would accept the same chip. The
    // lambdas capture nothing, so they convert to plain function pointers.
    static constexpr Make kDrivers[] = {
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CICS951461>(bus);
        },
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CICS951462>(bus);
        },
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CICS9LPRS472>(bus);
        },
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CIDTCV166>(bus);
        },
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CCY28RS680>(bus);
        },
        [](CSMBUS* bus) -> std::unique_ptr<CICSProgrammable> {
            return std::make_unique<CSLG8LP622>(bus);
        },
    };
    for (Make make : kDrivers) {
        // A driver that does not detect its chip is destroyed at the end of its pass, before the
        // next one is made.
        std::unique_ptr<CICSProgrammable> chip = make(smbus);
        if (chip->Detect()) {
            return chip;
        }
    }
    return nullptr;
}

bool CClockChip::GetClockChip(CICSProgrammable** chip)
{
    *chip = m_pChip.get();
    return m_pChip != nullptr;
}
