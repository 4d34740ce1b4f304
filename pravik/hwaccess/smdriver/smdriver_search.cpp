#include "pravik/hwaccess/smdriver/smdriver_search.h"

#include "pravik/base/log_streams.h"

bool RefuseMemorySearch()
{
    Error() << "memory_smdriver::searchMemory() not implemented!" << std::endl;
    return false;
}
