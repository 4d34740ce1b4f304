#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/display_protocol.h"
#include "pravik/platform/modules.h"

// The display driver's library, loaded at run time: its adapters and the driver's power-state
// requests, carried as escape records through its Send entry. A wrapper whose library is
// absent, lacks an entry or refused to start answers -2 (or false) and sends nothing.
class CYadxWrapper {
public:
    // The table's structure size is a u16: a driver reporting a larger table is not believed.
    static constexpr std::uint32_t kMaxWMTableSize = 0x10000;

    CYadxWrapper();
    ~CYadxWrapper();
    CYadxWrapper(const CYadxWrapper&) = delete;
    CYadxWrapper& operator=(const CYadxWrapper&) = delete;

    int GetNumberOfAdapters(int* count);
    // Fills records (kAdapterRecordSize bytes each) up to byteSize.
    int AdapterInfoGet(void* records, int byteSize);
    int GetAdapterActive(int adapter, int* active);
    int GetAccessibility(int adapter, int* accessible);
    int GetNumWMStates(int adapter, std::uint32_t* count);
    int GetWMTableSize(int adapter, std::uint32_t* size);
    // The driver's copy of the table, size bytes; all zero when the driver refuses.
    int GetWMTable(int adapter, std::uint8_t* buffer, std::uint32_t size);
    int GetCurrentWMState(int adapter, std::uint32_t* state);
    // Sends the table and, when the driver took it, makes the driver switch to it.
    bool WriteWattmodeTable(int adapter, const std::uint8_t* table, std::uint32_t size,
                            std::uint32_t writeFlags);
    // mode is 0-based; the driver is sent mode + 1.
    int SetWMMode(int adapter, std::uint32_t mode);
    // Restarts the driver's power-state handling between two 100 ms sleeps.
    bool RestartWattmode(int adapter);

private:
    // Sends the record (its first inputSize bytes) with a reply area of replySize bytes behind
    // it; the Send result. The reply is at record.data() + inputSize.
    int Send(int adapter, std::vector<std::uint8_t>& record, std::uint32_t inputSize,
             std::uint32_t replySize);
    int PowerStateInfo(int adapter, std::uint32_t which, std::uint32_t* value);
    void Bind();

    pravik::platform::display::CreateFunction m_pCreate = nullptr;
    pravik::platform::display::DestroyFunction m_pDestroy = nullptr;
    pravik::platform::display::AdapterCountFunction m_pAdapterCount = nullptr;
    pravik::platform::display::AdapterInfoFunction m_pAdapterInfo = nullptr;
    pravik::platform::display::AdapterFlagFunction m_pActive = nullptr;
    pravik::platform::display::AncillaryFunction m_pAncillaryDevices = nullptr;
    pravik::platform::display::SendFunction m_pSend = nullptr;
    pravik::platform::display::AdapterFlagFunction m_pAccessibility = nullptr;
    pravik::platform::display::ModeSwitchFunction m_pModeSwitch = nullptr;
    pravik::platform::ModuleHandle m_hModule = pravik::platform::kNoModule;
    bool m_bReady = false;
};
