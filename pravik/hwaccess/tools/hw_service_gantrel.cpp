#include "pravik/hwaccess/tools/hw_service_gantrel.h"

#include <memory>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/hwaccess/ecam/pci_mmio.h"
#include "pravik/hwaccess/resource_manager.h"
#include "pravik/hwaccess/tools/io_win.h"
#include "pravik/hwaccess/tools/memory_win.h"
#include "pravik/hwaccess/tools/mmio_win.h"
#include "pravik/hwaccess/tools/msr_win.h"
#include "pravik/hwaccess/tools/pci_win.h"

// Every access object opens its own handle of the tools driver; the first that cannot throws
// out of the constructor. Configuration access goes through the ECAM window when the ACPI tables
// describe one, else through the driver's own requests.
CHWServiceGantrelWin32::CHWServiceGantrelWin32()
{
    Debug() << "CHWServiceGantrelWin32::CHWServiceGantrelWin32() " << std::endl;
    auto memoryAccess = std::make_unique<memory_win>();
    auto mappedIO = std::make_unique<MMIO_win>();
    auto configAccess = std::make_unique<PCI_win>();
    auto portAccess = std::make_unique<IO_win>();
    auto msrAccess = std::make_unique<MSR_win>();
    Debug() << "m_pResourceManager" << std::endl;
    auto resourceManager = std::make_unique<CResourceManager>();
    m_pMemoryAccess = memoryAccess.release();
    m_pMemoryMappedIO = mappedIO.release();
    m_pPCIConfigSpaceAccess = configAccess.release();
    m_pIOAccess = portAccess.release();
    m_pMSR = msrAccess.release();
    m_pResourceManager = resourceManager.release();
    m_pLegacyPCIAccess = m_pPCIConfigSpaceAccess;
    try {
        m_pPCIMMIO = new pci_mmio(m_pMemoryMappedIO, m_pMemoryAccess);
        m_pPCIConfigSpaceAccess = m_pPCIMMIO;
    } catch (const std::runtime_error& error) {
        Warning() << "Error constructing PCIMMIO : " << error.what() << std::endl;
    }
    Debug() << "CHWServiceGantrelWin32::CHWServiceGantrelWin32() - done." << std::endl;
}

CHWServiceGantrelWin32::~CHWServiceGantrelWin32()
{
    delete m_pPCIConfigSpaceAccess;
    delete m_pMemoryAccess;
    delete m_pMemoryMappedIO;
    delete m_pIOAccess;
    delete m_pMSR;
    delete m_pResourceManager;
    if (m_pLegacyPCIAccess != m_pPCIConfigSpaceAccess) {
        delete m_pLegacyPCIAccess;
    }
}
