#include "pravik/hwaccess/resource_lock.h"

#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/resource_manager.h"

CResourceLock::CResourceLock(int id)
    : m_id(id), m_taken(CHWService::Instance()->m_pResourceManager->Lock(id))
{
}

CResourceLock::~CResourceLock()
{
    if (m_taken) {
        CHWService::Instance()->m_pResourceManager->Unlock(m_id);
    }
}
