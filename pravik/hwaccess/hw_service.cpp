#include "pravik/hwaccess/hw_service.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/hwaccess/smdriver/hw_service_smdriver.h"
#include "pravik/hwaccess/tools/hw_service_gantrel.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/service_control.h"

namespace {

// Plain storage: still there however late the services go.
constinit std::array<void (*)(), CHWService::kMaxTeardownHooks> g_teardownHooks{};
constinit std::size_t g_teardownHookCount = 0;

void RunTeardownHooks()
{
    while (g_teardownHookCount > 0) {
        g_teardownHooks[--g_teardownHookCount]();
    }
}

// A service whose users release what they hold of it before its access objects go.
template <class Service>
struct HookedService {
    template <class... Args>
    explicit HookedService(Args&&... args) : service(std::forward<Args>(args)...)
    {
    }
    ~HookedService() { RunTeardownHooks(); }
    HookedService(const HookedService&) = delete;
    HookedService& operator=(const HookedService&) = delete;

    Service service;
};

CHWService* g_instance = nullptr;
CHWService* g_smDriverService = nullptr;
CHWService* g_toolsService = nullptr;

bool SMDriverDisabled()
{
    return pravik::GetConfigurationFlags().smDriverDisabled;
}

// Each service is a function-static object: built on the first call that succeeds (a call whose
// construction throws leaves it unbuilt for the next one) and destroyed at process exit, once
// the teardown hooks have run.
CHWService* LoadSMDriverService()
{
    static HookedService<CHWServiceSMDriver> hooked(pravik::GetDriverDirectory());
    return &hooked.service;
}

CHWService* LoadToolsService()
{
    static HookedService<CHWServiceGantrelWin32> hooked;
    return &hooked.service;
}

void LoadSMDriver()
{
    if (!pravik::platform::ServiceManagerPresent()) {
        Debug()
            << "CHWService::Instance() - no service manager on this system, SM driver not loaded."
            << std::endl;
        return;
    }
    Debug() << "CHWService::Instance() - loading SM driver. m_bSMDriverDisabled = " << std::dec
            << static_cast<int>(SMDriverDisabled()) << std::endl;
    if (SMDriverDisabled()) {
        Warning() << "CHWService::Instance() - SM driver loading disabled. Not loaded."
                  << std::endl;
        return;
    }
    try {
        g_smDriverService = LoadSMDriverService();
    } catch (const std::exception& error) {
        Debug() << "CHWService::Instance() - exception while loading SM driver : " << error.what()
                << std::endl;
        g_smDriverService = nullptr;
    }
    Debug() << "CHWService::Instance() - loading SM driver - done. " << std::endl;
}

void LoadToolsDriver()
{
    Debug() << "CHWService::Instance() - loading gantrel driver. " << std::endl;
    try {
        g_toolsService = LoadToolsService();
    } catch (const std::exception& error) {
        Debug() << "CHWService::Instance() - exception while loading Qor Tools driver : "
                << error.what() << std::endl;
        g_toolsService = nullptr;
    }
    Debug() << "CHWService::Instance() - loading gantrel driver - done. " << std::endl;
}

}  // namespace

CHWService::CHWService() = default;

CHWService::~CHWService() = default;

CHWService* CHWService::Instance()
{
    if (g_instance != nullptr) {
        return g_instance;
    }
    LoadSMDriver();
    LoadToolsDriver();
    g_instance = g_toolsService != nullptr ? g_toolsService : g_smDriverService;
    if (g_instance == nullptr) {
        Error() << "CHWService::Instance() - Fatal error - cannot find a suitable drivers. Access "
                   "to hardware denied."
                << std::endl;
        if (const std::string reason = pravik::platform::DriversUnavailable(); !reason.empty()) {
            throw std::runtime_error(reason);
        }
        throw std::runtime_error("Cannot obtain appropriate HWService instance. Check if supported kernel mode drivers "
                                 "are installed, and proper access privilege is given.");
    }
    return g_instance;
}

// Both settings live in the frame's process-wide store, which PRAVIK_Configure and
// PRAVIK_SetDriverPath write; like every configuration flag, "disabled" cannot be cleared.
bool CHWService::SetSMDriverDisabled(bool disabled)
{
    if (disabled) {
        pravik::SetConfigurationFlags(pravik::kConfigSMDriverDisabled);
    }
    return true;
}

bool CHWService::SetDriverPath(std::string path)
{
    pravik::SetDriverDirectory(path);
    return true;
}

bool CHWService::AddTeardownHook(void (*hook)())
{
    if (g_teardownHookCount == kMaxTeardownHooks) {
        Error() << "CHWService::AddTeardownHook() - no room for another hook." << std::endl;
        return false;
    }
    g_teardownHooks[g_teardownHookCount++] = hook;
    return true;
}

memory* CHWService::GetMemoryAccessKVA()
{
    if (g_smDriverService == nullptr) {
        throw std::runtime_error("GetMemoryAccessKVA() not Available.");
    }
    return g_smDriverService->GetMemoryAccessKVA();
}
