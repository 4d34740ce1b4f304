#pragma once

class CGraphicsDevice;

// What every control of a graphics device has: the device that owns it (not owned here). The
// device deletes its controls through this virtual destructor.
class CDeviceControl {
public:
    explicit CDeviceControl(CGraphicsDevice* device) : m_pDevice(device) {}
    virtual ~CDeviceControl() = default;

    CDeviceControl(const CDeviceControl&) = delete;
    CDeviceControl& operator=(const CDeviceControl&) = delete;

protected:
    CGraphicsDevice* m_pDevice;
};
