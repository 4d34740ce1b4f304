#pragma once

#include <memory>

#include "pravik/board/current_sensors/ads1112.h"
#include "pravik/device/controls/current_control.h"

// The core current as the voltage of input 2 of an ADS1112 converter.
class CADS1112CurrentControl : public CCurrentControl {
public:
    // Throws std::runtime_error when the converter does not answer.
    CADS1112CurrentControl(CGraphicsDevice* device, std::uint32_t line);

    // Source 0 only.
    double GetCurrent(std::uint32_t source) override;

private:
    std::unique_ptr<CADS1112> m_pConverter;
};
