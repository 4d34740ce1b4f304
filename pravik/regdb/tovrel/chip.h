#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pravik/regdb/tovrel/addrspace.h"
#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/block.h"
#include "pravik/regdb/tovrel/board_cfg.h"
#include "pravik/regdb/tovrel/data_stream.h"
#include "pravik/regdb/tovrel/memory.h"
#include "pravik/regdb/tovrel/text_pool.h"
#include "pravik/regdb/tovrel/tovrel_string.h"

// The register specification of one chip, as read from its Tovrel file.
class cCHIP : public cAR_BASE_OBJECT_CLASS {
public:
    static constexpr std::uint32_t kStateOpening = 0x2;
    static constexpr std::uint32_t kStateInSection = 0x8;
    static constexpr std::uint16_t kNoVendorId = 0xFFFF;

    cCHIP() = default;
    cCHIP(const cCHIP&) = delete;
    cCHIP& operator=(const cCHIP&) = delete;

    // Names, value sets and source paths of every object of the chip.
    TextPool& texts() { return pool; }

    cBLOCK& getNewBlockObject();
    // Numbered by the chip's counters; the memory also gets its created flag.
    cMEMORY& getNewMemoryObject();
    cDATA_STREAM& getNewStreamObject();
    cADDRSPACE& getNewChipSpaceObject();
    cBOARD_CFG& getNewBoardCfgObject();
    void addDeviceId(std::uint32_t deviceId) { deviceIds.push_back(deviceId); }

    const std::vector<std::unique_ptr<cBLOCK>>& getBlocks() const { return blocks; }
    const std::vector<std::unique_ptr<cMEMORY>>& getMemories() const { return memories; }
    const std::vector<std::unique_ptr<cDATA_STREAM>>& getStreams() const { return streams; }
    const std::vector<std::unique_ptr<cADDRSPACE>>& getAddrSpaces() const { return spaces; }
    const std::vector<std::unique_ptr<cBOARD_CFG>>& getBoardCfgs() const { return boardCfgs; }
    const std::vector<std::uint32_t>& getDeviceIds() const { return deviceIds; }

    // First object with exactly this name, or null.
    const cBLOCK* findBlock(std::string_view blockName) const;
    const cADDRSPACE* findAddrSpace(std::string_view spaceName) const;
    const cMEMORY* findSharedMemory(std::string_view memoryName) const;
    // Stops at the first unnamed configuration.
    const cBOARD_CFG* findBoardCfg(std::string_view cfgName) const;
    const cREGISTER* findBlockRegister(std::string_view blockName, std::string_view registerName) const;

    String description;
    String release;
    std::uint32_t stateFlags = 0;
    std::uint32_t streamCounter = 0;
    std::uint32_t memoryCounter = 0;
    std::uint16_t vendorId = kNoVendorId;

private:
    TextPool pool;
    std::vector<std::unique_ptr<cBLOCK>> blocks;
    std::vector<std::unique_ptr<cMEMORY>> memories;
    std::vector<std::unique_ptr<cDATA_STREAM>> streams;
    std::vector<std::unique_ptr<cADDRSPACE>> spaces;
    std::vector<std::unique_ptr<cBOARD_CFG>> boardCfgs;
    std::vector<std::uint32_t> deviceIds;
};
