#include "tests/support/source_paths.h"

// Only this file carries the configured paths, so the other test sources compile the same in
// every checkout.
namespace pravik::test {

std::filesystem::path SourceDir()
{
    return PRAVIK_SOURCE_DIR;
}

std::filesystem::path SharedDataDir()
{
    return PRAVIK_SHARED_DATA_DIR;
}

}  // namespace pravik::test
