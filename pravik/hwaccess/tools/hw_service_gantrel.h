#pragma once

#include "pravik/hwaccess/hw_service.h"

// The hardware service over the tools driver.
class CHWServiceGantrelWin32 : public CHWService {
public:
    // Throws std::runtime_error when the tools driver cannot be opened.
    CHWServiceGantrelWin32();
    ~CHWServiceGantrelWin32() override;
};
