#pragma once

#include <memory>

#include "pravik/platform/backend.h"

namespace pravik::platform::host {

// The Linux host: the tools driver's requests are served in process over sysfs and the /dev
// files; writes to the hardware need PRAVIK_HOST_WRITES=1.
std::unique_ptr<Backend> MakeBackend();

}  // namespace pravik::platform::host
