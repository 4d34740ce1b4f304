#pragma once

#include <string>

#include "pravik/hwaccess/hw_service.h"

// The hardware service over the low-level driver. The platform offers no low-level driver yet,
// so building it reports that the driver cannot be loaded.
class CHWServiceSMDriver : public CHWService {
public:
    // Throws std::runtime_error when no driver can be loaded.
    explicit CHWServiceSMDriver(std::string driverDirectory);
    ~CHWServiceSMDriver() override;
};
