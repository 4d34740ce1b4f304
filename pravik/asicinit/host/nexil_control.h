#pragma once

class CGraphicsDevice;

// The device control through which the library runs the ASIC initialisation library once for
// a device and records, in bit 30 of the device's status scratch register, that it has run.
class CNexilControl {
public:
    explicit CNexilControl(CGraphicsDevice* device) : m_pDevice(device) {}
    virtual ~CNexilControl() = default;

    CNexilControl(const CNexilControl&) = delete;
    CNexilControl& operator=(const CNexilControl&) = delete;

    // Runs the library unless the scratch register says it has run (force runs it anyway),
    // or only sets the mark (markOnly); true when the mark is in place afterwards.
    virtual bool NexilInit(bool force, bool markOnly);
    // True when bit 30 of the device's status scratch register is set.
    virtual bool GetNexilInitStatus();

private:
    bool RunLibrary();
    bool SetMark();

    CGraphicsDevice* m_pDevice;
};
