#pragma once

#include <memory>
#include <vector>

#include "pravik/board/smbus/smbus.h"

// The southbridge's SMBus host controllers, made on first use (controller 0, then 1); a
// controller that cannot be set up is left out, so a machine without the southbridge has none.
class CSMBUSManager {
public:
    static CSMBUSManager* Instance();
    virtual ~CSMBUSManager();

    int GetSMBUSCount() const { return static_cast<int>(m_Controllers.size()); }
    // Throws std::range_error for an index outside the list.
    CSMBUS* GetSMBUS(int index);

private:
    CSMBUSManager();

    std::vector<std::unique_ptr<CSMBUS>> m_Controllers;
    static CSMBUSManager* s_pInstance;
};
