#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pravik::test {

// The library's version script.
std::filesystem::path ExportMapFile();

// The names the version script exports, in its order.
std::vector<std::string> ListedExports();

}  // namespace pravik::test
