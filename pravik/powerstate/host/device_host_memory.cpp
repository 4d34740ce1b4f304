// The host's memory: every block of an instance comes from its device's static pool, so the
// instance's whole state lies in the pool's buffer.
#include <cstring>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/powerstate/host/device_host_callbacks.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"

namespace pravik::powerstate::host {

namespace {

// The pool of the context's device, or null (no device, or a fifth device) after an Error line.
CStaticMemoryPoolManager* PoolFor(const KIVO_Context* context, const char* callback)
{
    CGraphicsDevice* device = DeviceOf(context);
    if (device == nullptr) {
        Error() << callback << " - Cannot find active device in CTool" << std::endl;
        return nullptr;
    }
    return CStaticMemoryPoolManager::Instance(device->GetBusNumber(), device->GetDevFn());
}

unsigned long long AddressNumber(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block);
}

}  // namespace

void* AllocateMemory(KIVO_Context* context, std::uint32_t size, std::uint32_t /*kind*/)
{
    CStaticMemoryPoolManager* pool = PoolFor(context, "KIVO_AllocateMemory");
    if (pool == nullptr) {
        return nullptr;
    }
    void* block = nullptr;
    pool->Allocate(size, &block);
    KIVO_LOG("KIVO_AllocateMemory size = %d, ptr = 0x%08llX\n", static_cast<int>(size),
             AddressNumber(block));
    return block;
}

WM_Result ReleaseMemory(KIVO_Context* context, void* block)
{
    KIVO_LOG("KIVO_ReleaseMemory ptr = 0x%08llX\n", AddressNumber(block));
    CStaticMemoryPoolManager* pool = PoolFor(context, "KIVO_ReleaseMemory");
    if (pool == nullptr) {
        return WM_Result_Failed;
    }
    if (!pool->Release(block)) {
        auto error = Error();
        error << "KIVO_ReleaseMemory - Error: ";
        AddressText(error, reinterpret_cast<std::uintptr_t>(block))
            << " is no block of the device's pool" << std::endl;
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result CopyMemory(KIVO_Context* /*context*/, const void* source, void* destination,
                     std::uint32_t size)
{
    if (destination == nullptr || source == nullptr) {
        return WM_Result_Failed;
    }
    std::memmove(destination, source, size);
    return WM_Result_OK;
}

WM_Result ZeroMemory(KIVO_Context* /*context*/, void* block, std::uint32_t size)
{
    if (block == nullptr) {
        return WM_Result_Failed;
    }
    std::memset(block, 0, size);
    return WM_Result_OK;
}

// The calling process keeps its own floating-point state.
WM_Result SaveFloatingPointState(KIVO_Context* /*context*/, void* /*buffer*/)
{
    return WM_Result_OK;
}

WM_Result RestoreFloatingPointState(KIVO_Context* /*context*/, void* /*buffer*/)
{
    return WM_Result_OK;
}

// Callers serialise their calls, so the callback runs at once on the calling thread.
WM_Result SyncExecution(KIVO_Context* /*context*/, KIVO_SyncCallback callback, void* argument,
                        std::uint32_t /*mode*/)
{
    auto debug = Debug();
    debug << "KIVO_SyncExecution : ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(callback)) << std::endl;
    if (callback == nullptr) {
        return WM_Result_Failed;
    }
    callback(argument);
    return WM_Result_OK;
}

}  // namespace pravik::powerstate::host
