/*
 * Maps accesses to a memory window onto the configuration spaces of the machine's PCI bus. Read
 * and Write hand the access to ForEachPiece, which cuts it where it passes four bytes or the end
 * of a function's 4 KB, and LocationAt names the function each piece belongs to. Pieces are joined
 * and split low bytes first. Note traces the access once as a whole, under the location and
 * register of its first byte, however many pieces it takes.
 */
#include "pravik/platform/sim/ecam_model.h"

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

namespace {

const ModelRegistration<EcamModel> kRegistration("ecam");

constexpr unsigned kBusShift = 20;
constexpr std::uint64_t kFunctionSpace = 0x1000;

}  // namespace

EcamModel::EcamModel(const ModelSetup& setup)
    : m_pci(setup.machine.Pci()),
      m_trace(setup.machine.GetTrace()),
      m_segment(static_cast<std::uint8_t>(NumberOr(setup.params, "segment", setup.where + ".params", 0xFF, 0))),
      m_firstBus(static_cast<std::uint8_t>(NumberOr(setup.params, "first_bus", setup.where + ".params", 0xFF, 0)))
{
    CheckObject(setup.params, setup.where + ".params", {"segment", "first_bus"});
    // The window may cover only the buses from first_bus to 255: first_bus 0xF0 leaves 16 buses,
    // so at most 0x1000000 bytes. Beyond that the 8-bit bus number in LocationAt would wrap round
    // to bus 0.
    if (setup.size > (std::uint64_t{256} - m_firstBus) << kBusShift) {
        throw MachineError(setup.where + ".size: the window runs past bus 255");
    }
}

PciLocation EcamModel::LocationAt(std::uint64_t offset) const
{
    // With first_bus 0, offset 0x1A3010 gives bus 1, device 0x14, function 3; the low 12 bits,
    // 0x010, are the register and are left to the callers.
    return PciLocation{m_segment, static_cast<std::uint8_t>(m_firstBus + (offset >> kBusShift)),
                       static_cast<std::uint8_t>((offset >> 15) & 0x1F), static_cast<std::uint8_t>((offset >> 12) & 0x7)};
}

unsigned EcamModel::PieceAt(std::uint64_t offset, unsigned left)
{
    // Four bytes at offset 0xFFE give a piece of 2, and the other 2 start the next function at
    // register 0. The result is never 0 while bytes are left, so the loop in ForEachPiece ends.
    return static_cast<unsigned>(std::min<std::uint64_t>({left, 4, kFunctionSpace - offset % kFunctionSpace}));
}

void EcamModel::Note(const char* access, std::uint64_t offset, unsigned width, std::uint64_t value)
{
    if (!m_trace.Enabled()) {
        return;
    }
    const PciLocation location = LocationAt(offset);
    platform::TraceText line;
    line.Word("ecam")
        .Word(access)
        .Hex("bus", location.bus)
        .Hex("device", location.device)
        .Hex("function", location.function)
        .Dec("width", width)
        .Hex("reg", offset % kFunctionSpace);
    if (access == std::string_view("READ")) {
        line.Word("->");
    }
    m_trace.Append(line.Hex("data", value).Text());
}

template <typename Access>
void EcamModel::ForEachPiece(std::uint64_t offset, unsigned width, Access access) const
{
    for (unsigned done = 0; done < width;) {
        const std::uint64_t at = offset + done;
        const unsigned piece = PieceAt(at, width - done);
        access(LocationAt(at), static_cast<std::uint16_t>(at % kFunctionSpace), piece, 8 * done);
        done += piece;
    }
}

std::uint64_t EcamModel::Read(std::uint64_t offset, unsigned width)
{
    std::uint64_t value = 0;
    ForEachPiece(offset, width, [&](const PciLocation& location, std::uint16_t reg, unsigned piece, unsigned shift) {
        value |= std::uint64_t{m_pci.Read(location, reg, piece)} << shift;
    });
    // The read is noted after the bus access because its data is known only then; Write notes
    // first, so its line comes before the bus sees the write.
    Note("READ", offset, width, value);
    return value;
}

void EcamModel::Write(std::uint64_t offset, unsigned width, std::uint64_t value)
{
    Note("WRITE", offset, width, value);
    ForEachPiece(offset, width, [&](const PciLocation& location, std::uint16_t reg, unsigned piece, unsigned shift) {
        m_pci.Write(location, reg, piece, static_cast<std::uint32_t>(value >> shift));
    });
}

}  // namespace pravik::sim
