#include "pravik/hwaccess/tools/io_win.h"

#include "pravik/hwaccess/tools/thread_pin.h"

namespace {

template <typename T>
using PortRead = bool (ToolsInterface::*)(std::uint16_t, T*, RequestStatus*);
template <typename T>
using PortWrite = bool (ToolsInterface::*)(std::uint16_t, T, RequestStatus*);

template <typename T>
constexpr PortRead<T> ReadRequest()
{
    if constexpr (sizeof(T) == 1) {
        return &ToolsInterface::IoctlReadPort8;
    } else if constexpr (sizeof(T) == 2) {
        return &ToolsInterface::IoctlReadPort16;
    } else {
        return &ToolsInterface::IoctlReadPort32;
    }
}

template <typename T>
constexpr PortWrite<T> WriteRequest()
{
    if constexpr (sizeof(T) == 1) {
        return &ToolsInterface::IoctlWritePort8;
    } else if constexpr (sizeof(T) == 2) {
        return &ToolsInterface::IoctlWritePort16;
    } else {
        return &ToolsInterface::IoctlWritePort32;
    }
}

}  // namespace

IO_win::IO_win(const ProcessorRecord* processor) : m_access(processor) {}

void IO_win::setCPU(const ProcessorRecord* processor)
{
    m_access.SetProcessor(processor);
}

template <typename T>
bool IO_win::Read(std::uint16_t port, T* value, bool noPin)
{
    constexpr PortRead<T> kRequest = ReadRequest<T>();
    const ThreadPin pin(m_access.Processor(), noPin);
    RequestStatus status;
    const bool called = (m_access.Driver().*kRequest)(port, value, &status);
    return Succeeded(called, status);
}

template <typename T>
bool IO_win::Write(std::uint16_t port, T value, bool noPin)
{
    constexpr PortWrite<T> kRequest = WriteRequest<T>();
    const ThreadPin pin(m_access.Processor(), noPin);
    RequestStatus status;
    const bool called = (m_access.Driver().*kRequest)(port, value, &status);
    return Succeeded(called, status);
}

bool IO_win::readByte(std::uint16_t port, std::uint8_t* value, bool noPin)
{
    return Read(port, value, noPin);
}

bool IO_win::writeByte(std::uint16_t port, std::uint8_t value, bool noPin)
{
    return Write(port, value, noPin);
}

bool IO_win::readWord(std::uint16_t port, std::uint16_t* value, bool noPin)
{
    return Read(port, value, noPin);
}

bool IO_win::writeWord(std::uint16_t port, std::uint16_t value, bool noPin)
{
    return Write(port, value, noPin);
}

bool IO_win::readDWord(std::uint16_t port, std::uint32_t* value, bool noPin)
{
    return Read(port, value, noPin);
}

bool IO_win::writeDWord(std::uint16_t port, std::uint32_t value, bool noPin)
{
    return Write(port, value, noPin);
}
