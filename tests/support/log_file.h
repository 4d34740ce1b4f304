#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pravik::test {

// The lines of a text file without their line ends; empty when the file cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// A log line without its leading "[sss:mmm] " stamp; the line unchanged when it has none.
std::string WithoutStamp(const std::string& line);

// The lines of a log file, each without its stamp.
std::vector<std::string> ReadLogLines(const std::filesystem::path& path = "TOOL.LOG");

// Whether a log line starts with a well-formed "[sss:mmm] " stamp.
bool HasStamp(const std::string& line);

}  // namespace pravik::test
