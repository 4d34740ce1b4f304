#pragma once

#include <string>
#include <string_view>

#include "pravik/platform/files.h"

// The files the family controls read and write at a caller's or a fixed name: a link at the
// name is refused, not followed, and the absolute path used goes to the log as an Info line
// "<who> - file = <path>".
namespace control_files {

inline constexpr std::uint64_t kLargestInput = 16u << 20;

// The path with the working directory before a relative one.
std::string AbsolutePath(const std::string& path);

// The whole file, at most kLargestInput bytes; false with the platform's reason on Debug.
bool ReadInput(std::string_view who, const std::string& path, std::string* content);

// Opens the file for writing from its start; false with the platform's reason on Debug.
bool OpenOutput(std::string_view who, const std::string& path, pravik::platform::OutputFile* file);

// Whether the file can be opened for reading, without a log line.
bool CanRead(const std::string& path);

}  // namespace control_files
