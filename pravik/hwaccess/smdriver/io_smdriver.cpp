#include "pravik/hwaccess/smdriver/io_smdriver.h"

#include "pravik/hwaccess/smdriver/sm_driver_services.h"

IO_smdriver::IO_smdriver(CSMDriverServices* services) : m_pServices(services) {}

void IO_smdriver::setCPU(const ProcessorRecord*) {}

bool IO_smdriver::readByte(std::uint16_t port, std::uint8_t* value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->ReadPort8(port, value, failure);
}

bool IO_smdriver::writeByte(std::uint16_t port, std::uint8_t value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->WritePort8(port, value, failure);
}

bool IO_smdriver::readWord(std::uint16_t port, std::uint16_t* value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->ReadPort16(port, value, failure);
}

bool IO_smdriver::writeWord(std::uint16_t port, std::uint16_t value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->WritePort16(port, value, failure);
}

bool IO_smdriver::readDWord(std::uint16_t port, std::uint32_t* value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->ReadPort32(port, value, failure);
}

bool IO_smdriver::writeDWord(std::uint16_t port, std::uint32_t value, bool)
{
    char failure[CSMDriverServices::kFailureTextSize];
    return m_pServices->WritePort32(port, value, failure);
}
