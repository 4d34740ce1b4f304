#include "pravik/regdb/regrw_direct.h"

CREGRWDirect::CREGRWDirect(CREGRW* target, std::string_view name) : CREGRW(target->GetKind(), name), m_pTarget(target)
{
}

bool CREGRWDirect::Read(std::uint32_t offset, std::uint32_t* value)
{
    return m_pTarget->Read(offset, value);
}

bool CREGRWDirect::Write(std::uint32_t offset, std::uint32_t value)
{
    return m_pTarget->Write(offset, value);
}
