#include "pravik/platform/system_info.h"

#include "pravik/platform/backend.h"

namespace pravik::platform {

SystemInfo ReadSystemInfo()
{
    return ActiveBackend().System().Read();
}

}  // namespace pravik::platform
