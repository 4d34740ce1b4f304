// Feeds bytes as a static memory pool's save file: either as they are (with the pool's own
// base address put in front, so the reader gets past its first check) or as changes to a file
// the pool saved. A restore must refuse every file but the one saved, leaving the pool as it
// was, and must never read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/powerstate/host/pool_save_file.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"

namespace {

CStaticMemoryPoolManager* g_pool = nullptr;
std::vector<std::uint8_t> g_saved;

void PutChecksum(std::vector<std::uint8_t>& file)
{
    pravik::powerstate::PoolSaveLayout layout;
    std::string refusal;
    if (file.size() < 4 || !pravik::powerstate::ReadPoolSaveLayout(
                               file, CStaticMemoryPoolManager::kBufferSize, &layout, &refusal)) {
        return;
    }
    std::uint32_t sum = 0;
    for (const auto& piece : layout.pieces) {
        sum = pravik::powerstate::AddPieceToChecksum(sum, piece);
    }
    std::memcpy(file.data() + file.size() - 4, &sum, 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    CToolLog::Instance()->SetVerbosity(0);
    g_pool = CStaticMemoryPoolManager::Instance(1, 0);
    void* block = nullptr;
    g_pool->ResetAndAllocate(304, &block);
    g_pool->Allocate(100, &block);
    if (!g_pool->Save()) {
        std::abort();
    }
    std::ifstream saved(g_pool->FileName(), std::ios::binary);
    g_saved.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
    if (!g_pool->RestoreImage(g_saved)) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    std::vector<std::uint8_t> file;
    const std::uint8_t mode = data[0];
    if ((mode & 1) != 0) {
        // Changes to the saved file: pairs of (position, byte), then maybe a new checksum.
        file = g_saved;
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t position = (data[i] | data[i + 1] << 8) * 7 % file.size();
            file[position] ^= data[i + 2];
        }
        if ((mode & 2) != 0) {
            file.resize(file.size() - (mode >> 4));
        }
    } else {
        const auto address = reinterpret_cast<std::uintptr_t>(g_pool->GetBufferAddress());
        file.resize(8);
        std::memcpy(file.data(), &address, 8);
        file.insert(file.end(), data + 1, data + size);
    }
    if ((mode & 4) != 0) {
        PutChecksum(file);
    }
    const std::uint8_t before = static_cast<std::uint8_t*>(g_pool->GetBufferAddress())[350];
    static_cast<std::uint8_t*>(g_pool->GetBufferAddress())[350] = before ^ 0xFF;
    const bool restored = g_pool->RestoreImage(file);
    if (restored != (file == g_saved)) {
        std::abort();
    }
    const std::uint8_t after = static_cast<std::uint8_t*>(g_pool->GetBufferAddress())[350];
    if (!restored && after != (before ^ 0xFF)) {
        std::abort();
    }
    static_cast<std::uint8_t*>(g_pool->GetBufferAddress())[350] = g_saved[12 + 350];
    return 0;
}
