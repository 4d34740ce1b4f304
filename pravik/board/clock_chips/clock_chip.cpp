#include "pravik/board/clock_chips/clock_chip.h"

#include "pravik/board/clock_chips/ics951461.h"
#include "pravik/board/smbus/smbus_manager.h"

CClockChip::CClockChip()
{
    try {
        CSMBUSManager* manager = CSMBUSManager::Instance();
        for (int index = 0; index < manager->GetSMBUSCount() && m_pChip == nullptr; ++index) {
            auto chip = std::make_unique<CICS951461>(manager->GetSMBUS(index));
            if (chip->Detect()) {
                m_pChip = std::move(chip);
            }
        }
    } catch (...) {
        m_pChip.reset();
    }
}

CClockChip::~CClockChip() = default;

bool CClockChip::GetClockChip(CICSProgrammable** chip)
{
    *chip = m_pChip.get();
    return m_pChip != nullptr;
}
