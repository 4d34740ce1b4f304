#pragma once

#include <cstdint>

#include "pravik/device/controls/qvx_control.h"

// The video decoder's status of the Sorlen, Ravo and later discrete devices: whether it is
// busy, its latched decode error (QVX_STATUS, dword 15791: bit 1 active, bit 3 error, cleared by
// writing the register back with bit 3 clear) and a count of decode errors taken on request.
// A powered-off decoder answers no error and counts none, its status left unread.
class CUlmarQVXControl : public CQVXControl {
public:
    explicit CUlmarQVXControl(CGraphicsDevice* device)
        : CUlmarQVXControl(device, "CUlmarQVXControl")
    {
    }

    bool GetQVXStatus() override { return true; }
    bool IsQVXActive() override;
    bool IsDecodeErrorDetected() override;
    bool IsDecodeErrorCountSupported() override { return true; }
    bool ClearDecodeError() override;
    std::uint8_t IsErrorCountEnabled() override { return m_bCounting ? 1 : 0; }
    std::uint32_t GetCounter() override { return m_nErrors; }
    // Counts and clears a latched error; false while counting is off.
    bool CountDecodeError() override;
    bool ResetCounter() override;
    bool EnableErrorCount(std::uint8_t enable) override;

protected:
    // className names the class in the status reads' Debug lines.
    CUlmarQVXControl(CGraphicsDevice* device, const char* className)
        : CQVXControl(device), m_className(className)
    {
    }
    // The status register, logged after " <class>::<operation>".
    std::uint32_t ReadStatus(const char* operation);

private:
    void ClearLatchedError(std::uint32_t status);

    const char* m_className;

    std::uint32_t m_nErrors = 0;
    bool m_bCounting = false;
};
