#pragma once

#include <string>
#include <vector>

// Other programs the library starts: run directly from an argument vector, never through a
// command interpreter.
namespace pravik::platform {

// True when the path names a regular file that the process may execute.
bool IsExecutableFile(const std::string& path);

// Starts the program at arguments[0] with the arguments and waits for it to end: its exit
// status, or -1 when it could not be started or did not end normally.
int RunProgram(const std::vector<std::string>& arguments);

}  // namespace pravik::platform
