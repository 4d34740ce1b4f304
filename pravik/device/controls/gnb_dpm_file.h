#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pravik/device/controls/gnb_dpm_control.h"

// The LCLK DPM settings file of the APU families: text lines ending in the family's line end
// (CR LF or LF; a reader takes either). A line whose first character is ";" is a comment;
// "SIG=GNBLCLKDPM00" names the format; every other line is a record of a key, an index and a
// value in decimal, the fields parted by any run of commas, blanks and "=". Which keys a
// family's file holds, and in what order, is the family's key table. Records take effect as
// they are read: a wrong signature ends the load with false and a line of more than
// kLongestLine characters ends the reading, each keeping the records read before it.
namespace pravik::gnbdpm {

inline constexpr std::size_t kLongestLine = 254;
inline constexpr std::uint64_t kLargestFile = 1024 * 1024;

using Getter = bool (CGNBDPMControl::*)(std::uint32_t, std::uint32_t*);
using Setter = bool (CGNBDPMControl::*)(std::uint32_t, std::uint32_t);

// One key of a family's file: records for indices 0 to count - 1. A key with a group comment
// starts a group of the written file with that comment line.
struct FileKey {
    const char* groupComment;
    const char* name;
    std::uint32_t count;
    Getter get;
    Setter set;
};

struct FileLayout {
    // The class the log lines name ("CGlentGNBDPMControl").
    const char* className;
    // The second line of the written file, between the two rules.
    const char* title;
    std::span<const FileKey> keys;
    // What ends every written line ("\r\n" or "\n").
    const char* lineEnd;
};

// Writes the file, created or truncated (a link at the path is refused); a value the getter
// does not give is written "####". False, with an Error line, only when the file cannot be
// created.
bool SaveFile(CGNBDPMControl& control, const FileLayout& layout, const std::string& path);
// Applies the records of the file (a link at the path is refused) through the setters, in the
// file's order. Records that do not read or that a setter refuses get an Error line each and
// do not stop the load; a line that is too long gets one and ends it with true. False when the
// file cannot be read (nothing is applied) or a signature is wrong (the records above it stay).
bool LoadFile(CGNBDPMControl& control, const FileLayout& layout, const std::string& path);
// LoadFile's work on the file's text.
bool LoadText(CGNBDPMControl& control, const FileLayout& layout, std::string_view text);
// The text SaveFile writes.
std::string SaveText(CGNBDPMControl& control, const FileLayout& layout);

}  // namespace pravik::gnbdpm
