#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pravik::test {

// The library's version script.
std::filesystem::path ExportMapFile();

// The names the version script exports, in its order.
std::vector<std::string> ListedExports();

// Every export the public headers declare, with the names of its pointer parameters in order
// (none for an export without one or a data object).
std::map<std::string, std::vector<std::string>> DeclaredPointerParameters();
// The same with the names of its floating-point parameters taken by value.
std::map<std::string, std::vector<std::string>> DeclaredFloatingParameters();

}  // namespace pravik::test
