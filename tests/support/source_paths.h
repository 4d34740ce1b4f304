#pragma once

#include <filesystem>

namespace pravik::test {

// The source tree the tests were configured from.
std::filesystem::path SourceDir();

// The folder of real third-party files some tests read; they skip when it is absent.
std::filesystem::path SharedDataDir();

}  // namespace pravik::test
