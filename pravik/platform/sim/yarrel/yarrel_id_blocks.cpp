#include "pravik/platform/sim/yarrel/yarrel_id_blocks.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t kShaderEngines = 2;

}  // namespace

YarrelIdBlocks::YarrelIdBlocks(YarrelRegisterBlock& gpu, Machine& /*machine*/)
    : ShaderArrayMasks(gpu, kShaderEngines), m_fuseWords(m_fuses, kFirstFuseWord)
{
    for (const auto& [word, value] : gpu.Params().Numbers("fuses", kFuseWords - 1)) {
        m_fuses.Program(word, value);
    }
    gpu.Smu().Route(kFirstFuseWord, kLastFuseWord, m_fuseWords);
}

}  // namespace pravik::sim
