#pragma once

#include <string>

#include "pravik/hwaccess/hw_service.h"

class CSMDriverServices;

// The hardware service over the low-level driver, which it installs as a service of the system,
// starts and opens; the build of the driver follows the operating system's version. At exit it
// stops and removes the service again.
class CHWServiceSMDriver : public CHWService {
public:
    // Throws std::runtime_error when no driver can be loaded.
    explicit CHWServiceSMDriver(std::string driverDirectory);
    ~CHWServiceSMDriver() override;

    // Throws std::runtime_error "Not Available" without a kernel-address object.
    memory* GetMemoryAccessKVA() override;

private:
    // Loads the driver, a second time after a stop and delete when the first fails.
    bool AttemptLoad(const char* name);
    // The driver build the version and the processor call for; sets the request layout.
    const char* ChooseAndLoadDriver();
    void CreateAccessObjects();

    CSMDriverServices* m_pDriverServices = nullptr;
    bool m_bUse64BitRequests = false;
};
