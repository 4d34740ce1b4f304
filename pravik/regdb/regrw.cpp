#include "pravik/regdb/regrw.h"

#include <algorithm>
#include <cctype>

CREGRW::CREGRW(std::uint32_t kind, std::string_view name) : m_nKind(kind), m_strName(name)
{
    std::transform(m_strName.begin(), m_strName.end(), m_strName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}
