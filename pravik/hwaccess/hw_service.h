#pragma once

#include <cstddef>
#include <string>

class memory;
class MMIO;
class PCI;
class IO;
class MSR;
class pci_mmio;
class CResourceManager;

// The process-wide root of all hardware access. Instance() builds the services on first use
// and prefers the tools-driver service; callers use the access-object members directly.
class CHWService {
public:
    // Never null; throws std::runtime_error when no kernel driver can be used.
    static CHWService* Instance();
    // Act only before the first Instance() call.
    static bool SetSMDriverDisabled(bool disabled);
    static bool SetDriverPath(std::string path);
    // Registers a function that releases what still uses the services (devices, mappings). At
    // process exit the registered functions run, latest first and each once, before the first
    // service goes. False, with an Error line, once kMaxTeardownHooks are registered.
    static constexpr std::size_t kMaxTeardownHooks = 4;
    static bool AddTeardownHook(void (*hook)());

    virtual ~CHWService();
    // Memory read through a kernel virtual address: served by the low-level driver service.
    virtual memory* GetMemoryAccessKVA();

    CHWService(const CHWService&) = delete;
    CHWService& operator=(const CHWService&) = delete;

    memory* m_pMemoryAccess = nullptr;
    MMIO* m_pMemoryMappedIO = nullptr;
    PCI* m_pPCIConfigSpaceAccess = nullptr;  // the ECAM object when built, else the legacy object
    IO* m_pIOAccess = nullptr;
    MSR* m_pMSR = nullptr;
    pci_mmio* m_pPCIMMIO = nullptr;
    memory* m_pMemoryAccessKVA = nullptr;
    CResourceManager* m_pResourceManager = nullptr;
    PCI* m_pLegacyPCIAccess = nullptr;

protected:
    CHWService();
};
