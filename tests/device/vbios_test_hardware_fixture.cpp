/*
 * Runs command tables against a simulated register file and turns every hardware access into a
 * line of text that tests can compare. RunSource assembles the source into an image and hands it
 * to RunImageTable, which points a context at the image and the parameters and lets the
 * interpreter call back into the hardware object. The access overrides funnel into Read and Write,
 * which share one register map and one trace, so the order of the trace is the order of the
 * accesses.
 */
#include "tests/device/vbios_test_hardware.h"

#include <sstream>

#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace pravik::test {

namespace {

// Taking 32 bits makes a post code print as a number; a uint8_t sent to the stream would come out
// as a character. Digits are lower case and unpadded: 18640 gives 0x48d0.
std::string HexText(std::uint32_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

}  // namespace

void RegisterMapHardware::DelayMilliseconds(std::uint32_t count)
{
    // The total is kept in microseconds for both kinds of delay, while the trace keeps the unit
    // that was asked for.
    delayedMicroseconds += count * 1000;
    trace.push_back("DELAY_MS " + std::to_string(count));
}

void RegisterMapHardware::DelayMicroseconds(std::uint32_t count)
{
    delayedMicroseconds += count;
    trace.push_back("DELAY_US " + std::to_string(count));
}

std::uint32_t RegisterMapHardware::ReadRegister(std::uint32_t index)
{
    return Read("R", index);
}

void RegisterMapHardware::WriteRegister(std::uint32_t index, std::uint32_t value)
{
    Write("W", index, value);
}

std::uint32_t RegisterMapHardware::ReadIndReg32(std::uint32_t index)
{
    return Read("IR", index);
}

void RegisterMapHardware::WriteIndReg32(std::uint32_t index, std::uint32_t value)
{
    Write("IW", index, value);
}

void RegisterMapHardware::PostCode(std::uint8_t code)
{
    trace.push_back("POST " + HexText(code));
}

// The width only goes into the trace text; the value is neither masked nor shifted to it.
std::uint32_t RegisterMapHardware::ReadPCIReg(std::uint32_t index, unsigned bits)
{
    return Read(("PCI R" + std::to_string(bits)).c_str(), index);
}

void RegisterMapHardware::WritePCIReg(std::uint32_t index, std::uint32_t value, unsigned bits)
{
    Write(("PCI W" + std::to_string(bits)).c_str(), index, value);
}

std::uint32_t RegisterMapHardware::ReadSysIOReg(std::uint32_t index, unsigned bits)
{
    return Read(("IO R" + std::to_string(bits)).c_str(), index);
}

std::uint32_t RegisterMapHardware::ReadFrameBuffer32(std::uint32_t index)
{
    return Read("FB R", index);
}

void RegisterMapHardware::WritePLL32(std::uint32_t index, std::uint32_t value)
{
    Write("PLL W", index, value);
}

void RegisterMapHardware::SetBitsAfterReads(std::uint32_t index, std::uint32_t bits,
                                            std::uint32_t reads)
{
    // Setting a register again replaces its earlier entry and restarts the count of reads at zero.
    flips[index] = Flip{bits, reads};
}

std::uint32_t RegisterMapHardware::Read(const char* kind, std::uint32_t index)
{
    // A register never written reads as 0, and this lookup also leaves an entry for it in the map.
    std::uint32_t value = registers[index];
    const auto flip = flips.find(index);
    // The count goes up before the comparison: with reads = 3, the first two reads lack the bits
    // and the third has them. They are added to the returned value only, so a later write does not
    // clear them.
    if (flip != flips.end() && ++flip->second.seen >= flip->second.reads) {
        value |= flip->second.bits;
    }
    Record(kind, index, value);
    return value;
}

void RegisterMapHardware::Write(const char* kind, std::uint32_t index, std::uint32_t value)
{
    registers[index] = value;
    Record(kind, index, value);
}

void RegisterMapHardware::Record(const std::string& kind, std::uint32_t index,
                                 std::uint32_t value)
{
    trace.push_back(kind + " " + HexText(index) + " = " + HexText(value));
}

TableRun RunImageTable(const std::vector<std::uint8_t>& image, std::uint8_t index,
                       std::vector<std::uint32_t> parameters, CCommandTableHardware& hardware)
{
    CommandTableContext context;
    context.parameterSpace = parameters.data();
    context.parameterSpaceDwords = static_cast<std::uint32_t>(parameters.size());
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    // The table works directly on the vector's storage, so the parameters may be moved out only
    // after the run.
    const std::uint32_t result = RunCommandTable(context, index, hardware);
    return {result, std::move(parameters)};
}

TableRun RunSource(std::string_view source, std::vector<std::uint32_t> parameters,
                   RegisterMapHardware& hardware, std::string_view indirectIo)
{
    sim::VbiosImageBuilder builder;
    builder.SetCommandTableSource(1, source);
    if (!indirectIo.empty()) {
        builder.SetIndirectIoSource(indirectIo);
    }
    // The built image is a temporary that lives until this full expression ends, which covers the
    // whole run.
    return RunImageTable(builder.Build(), 1, std::move(parameters), hardware);
}

}  // namespace pravik::test
