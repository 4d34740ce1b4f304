#pragma once

#include <ostream>
#include <string_view>

#include "pravik/base/tool_log.h"

// The log's streams for one line, each in decimal whatever an earlier line left set.
inline std::ostream& Debug()
{
    return CToolLog::Instance()->Debug << std::dec;
}

inline std::ostream& Info()
{
    return CToolLog::Instance()->Info << std::dec;
}

inline std::ostream& Warning()
{
    return CToolLog::Instance()->Warning << std::dec;
}

inline std::ostream& Error()
{
    return CToolLog::Instance()->Error << std::dec;
}

// An Error line that starts with the prefix (the operation that failed, as "CName::Op() - ").
inline std::ostream& Error(std::string_view prefix)
{
    return Error() << prefix;
}
