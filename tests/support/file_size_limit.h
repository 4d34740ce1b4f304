#pragma once

#include <cstdint>

namespace pravik::test {

// From now on until the process ends, every write that would take a file of this process past
// the bytes fails (EFBIG), as a write to a full disk fails.
void LimitFileSizes(std::uint64_t bytes);

}  // namespace pravik::test
