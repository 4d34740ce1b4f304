#include "pravik/board/clock_chips/ics_programmable.h"

#include <utility>

namespace {

constexpr std::size_t kProgramEnableRegister = 10;
constexpr std::uint8_t kProgramEnable = 0x80;

template <class Value>
bool Fail(Value* out)
{
    *out = Value{};
    return false;
}

}  // namespace

CICSProgrammable::CICSProgrammable(CSMBUS* smbus, std::size_t registers, std::string name)
    : m_pSMBus(smbus), m_Image(registers, 0), m_Name(std::move(name))
{
}

bool CICSProgrammable::SetFrequency(int /*output*/, std::uint32_t /*mhz*/, bool /*restoreDefault*/)
{
    return false;
}

bool CICSProgrammable::GetFrequency(int /*output*/, double* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetDefaultFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetMaxFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetMinFrequency(int /*output*/, std::uint32_t* mhz)
{
    return Fail(mhz);
}

bool CICSProgrammable::GetOutputName(int /*output*/, const char** name)
{
    *name = nullptr;
    return false;
}

void CICSProgrammable::SetProgramEnable(bool enable)
{
    std::uint8_t& reg = m_Image[kProgramEnableRegister];
    reg = static_cast<std::uint8_t>(enable ? (reg | kProgramEnable) : (reg & ~kProgramEnable));
}
