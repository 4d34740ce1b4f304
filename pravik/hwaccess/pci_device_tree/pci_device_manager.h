#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

namespace pravik {

class CPCIDevice;

// Every PCI function of the machine, found by scanning configuration space, one node each in
// detection order, with bridges linked to the functions behind them.
class CPCIDeviceManager {
public:
    // The process-wide manager; scans the buses first whenever it has no root.
    static CPCIDeviceManager* Instance();

    virtual CPCIDevice* CreateDevice(std::uint8_t bus, std::uint8_t device, std::uint8_t function);
    virtual ~CPCIDeviceManager();

    CPCIDeviceManager(const CPCIDeviceManager&) = delete;
    CPCIDeviceManager& operator=(const CPCIDeviceManager&) = delete;

    void DetectDevices();
    CPCIDevice* FindDevice(std::uint8_t bus, std::uint8_t device, std::uint8_t function) const;
    CPCIDevice* GetFirstDevice();
    CPCIDevice* GetNextDevice();
    void ReleaseDevices();

    CPCIDevice* GetRoot() const { return m_pRoot; }
    CPCIDevice* GetISABridge() const { return m_pISABridge; }
    std::uint32_t GetISABridgeIOBase() const { return m_ISABridgeIOBase; }

protected:
    CPCIDeviceManager() = default;

private:
    enum class Probe { NextFunction, EndDevice };

    void ScanBuses(std::uint16_t busCount);
    Probe ProbeFunction(std::uint8_t bus, std::uint8_t device, std::uint8_t function);
    bool IsInvalidFunction(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                           std::uint32_t id, std::uint32_t classCode, std::uint32_t header) const;
    void RecordISABridge(CPCIDevice* device);
    bool BuildDeviceTree(CPCIDevice* node);
    void DumpDeviceTree();
    void DumpNode(CPCIDevice* node);
    void LinkMultiFunctionDevices();
    void ReportMissingParents();

    std::vector<std::unique_ptr<CPCIDevice>> m_Devices;
    CPCIDevice* m_pRoot = nullptr;
    CPCIDevice* m_pISABridge = nullptr;
    std::uint32_t m_ISABridgeIOBase = 0xFFFF;
    std::size_t m_Iterator = 0;
    std::uint16_t m_DevicesPerBus = 32;
    std::uint16_t m_FunctionsPerDevice = 8;
    // Buses whose functions have been placed below a bridge during the current tree build.
    std::bitset<256> m_VisitedBuses;
    int m_DumpDepth = 0;
};

}  // namespace pravik
