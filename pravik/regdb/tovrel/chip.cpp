#include "pravik/regdb/tovrel/chip.h"

#include <cstdio>

namespace {

template <typename T>
const T* FindByName(const std::vector<std::unique_ptr<T>>& list, std::string_view name)
{
    for (const auto& object : list) {
        if (object->isNamed() && object->nameView() == name) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace

cBLOCK& cCHIP::getNewBlockObject()
{
    return *blocks.emplace_back(std::make_unique<cBLOCK>(pool));
}

cMEMORY& cCHIP::getNewMemoryObject()
{
    cMEMORY& memory = *memories.emplace_back(std::make_unique<cMEMORY>());
    memory.number = memoryCounter++;
    memory.flags |= cMEMORY::kCreated;
    return memory;
}

cDATA_STREAM& cCHIP::getNewStreamObject()
{
    cDATA_STREAM& stream = *streams.emplace_back(std::make_unique<cDATA_STREAM>());
    stream.number = streamCounter++;
    return stream;
}

cADDRSPACE& cCHIP::getNewChipSpaceObject()
{
    return *spaces.emplace_back(std::make_unique<cADDRSPACE>(this));
}

cBOARD_CFG& cCHIP::getNewBoardCfgObject()
{
    return *boardCfgs.emplace_back(std::make_unique<cBOARD_CFG>());
}

const cBLOCK* cCHIP::findBlock(std::string_view blockName) const
{
    return FindByName(blocks, blockName);
}

const cADDRSPACE* cCHIP::findAddrSpace(std::string_view spaceName) const
{
    return FindByName(spaces, spaceName);
}

const cMEMORY* cCHIP::findSharedMemory(std::string_view memoryName) const
{
    return FindByName(memories, memoryName);
}

const cBOARD_CFG* cCHIP::findBoardCfg(std::string_view cfgName) const
{
    for (const auto& cfg : boardCfgs) {
        if (!cfg->isNamed()) {
            std::printf("  ERROR: findBoardCfg() pBoardCfg->getName()  is null\n");
            return nullptr;
        }
        if (cfg->nameView() == cfgName) {
            return cfg.get();
        }
    }
    return nullptr;
}

const cREGISTER* cCHIP::findBlockRegister(std::string_view blockName, std::string_view registerName) const
{
    const cBLOCK* block = findBlock(blockName);
    return block ? block->findRegister(registerName) : nullptr;
}
