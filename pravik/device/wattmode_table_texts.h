#pragma once

#include <cstdint>
#include <string>

// The pieces of a power-state table's mode texts that every layout writes alike.
namespace wattmode {

// The names of the classification words' class and bits, and of the caps and settings, joined
// by ", ".
std::string ClassNames(std::uint16_t classification, std::uint16_t second);
std::string CapsNames(std::uint32_t caps);
// Lower-case hexadecimal digits with leading zeros.
std::string Hex(std::uint32_t value, int digits);
// Volts of a millivolt value: in the stream's default floating format, or with 4 decimals.
std::string Volts(std::uint32_t millivolts);
std::string FixedVolts(std::uint32_t millivolts);
// The value left-aligned in a field of at least width characters.
std::string LeftJustified(std::uint32_t value, int width);

// The mode's summary line: "Mode = <mode> : <class names> : <caps names>".
std::string ModeSummary(std::uint32_t mode, const std::uint8_t* nonClock);
// The detailed text's first lines of the mode with its non-clock record: the mode, the
// classification and its names, the temperatures, the caps and settings and their names.
std::string ModeHeading(std::uint32_t mode, const std::uint8_t* nonClock);
// The four texts of a mode, and the one a detail asks for: 0 the summary line, 1 the state
// lines, 3 the first level, any other the full text.
struct ModeTexts {
    std::string summary;
    std::string states;
    std::string firstLevel;
    std::string full;
};
std::string TextOfDetail(const ModeTexts& texts, std::uint32_t detail);
// The video clocks (MHz) after the full text and the state lines.
void AddVideoClocks(ModeTexts& texts, std::uint32_t dclk, std::uint32_t vclk);
// The text into the caller's buffer, cut to size - 1 characters and terminated; nothing for a
// size of 0.
void CopyModeText(const std::string& text, char* buffer, std::uint32_t size);

}  // namespace wattmode
