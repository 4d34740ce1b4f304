#include "pravik/hwaccess/smdriver/smdriver_search.h"

#include "pravik/base/tool_log.h"

bool RefuseMemorySearch()
{
    CToolLog::Instance()->Error << "memory_smdriver::searchMemory() not implemented!" << std::endl;
    return false;
}
