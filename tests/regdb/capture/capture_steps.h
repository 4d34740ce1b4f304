#pragma once

#include <string>
#include <vector>

// Steps of capture tests through the device's register-capture control (capture_device.h).
namespace pravik::test {

// Writes the text as "input.zri" ("golden.zrg") and loads it; the error text the load gave.
bool LoadInputText(const std::string& text, std::string& error);
bool LoadGoldenText(const std::string& text, std::string& error);

// Starts a log of the lists as they stand ("lists.zlog"), closes it and dumps it: the lines of
// the dump, which show the definitions and, with a golden file, the features.
std::vector<std::string> DumpOfLists();
// The "index," lines of the one-time and of the periodic definitions in such a dump.
std::string OneTimeDefinitions();
std::string PeriodicDefinitions();
// The feature section of such a dump, without its heading.
std::vector<std::string> FeatureSection();

}  // namespace pravik::test
