#include "pravik/families/shared/voltage/apu_voltage_control.h"

#include <stdexcept>
#include <string>

CApuVoltageControl::CApuVoltageControl(CGraphicsDevice* device, const char* owner)
    : CVoltageControl(device), m_owner(owner)
{
    VDDNBSupported = true;
}

void CApuVoltageControl::NotAvailable(const char* operation) const
{
    throw std::logic_error(std::string(m_owner) + "::" + operation + "() not available");
}

double CApuVoltageControl::GetVDDC()
{
    NotAvailable("GetVDDC");
}

bool CApuVoltageControl::SetVDDC(double /*volts*/)
{
    NotAvailable("SetVDDC");
}

double CApuVoltageControl::GetVDDCI()
{
    NotAvailable("GetVDDCI");
}

bool CApuVoltageControl::SetVDDCI(double /*volts*/)
{
    NotAvailable("SetVDDCI");
}

double CApuVoltageControl::GetMVDDC()
{
    NotAvailable("GetMVDDC");
}

bool CApuVoltageControl::SetMVDDC(double /*volts*/)
{
    NotAvailable("SetMVDDC");
}

double CApuVoltageControl::GetMVDDQ()
{
    NotAvailable("GetMVDDQ");
}

bool CApuVoltageControl::SetMVDDQ(double /*volts*/)
{
    NotAvailable("SetMVDDQ");
}
