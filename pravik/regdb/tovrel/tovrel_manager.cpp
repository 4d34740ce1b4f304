/*
 * Finds or makes the wrapper for a pair of PCI ids. GetWrapper searches the kept wrappers first;
 * on a miss it makes a new one, and Load fills that by reading a file or by sharing the chip of a
 * wrapper that already has the file. Standard exceptions from loading reach the caller as one
 * std::runtime_error.
 */
#include "pravik/regdb/tovrel/tovrel_manager.h"

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* kFileFailure = "failed to open TOVREL file :";
constexpr const char* kPciIdFailure = "failed to open TOVREL by PCI vendor/device ID (not recongized)";
constexpr const char* kNoWrapper = "failed to obtain an appropriate TOVREL wrapper object";

}  // namespace

CTovrelManager* CTovrelManager::Instance()
{
    static CTovrelManager manager;
    return &manager;
}

CTovrelWrapper* CTovrelManager::GetWrapper(std::uint32_t vendorId, std::uint32_t deviceId, const std::string& path)
{
    for (const auto& wrapper : wrappers) {
        // Only the ids are compared: when they match, the path argument plays no part.
        if (wrapper->GetVendorID() == vendorId && wrapper->GetDeviceID() == deviceId) {
            return wrapper.get();
        }
    }
    std::unique_ptr<CTovrelWrapper> wrapper;
    try {
        wrapper = std::make_unique<CTovrelWrapper>();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(kNoWrapper);
    }
    const std::string failure = path.empty() ? std::string(kPciIdFailure) : kFileFailure + path;
    try {
        Load(*wrapper, vendorId, deviceId, path);
    } catch (const std::exception&) {
        throw std::runtime_error(failure);
    }
    // Load returns quietly when the ids have no chip file, so the absence of an exception does not
    // yet prove success.
    if (!wrapper->IsLoaded()) {
        throw std::runtime_error(failure);
    }
    // Growth of the vector moves the unique_ptrs but not the wrappers, so pointers handed out
    // earlier stay valid.
    wrappers.push_back(std::move(wrapper));
    return wrappers.back().get();
}

void CTovrelManager::Load(CTovrelWrapper& wrapper, std::uint32_t vendorId, std::uint32_t deviceId,
                          const std::string& path)
{
    if (!path.empty()) {
        if (const CTovrelWrapper* loaded = FindLoaded(path)) {
            wrapper.ShareChip(*loaded, 0, 0);
        } else {
            wrapper.LoadFile(path);
        }
        return;
    }
    const std::optional<std::string> chipPath = CTovrelWrapper::ChipFilePath(vendorId, deviceId);
    if (!chipPath) {
        return;
    }
    if (const CTovrelWrapper* loaded = FindLoaded(*chipPath)) {
        wrapper.ShareChip(*loaded, vendorId, deviceId);
    } else {
        wrapper.LoadByPciIds(vendorId, deviceId);
    }
}

const CTovrelWrapper* CTovrelManager::FindLoaded(const std::string& path) const
{
    for (const auto& wrapper : wrappers) {
        // Compared as text, so another spelling of the same path does not match.
        if (wrapper->GetPath() == path) {
            return wrapper.get();
        }
    }
    return nullptr;
}
