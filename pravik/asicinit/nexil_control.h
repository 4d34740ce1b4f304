#pragma once

class CGraphicsDevice;

// The device control through which the library records, in a scratch register of the device,
// that the ASIC initialisation library has run for it.
class CNexilControl {
public:
    explicit CNexilControl(CGraphicsDevice* device) : m_pDevice(device) {}
    virtual ~CNexilControl() = default;

    CNexilControl(const CNexilControl&) = delete;
    CNexilControl& operator=(const CNexilControl&) = delete;

    // True when bit 30 of the device's status scratch register is set.
    virtual bool GetNexilInitStatus();

private:
    CGraphicsDevice* m_pDevice;
};
