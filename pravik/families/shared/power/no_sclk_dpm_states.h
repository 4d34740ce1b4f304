#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class CGraphicsDevice;

namespace pravik {

// Throws std::runtime_error "<className>::<operation>() not implemented".
[[noreturn]] inline void ThrowNotImplemented(const char* className, const char* operation)
{
    throw std::runtime_error(std::string(className) + "::" + operation + "() not implemented");
}

}  // namespace pravik

// A clock control of a family without the SCLK DPM-state operations of the later families:
// each of the five throws std::runtime_error "<class>::<operation>() not implemented", the
// class named by the family's control.
template <class TClockControl>
class CNoSclkDPMStates : public TClockControl {
public:
    bool currentSclkDPMStatus() override
    {
        pravik::ThrowNotImplemented(m_className, "currentSclkDPMStatus");
    }
    std::uint32_t currentSclkDPMState() override
    {
        pravik::ThrowNotImplemented(m_className, "currentSclkDPMState");
    }
    bool SetSclkDPMStatus(std::uint32_t /*status*/) override
    {
        pravik::ThrowNotImplemented(m_className, "SetSclkDPMStatus");
    }
    bool ForceSclkDPMState(std::uint32_t /*state*/) override
    {
        pravik::ThrowNotImplemented(m_className, "ForceSclkDPMState");
    }
    bool RestoreSclkDPMState() override
    {
        pravik::ThrowNotImplemented(m_className, "RestoreSclkDPMState");
    }

protected:
    CNoSclkDPMStates(CGraphicsDevice* device, const char* className)
        : TClockControl(device), m_className(className)
    {
    }
    const char* ClassName() const { return m_className; }

private:
    const char* m_className;
};
