#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pravik::test {

// Runs a program found on PATH with these arguments, without a shell; its standard output goes
// to output when one is given. The exit status, or -1 when it could not run.
int RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output = {});

// Whether a program of that name is on PATH.
bool HaveProgram(const std::string& name);

}  // namespace pravik::test
