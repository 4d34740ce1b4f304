#include "pravik/platform/sim/acpi/rom_image_method.h"

#include <algorithm>
#include <span>

#include "pravik/platform/acpi_kit.h"
#include "pravik/platform/sim/trace.h"
#include "pravik/platform/trace_text.h"

namespace pravik::sim {

RomImageMethod::RomImageMethod(std::string path, RomImageBehaviour behaviour, Trace& trace)
    : m_path(std::move(path)), m_behaviour(std::move(behaviour)), m_trace(trace)
{
}

AcpiStatus RomImageMethod::operator()(const AcpiObjectList& arguments, AcpiBuffer* result) const
{
    if (arguments.count != 2 || arguments.pointer == nullptr || arguments.pointer[0].type != kAcpiTypeInteger ||
        arguments.pointer[1].type != kAcpiTypeInteger) {
        return kAcpiBadParameter;
    }
    const std::uint64_t offset = arguments.pointer[0].integer;
    const std::uint64_t length = arguments.pointer[1].integer;
    const AcpiStatus status = Serve(offset, length, result);
    if (m_trace.Enabled()) {
        m_trace.Append(platform::TraceText()
                           .Word("acpi")
                           .Word(m_path)
                           .Hex("offset", offset)
                           .Hex("length", length)
                           .Word("->")
                           .Dec("status", status)
                           .Hex("returned", status == kAcpiOk ? result->length - sizeof(AcpiObject) : 0)
                           .Text());
    }
    return status;
}

AcpiStatus RomImageMethod::Serve(std::uint64_t offset, std::uint64_t length, AcpiBuffer* result) const
{
    if (m_behaviour.failFrom && offset >= *m_behaviour.failFrom) {
        return kAcpiError;
    }
    const std::vector<std::uint8_t>& image = m_behaviour.image;
    if (m_behaviour.emptyAt.count(offset) != 0 || offset >= image.size()) {
        return AcpiStoreBufferResult({}, result);
    }
    const std::uint64_t wanted = m_behaviour.chunkLength.value_or(length);
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, image.size() - offset));
    return AcpiStoreBufferResult(std::span(image).subspan(static_cast<std::size_t>(offset), count), result);
}

}  // namespace pravik::sim
