#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/base/log_streams.h"

class CGraphicsDevice;

// A clock control (TClockControl) of an APU without the DPM monitor: setting it is unsupported
// (an Error line, false), and so is reading it (an Error line and the family's answer), the
// lines under the family's class name.
template <class TClockControl>
class CNoDPMMonitor : public TClockControl {
public:
    bool SetDPMMonitorControl(std::uint32_t /*id*/, std::uint32_t /*value*/) override
    {
        Error() << m_className << "::SetDPMMonitorControl - unsupported." << std::endl;
        return false;
    }
    bool GetDPMMonitorStatus(std::uint32_t /*id*/, std::uint32_t* /*status*/) override
    {
        Error() << m_className << ":GetDPMMonitorControl - unsupported." << std::endl;
        return m_statusAnswer;
    }

protected:
    CNoDPMMonitor(CGraphicsDevice* device, const char* className, bool statusAnswer)
        : TClockControl(device), m_className(className), m_statusAnswer(statusAnswer)
    {
    }

private:
    const char* m_className;
    bool m_statusAnswer;
};
