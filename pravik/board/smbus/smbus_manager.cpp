#include "pravik/board/smbus/smbus_manager.h"

#include <stdexcept>

#include "pravik/board/smbus/zeb_smbus.h"

CSMBUSManager* CSMBUSManager::s_pInstance = nullptr;

CSMBUSManager* CSMBUSManager::Instance()
{
    static CSMBUSManager manager;
    return s_pInstance;
}

CSMBUSManager::CSMBUSManager()
{
    s_pInstance = this;
    for (std::uint32_t index : {0u, 1u}) {
        try {
            m_Controllers.push_back(std::make_unique<CZebSMBUS>(index));
        } catch (...) {
            // A controller the southbridge does not have, or that has no I/O base, is left out.
        }
    }
}

CSMBUSManager::~CSMBUSManager()
{
    s_pInstance = nullptr;
}

CSMBUS* CSMBUSManager::GetSMBUS(int index)
{
    if (index < 0 || index >= GetSMBUSCount()) {
        throw std::range_error("CSMBUSManager::GetSMBUS() : index out of range");
    }
    if (m_Controllers[static_cast<std::size_t>(index)] == nullptr) {
        throw std::range_error("CSMBUSManager::GetSMBUS() : NULL pointer in CSMBUS list");
    }
    return m_Controllers[static_cast<std::size_t>(index)].get();
}
