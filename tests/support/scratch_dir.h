#pragma once

#include <filesystem>
#include <string>

namespace pravik::test {

// Creates a new, empty directory under the system's temporary directory.
std::filesystem::path MakeScratchDir();

// Whole contents of a file, or an empty string when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes text to a file, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& text);

}  // namespace pravik::test
