// Feeds arbitrary bytes to the Tovrel reader as a chip file, evaluates expressions over what
// loads, and evaluates the input's first line as a register expression over a fixed chip.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pravik/regdb/register_access.h"
#include "pravik/regdb/tovrel/tovrel_wrapper.h"

namespace {

constexpr const char* kInputFile = "tovrel_fuzz_input.tovrel";
constexpr const char* kFixedFile = "tovrel_fuzz_fixed.tovrel";

// TESTIND is an indexed space: REG_I lies in it, and the fields of T_INDEX and T_DATA name it as
// the space they serve, so these names must change together. REG_A adds a register with two
// offsets, a field with named values and a plain number field.
constexpr const char* kFixedChip = R"(SECTION_START CHIP_INFO DESCRIPTION = "t"; RELEASE = "1"; SECTION_END
SECTION_START CHIP_SPACES
  CHIP_SPACE GPUF0REG { TYPE = MM; DESCRIPTION = "mm"; SIZE = 256 KB; BASE = FIXED 0; };
  CHIP_SPACE TESTIND  { TYPE = INT; SIZE = 4 KB; INDEX_FLD_REG_NAME = "T_INDEX"; INDEX_FLD_NAME = "T_INDEX"; };
SECTION_END
SECTION_START BLOCK_INFO BLOCK_NAME = "B"; DESCRIPTION = "b"; SECTION_END
SECTION_START BLOCK_REGISTERS
  REG_A   <GPUF0REG:0x1234, 0x2000> 32 { FLD 15:8 ALPHA { "OFF", "ON" }; LOW 3:0 NUM; };
  T_INDEX <GPUF0REG:0x0038> 32 { T_INDEX 7:0 INDEX = TESTIND; };
  T_DATA  <GPUF0REG:0x003C> 32 { T_DATA 31:0 DATA = TESTIND; };
  REG_I   <TESTIND:0x10> 32 { X 31:0 NUM; };
SECTION_END
)";

// Every register reads as its offset; writes are dropped.
class EchoRegRW : public CREGRW {
public:
    explicit EchoRegRW(std::uint32_t kind) : CREGRW(kind, "") {}
    // The product wraps at 32 bits: offset 2 gives 0x3C6EF372 and offset 0 gives 0. The multiplier
    // is odd, so different offsets give different values.
    bool Read(std::uint32_t offset, std::uint32_t* value) override
    {
        *value = offset * 0x9E3779B9u;
        return true;
    }
    bool Write(std::uint32_t, std::uint32_t) override { return true; }
};

struct Evaluator {
    EchoRegRW mm{CREGRW::kMemoryMapped};
    EchoRegRW cfg{CREGRW::kConfiguration};
    EchoRegRW io{CREGRW::kIo};
    // Built from the addresses of the three members above, so it is declared after them to be
    // destroyed first, and an Evaluator must stay where it was constructed.
    std::unique_ptr<CRegisterAccess> access;

    explicit Evaluator(CTovrelWrapper& wrapper)
        : access(std::make_unique<CRegisterAccess>(&wrapper, std::vector<CREGRW*>{&mm, &cfg, &io}))
    {
    }

    // Results are ignored, as the expression may be malformed; the locals start at zero so that
    // the later calls have defined inputs even then. The value left by the first call is the one
    // LookupFieldValueName is asked about.
    void Evaluate(const std::string& expression)
    {
        std::uint32_t offset = 0;
        std::uint32_t value = 0;
        std::uint32_t kind = 0;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::string name;
        bool isRead = false;
        access->EvaluateExpression(expression, &offset, &value, name, &isRead);
        access->RetrieveRegisterDetails(expression, &kind, &offset, &start, &end);
        access->LookupFieldValueName(expression, value, &value, name);
    }
};

// Reads and writes the first fields of the first registers of every block.
void EvaluateLoadedChip(CTovrelWrapper& wrapper)
{
    Evaluator evaluator(wrapper);
    // One count for the whole chip, not one per block: the walk ends after 64 pairs of offset and
    // field, at most 128 evaluations, so a large first block can leave later ones unvisited.
    int budget = 64;
    for (const auto& block : wrapper.GetChip()->getBlocks()) {
        for (const auto& reg : block->getRegisters()) {
            for (const cOFFSET& offset : reg->getOffsets()) {
                for (const cFIELD& field : reg->getFields()) {
                    if (--budget < 0) {
                        return;
                    }
                    // On the fixed chip's text this form would give GPUF0REG:REG_A.ALPHA.
                    const std::string expression = std::string(offset.spaceName.view()) + ":" +
                                                   std::string(reg->nameView()) + "." + std::string(field.nameView());
                    evaluator.Evaluate(expression);
                    evaluator.Evaluate(expression + "=1");
                }
            }
        }
    }
}

CTovrelWrapper& FixedChip()
{
    static CTovrelWrapper wrapper;
    static const bool loaded = [] {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadFile opens it.
        std::ofstream(kFixedFile) << kFixedChip;
        return wrapper.LoadFile(kFixedFile);
    }();
    (void)loaded;
    return wrapper;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader reports on standard output; the fuzzer's own report goes to standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Binary mode keeps the bytes unchanged, and truncation removes the tail of a longer earlier
    // input.
    std::ofstream(kInputFile, std::ios::binary | std::ios::trunc) << text;
    CTovrelWrapper wrapper;
    if (wrapper.LoadFile(kInputFile)) {
        EvaluateLoadedChip(wrapper);
    }
    static Evaluator fixed(FixedChip());
    // Runs even when the input did not load as a chip. Without a newline, find gives npos and the
    // whole text is the expression; a leading newline gives an empty one.
    fixed.Evaluate(text.substr(0, text.find('\n')));
    return 0;
}
