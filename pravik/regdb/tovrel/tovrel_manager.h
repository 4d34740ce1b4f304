#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pravik/regdb/tovrel/tovrel_wrapper.h"

// The process-wide register databases: one wrapper per PCI vendor and device id, loaded on
// first use and kept until the process ends. Wrappers of one chip file share one parse.
class CTovrelManager {
public:
    static CTovrelManager* Instance();

    CTovrelManager() = default;
    CTovrelManager(const CTovrelManager&) = delete;
    CTovrelManager& operator=(const CTovrelManager&) = delete;
    virtual ~CTovrelManager() = default;

    // The wrapper of the ids; a new one loads the given file, or the ids' chip file when the
    // path is empty. Throws std::runtime_error when the database cannot be loaded; nothing of
    // a failed load is kept, so the next call tries again.
    CTovrelWrapper* GetWrapper(std::uint32_t vendorId, std::uint32_t deviceId, const std::string& path);

private:
    void Load(CTovrelWrapper& wrapper, std::uint32_t vendorId, std::uint32_t deviceId, const std::string& path);
    const CTovrelWrapper* FindLoaded(const std::string& path) const;

    std::vector<std::unique_ptr<CTovrelWrapper>> wrappers;
};
