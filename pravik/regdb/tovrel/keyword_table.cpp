/*
 * Recognises a fixed set of words and punctuation and maps each to its table entry. From that one
 * constant table the compiler builds a perfect hash, a lookup for single characters and a mask of
 * keyword lengths by first character. findKeyword in the header tests a token against that mask
 * and passes the survivors to searchKeyword, which hashes the token's end words and confirms the
 * hit by comparing text. Nothing here changes at run time, so lookups need no set-up call or lock.
 * A new keyword needs a table row, an identifier and a higher count; the rest is derived.
 */
#include "pravik/regdb/tovrel/keyword_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

// An entry's place is part of the interface: kKeywordsByPlace is indexed by it, and the line
// preparer stores it in its tokens. Where entries share an id, as ALIGN and ALIGNMENT do, the
// first one supplies the text of firstKeywordWithId, and because of that shared id a place can't
// be cast to a KeywordId. The classes overlap as bit sets: 1536 holds the bit of 512 and also
// 1024, which 1280 has too, so telling them apart takes a comparison of the whole value.
constexpr std::array<KeywordEntry, kKeywordCount> RegSpecKeywordTable = {{
    {"//", KeywordId::LineComment, 4},
    {"/*", KeywordId::BlockCommentStart, 4},
    {"*/", KeywordId::BlockCommentEnd, 4},
    {"[", KeywordId::LeftBracket, 32},
    {"]", KeywordId::RightBracket, 32},
    {"{", KeywordId::LeftBrace, 32},
    {"}", KeywordId::RightBrace, 32},
    {"\"", KeywordId::Quote, 32},
    {";", KeywordId::Semicolon, 32},
    {",", KeywordId::Comma, 32},
    {"=", KeywordId::Equals, 64},
    {":", KeywordId::Colon, 64},
    {"/", KeywordId::Slash, 64},
    {"<", KeywordId::Less, 64},
    {">", KeywordId::Greater, 64},
    {"(", KeywordId::LeftParen, 64},
    {")", KeywordId::RightParen, 64},
    {"-", KeywordId::Minus, 64},
    {"?", KeywordId::Question, 64},
    {".", KeywordId::Dot, 64},
    {">>", KeywordId::ShiftRight, 512},
    {"<<", KeywordId::ShiftLeft, 512},
    {"SECTION_START", KeywordId::SECTION_START, 512},
    {"SECTION_END", KeywordId::SECTION_END, 512},
    {"DESCRIPTION", KeywordId::DESCRIPTION, 512},
    {"DIRECTION", KeywordId::DIRECTION, 512},
    {"SIZE", KeywordId::SIZE, 512},
    {"INPUT", KeywordId::INPUT, 512},
    {"OUTPUT", KeywordId::OUTPUT, 512},
    {"BIDIRECTIONAL", KeywordId::BIDIRECTIONAL, 512},
    {"ID", KeywordId::ID, 512},
    {"STREAM_ID", KeywordId::STREAM_ID, 512},
    {"MEMORY_ID", KeywordId::MEMORY_ID, 512},
    {"CHIP_NAME", KeywordId::CHIP_NAME, 512},
    {"BLOCK_NAME", KeywordId::BLOCK_NAME, 512},
    {"BLOCK_ID", KeywordId::BLOCK_ID, 512},
    {"CHIP_ID", KeywordId::CHIP_ID, 512},
    {"x", KeywordId::x, 512},
    {"OWNER", KeywordId::OWNER, 512},
    {"CONNECT", KeywordId::CONNECT, 512},
    {"RANGE", KeywordId::RANGE, 512},
    {"TYPE", KeywordId::TYPE, 512},
    {"ATTRIBUTES", KeywordId::ATTRIBUTES, 512},
    {"REQUIRED", KeywordId::REQUIRED, 512},
    {"NONE", KeywordId::NONE, 512},
    {"ENABLE", KeywordId::ENABLE, 512},
    {"DISABLE", KeywordId::DISABLE, 512},
    {"RESERVE", KeywordId::RESERVE, 512},
    {"ALIAS", KeywordId::ALIAS, 512},
    {"INDIRECT", KeywordId::INDIRECT, 512},
    {"DIRECT", KeywordId::DIRECT, 512},
    {"INTERNAL", KeywordId::INTERNAL, 512},
    {"INCLUDE", KeywordId::INCLUDE, 512},
    {"SHARE", KeywordId::SHARE, 512},
    {"EXTERNAL", KeywordId::EXTERNAL, 512},
    {"STRAP", KeywordId::STRAP, 512},
    {"SYSTEM", KeywordId::SYSTEM, 512},
    {"MEMORY", KeywordId::MEMORY, 512},
    {"RELEASE", KeywordId::RELEASE, 512},
    {"MODEL_EMU", KeywordId::MODEL_EMU, 512},
    {"MODEL_SIM", KeywordId::MODEL_SIM, 512},
    {"DESIGN", KeywordId::DESIGN, 512},
    {"CFG", KeywordId::CFG, 512},
    {"MM", KeywordId::MM, 512},
    {"IO", KeywordId::IO, 512},
    {"INT", KeywordId::INT, 512},
    {"ASIC_VENDOR_ID", KeywordId::ASIC_VENDOR_ID, 512},
    {"ASIC_DEVICE_ID", KeywordId::ASIC_DEVICE_ID, 512},
    {"SHARED_DECODE", KeywordId::SHARED_DECODE, 512},
    {"ADDR_ALIGNMENT", KeywordId::ADDR_ALIGNMENT, 512},
    {"ADDR_WIDTH", KeywordId::ADDR_WIDTH, 512},
    {"DATA_ALIGNMENT", KeywordId::DATA_ALIGNMENT, 512},
    {"SHARED_MEMORY", KeywordId::SHARED_MEMORY, 512},
    {"LOGICAL_BASE", KeywordId::LOGICAL_BASE, 512},
    {"ALPHA_MACRO", KeywordId::ALPHA_MACRO, 512},
    {"BLOCK_DECODE", KeywordId::BLOCK_DECODE, 512},
    {"BLOCK_STREAM", KeywordId::BLOCK_STREAM, 512},
    {"SIM_STREAM_INJECT", KeywordId::SIM_STREAM_INJECT, 512},
    {"SIM_STREAM_CAPTURE_START", KeywordId::SIM_STREAM_CAPTURE_START, 512},
    {"SIM_STREAM_CAPTURE_END", KeywordId::SIM_STREAM_CAPTURE_END, 512},
    {"BLOCK_MEMORY", KeywordId::BLOCK_MEMORY, 512},
    {"SIM_MEMORY_FILL", KeywordId::SIM_MEMORY_FILL, 512},
    {"SIM_MEMORY_DUMP", KeywordId::SIM_MEMORY_DUMP, 512},
    {"SIM_CHIP_MEMORY_FILL", KeywordId::SIM_CHIP_MEMORY_FILL, 512},
    {"SIM_CHIP_MEMORY_DUMP", KeywordId::SIM_CHIP_MEMORY_DUMP, 512},
    {"R", KeywordId::R, 512},
    {"W", KeywordId::W, 512},
    {"RW", KeywordId::RW, 512},
    {"DEF", KeywordId::DEF, 512},
    {"FIX", KeywordId::FIX, 512},
    {"CONST", KeywordId::CONST, 512},
    {"ZERO", KeywordId::ZERO, 512},
    {"SET", KeywordId::SET, 512},
    {"FLAGS", KeywordId::FLAGS, 512},
    {"MULTIPLY_DEFINE", KeywordId::MULTIPLY_DEFINE, 512},
    {"MODEL_CLASS", KeywordId::MODEL_CLASS, 512},
    {"TEST_CLASS", KeywordId::TEST_CLASS, 512},
    {"SIGNED", KeywordId::SIGNED, 512},
    {"SHARED_ONLY", KeywordId::SHARED_ONLY, 512},
    {"PRIVATE_ONLY", KeywordId::PRIVATE_ONLY, 512},
    {"OVERLAP", KeywordId::OVERLAP, 512},
    {"REPEAT", KeywordId::REPEAT, 512},
    {"BASE", KeywordId::BASE, 512},
    {"FORMAT", KeywordId::FORMAT, 512},
    {"INC", KeywordId::INC, 512},
    {"DEC", KeywordId::DEC, 512},
    {"HEX", KeywordId::HEX, 512},
    {"BYTE", KeywordId::BYTE, 512},
    {"WORD", KeywordId::WORD, 512},
    {"DWORD", KeywordId::DWORD, 512},
    {"QWORD", KeywordId::QWORD, 512},
    {"KB", KeywordId::KB, 512},
    {"MB", KeywordId::MB, 512},
    {"GB", KeywordId::GB, 512},
    {"NUM", KeywordId::NUM, 512},
    {"ALPHA", KeywordId::ALPHA, 512},
    {"INDEX", KeywordId::INDEX, 512},
    {"DATA", KeywordId::DATA, 512},
    {"MIRROR", KeywordId::MIRROR, 512},
    {"PRE_READ_TRIGGER", KeywordId::PRE_READ_TRIGGER, 512},
    {"POST_READ_TRIGGER", KeywordId::POST_READ_TRIGGER, 512},
    {"PRE_WRITE_TRIGGER", KeywordId::PRE_WRITE_TRIGGER, 512},
    {"POST_WRITE_TRIGGER", KeywordId::POST_WRITE_TRIGGER, 512},
    {"THREAD", KeywordId::THREAD, 512},
    {"EXTRACT_DEC", KeywordId::EXTRACT_DEC, 512},
    {"EXTRACT_RDEC", KeywordId::EXTRACT_RDEC, 512},
    {"EXTRACT_WDEC", KeywordId::EXTRACT_WDEC, 512},
    {"SUPPRESS_DEC_LOGIC", KeywordId::SUPPRESS_DEC_LOGIC, 512},
    {"SUPPRESS_FLOP_LOGIC", KeywordId::SUPPRESS_FLOP_LOGIC, 512},
    {"SUPPRESS_RD_LOGIC", KeywordId::SUPPRESS_RD_LOGIC, 512},
    {"CUSTOM_Q", KeywordId::CUSTOM_Q, 512},
    {"HAND_CODE", KeywordId::HAND_CODE, 512},
    {"USE_RW_STROBES", KeywordId::USE_RW_STROBES, 512},
    {"SPLIT_BYTE", KeywordId::SPLIT_BYTE, 512},
    {"MASTER", KeywordId::MASTER, 512},
    {"CHIP_INFO", KeywordId::CHIP_INFO, 1280},
    {"CHIP_SPACES", KeywordId::CHIP_SPACES, 1280},
    {"CHIP_STREAMS", KeywordId::CHIP_STREAMS, 1280},
    {"CHIP_MEMORIES", KeywordId::CHIP_MEMORIES, 1280},
    {"CHIP_REGISTERS", KeywordId::CHIP_REGISTERS, 1280},
    {"CHIP_FUNCTIONS", KeywordId::CHIP_FUNCTIONS, 1280},
    {"CHIP_STREAM", KeywordId::CHIP_STREAM, 1280},
    {"CHIP_MEMORY", KeywordId::CHIP_MEMORY, 1280},
    {"COBBEL_BOARD_CFGS", KeywordId::COBBEL_BOARD_CFGS, 1280},
    {"CHIP_PARAMETERS", KeywordId::CHIP_PARAMETERS, 1280},
    {"INCLUDE_BLOCK", KeywordId::INCLUDE_BLOCK, 1280},
    {"BLOCK_FILE", KeywordId::BLOCK_FILE, 1280},
    {"CHIP_SPACE", KeywordId::CHIP_SPACE, 1280},
    {"SPARSE", KeywordId::SPARSE, 1280},
    {"BLOCK", KeywordId::BLOCK, 1280},
    {"FIXED", KeywordId::FIXED, 1280},
    {"OFFSET", KeywordId::OFFSET, 1280},
    {"ALIGN", KeywordId::ALIGN, 1280},
    {"ALIGNMENT", KeywordId::ALIGN, 1280},
    {"ALLOCATE", KeywordId::ALLOCATE, 1280},
    {"CUSTOM_BASE", KeywordId::CUSTOM_BASE, 1280},
    {"BASE_CALC", KeywordId::BASE_CALC, 1280},
    {"IRQ", KeywordId::IRQ, 1280},
    {"IRQ_DEFAULT", KeywordId::IRQ_DEFAULT, 1280},
    {"TRAP_RANGE", KeywordId::TRAP_RANGE, 1280},
    {"TRAP_DEFAULT", KeywordId::TRAP_DEFAULT, 1280},
    {"NO_DECODE", KeywordId::NO_DECODE, 1280},
    {"ADDR_MERGE", KeywordId::ADDR_MERGE, 1280},
    {"DOCUMENT_ONLY", KeywordId::DOCUMENT_ONLY, 1280},
    {"COBBEL_IGNORE", KeywordId::COBBEL_IGNORE, 1280},
    {"DOC_TOKEN", KeywordId::DOC_TOKEN, 1280},
    {"BASE_BLOCK_NAME", KeywordId::BASE_BLOCK_NAME, 1280},
    {"BASE_REG_NAME", KeywordId::BASE_REG_NAME, 1280},
    {"BASE_FLD_NAME", KeywordId::BASE_FLD_NAME, 1280},
    {"BASE_LEFT_SHIFT_BITS", KeywordId::BASE_LEFT_SHIFT_BITS, 1280},
    {"BASE_OFFSET", KeywordId::BASE_OFFSET, 1280},
    {"INDEX_FLD_BLOCK_NAME", KeywordId::INDEX_FLD_BLOCK_NAME, 1280},
    {"INDEX_FLD_REG_NAME", KeywordId::INDEX_FLD_REG_NAME, 1280},
    {"INDEX_FLD_NAME", KeywordId::INDEX_FLD_NAME, 1280},
    {"DATA_FLD_BLOCK_NAME", KeywordId::DATA_FLD_BLOCK_NAME, 1280},
    {"DATA_FLD_REG_NAME", KeywordId::DATA_FLD_REG_NAME, 1280},
    {"DATA_FLD_NAME", KeywordId::DATA_FLD_NAME, 1280},
    {"DATA_R_FLD_BLOCK_NAME", KeywordId::DATA_R_FLD_BLOCK_NAME, 1280},
    {"DATA_R_FLD_REG_NAME", KeywordId::DATA_R_FLD_REG_NAME, 1280},
    {"DATA_R_FLD_NAME", KeywordId::DATA_R_FLD_NAME, 1280},
    {"DATA_W_FLD_BLOCK_NAME", KeywordId::DATA_W_FLD_BLOCK_NAME, 1280},
    {"DATA_W_FLD_REG_NAME", KeywordId::DATA_W_FLD_REG_NAME, 1280},
    {"DATA_W_FLD_NAME", KeywordId::DATA_W_FLD_NAME, 1280},
    {"SUB_TYPE", KeywordId::SUB_TYPE, 1280},
    {"REPLICATE_MAPPING", KeywordId::REPLICATE_MAPPING, 1280},
    {"SHARED_INFO", KeywordId::SHARED_INFO, 1536},
    {"SHARED_PARAMETERS", KeywordId::SHARED_PARAMETERS, 1536},
    {"SHARED_DECODES", KeywordId::SHARED_DECODES, 1536},
    {"SHARED_MEMORIES", KeywordId::SHARED_MEMORIES, 1536},
    {"SHARED_REGISTERS", KeywordId::SHARED_REGISTERS, 1536},
    {"BLOCK_INFO", KeywordId::BLOCK_INFO, 1536},
    {"BLOCK_PARAMETERS", KeywordId::BLOCK_PARAMETERS, 1536},
    {"BLOCK_DECODES", KeywordId::BLOCK_DECODES, 1536},
    {"BLOCK_STREAMS", KeywordId::BLOCK_STREAMS, 1536},
    {"BLOCK_MEMORIES", KeywordId::BLOCK_MEMORIES, 1536},
    {"BLOCK_REGISTERS", KeywordId::BLOCK_REGISTERS, 1536},
    {"BLOCK_FUNCTIONS", KeywordId::BLOCK_FUNCTIONS, 1536},
    {"REGISTER_BLOCK", KeywordId::REGISTER_BLOCK, 1536},
    {"REGISTER_BLOCK_START", KeywordId::REGISTER_BLOCK_START, 1536},
    {"REGISTER_BLOCK_END", KeywordId::REGISTER_BLOCK_END, 1536},
    {"FUNCTION", KeywordId::FUNCTION, 1536},
    {"MEMORY_CONTROLLER", KeywordId::MEMORY_CONTROLLER, 1536},
    {"NORMAL", KeywordId::NORMAL, 1536},
    {"MODEL_REG_BASE_CLASS", KeywordId::MODEL_REG_BASE_CLASS, 1536},
    {"TEST_REG_BASE_CLASS", KeywordId::TEST_REG_BASE_CLASS, 1536},
    {"MODEL_STREAM_BASE_CLASS", KeywordId::MODEL_STREAM_BASE_CLASS, 1536},
    {"TEST_STREAM_BASE_CLASS", KeywordId::TEST_STREAM_BASE_CLASS, 1536},
    {"MODEL_MEMORY_BASE_CLASS", KeywordId::MODEL_MEMORY_BASE_CLASS, 1536},
    {"TEST_MEMORY_BASE_CLASS", KeywordId::TEST_MEMORY_BASE_CLASS, 1536},
    {"MODEL_COMMAND", KeywordId::MODEL_COMMAND, 1536},
    {"SHARED_MEMORY_SIZE", KeywordId::SHARED_MEMORY_SIZE, 1536},
    {"BYTE_ENABLE", KeywordId::BYTE_ENABLE, 1536},
    {"ADDR_BUS_WIDTH", KeywordId::ADDR_BUS_WIDTH, 1536},
    {"DATA_RD_BUS_WIDTH", KeywordId::DATA_RD_BUS_WIDTH, 1536},
    {"DATA_WR_BUS_WIDTH", KeywordId::DATA_WR_BUS_WIDTH, 1536},
    {"DECODER", KeywordId::DECODER, 1536},
    {"SINGLE_RW", KeywordId::SINGLE_RW, 1536},
    {"SPLIT_RW", KeywordId::SPLIT_RW, 1536},
    {"INPUT_SIGNALS", KeywordId::INPUT_SIGNALS, 1536},
    {"BUFFERED", KeywordId::BUFFERED, 1536},
    {"RENAME_SIGNAL", KeywordId::RENAME_SIGNAL, 1536},
    {"NO_INPUT_RD_BUS", KeywordId::NO_INPUT_RD_BUS, 1536},
}};

namespace {

// Taken from the table at compile time, so a longer new keyword moves the bound used by Find and
// trips the assertions below once the lookup can no longer cover it.
constexpr std::size_t LongestKeyword()
{
    std::size_t longest = 0;
    for (const KeywordEntry& entry : RegSpecKeywordTable) {
        longest = std::max(longest, entry.text.size());
    }
    return longest;
}
constexpr std::size_t kLongestKeyword = LongestKeyword();
// A length n is stored as bit n of a 64-bit word, so 63 is the longest that can be recorded; a
// shift by 64 would be undefined.
static_assert(kLongestKeyword < 64, "keyword lengths must fit the length masks");
// A text is compared as its first and last words and, past sixteen characters, the word after
// the first: enough for all of a keyword.
static_assert(kLongestKeyword <= 24, "three words must cover every keyword");

// The Count characters from at as one little-endian word.
template <std::size_t Count>
constexpr std::uint64_t WordAt(const char* at)
{
    // memcpy can't run in constant evaluation, so the compiler takes this loop, as does a machine
    // that isn't little-endian. Both paths have to give the same number, since keys made at
    // compile time are compared with keys made at run time. "ID" gives 0x4449: 'I' is 0x49 in the
    // low byte and 'D' is 0x44 above it.
    if (std::is_constant_evaluated() || std::endian::native != std::endian::little) {
        std::uint64_t word = 0;
        for (std::size_t index = 0; index < Count; ++index) {
            // The cast to unsigned char keeps a byte from 0x80 up from being sign-extended over
            // the higher bytes.
            word |= std::uint64_t{static_cast<unsigned char>(at[index])} << (8 * index);
        }
        return word;
    }
    using Word = std::conditional_t<Count == 8, std::uint64_t,
                                    std::conditional_t<Count == 4, std::uint32_t, std::uint16_t>>;
    Word word;
    // memcpy reads from an address of any alignment, which a tail word such as the one at text +
    // size - 8 needs.
    std::memcpy(&word, &at[0], Count);
    return word;
}

// The first and last words of a text of two or more characters, as wide as its size allows;
// with the size they give the whole text up to sixteen characters.
struct TextKey {
    std::uint64_t head;
    std::uint64_t tail;
};

// Needs a size of at least 2: with one character, text + size - 2 would lie before the text. The
// two words overlap unless the size is twice their width, and they coincide at sizes 2, 4 and 8.
constexpr TextKey KeyOf(const char* text, std::size_t size)
{
    if (size >= 8) {
        // CHIP_STREAMS, twelve characters long, gives CHIP_STR and _STREAMS, which overlap in
        // _STR. Past sixteen characters the middle goes unseen here, and Find checks it
        // separately.
        return {WordAt<8>(text), WordAt<8>(text + size - 8)};
    }
    if (size >= 4) {
        // OWNER gives OWNE and WNER.
        return {WordAt<4>(text), WordAt<4>(text + size - 4)};
    }
    // DEF gives DE and EF; a two-character text gives the same word twice, which SlotOf has to
    // allow for.
    return {WordAt<2>(text), WordAt<2>(text + size - 2)};
}

// A hash with no two keywords of two or more characters in one slot, built at compile time: a
// token costs one hash of its key and one comparison of the key with the keyword of its slot.
class KeywordIndex {
public:
    // Fills the tables in one pass over the keywords. The multiplier has to be settled first
    // because the slots depend on it, and Find has to use the same one.
    constexpr KeywordIndex() : multiplier(CollisionFreeMultiplier())
    {
        for (std::size_t place = 0; place < kKeywordCount; ++place) {
            const KeywordEntry& entry = RegSpecKeywordTable[place];
            const auto first = static_cast<unsigned char>(entry.text[0]);
            // Single characters are recorded here too, as findKeyword consults these masks before
            // it searches. For '<' bits 1 and 2 are set, by "<" and "<<".
            lengthsByFirst[first] |= std::uint64_t{1} << entry.text.size();
            if (entry.text.size() == 1) {
                // For a repeated character the earlier entry stays, in line with the table order
                // that firstKeywordWithId follows.
                if (single[first] == nullptr) {
                    single[first] = &entry;
                }
                // KeyOf needs two characters, so the single ones stay out of the hash.
                continue;
            }
            const TextKey key = KeyOf(entry.text.data(), entry.text.size());
            // The keyword at place 0 is stored under 1, because a slot value of 0 means empty and
            // keys[0] has to stay blank.
            keys[place + 1] = {key.head, key.tail, entry.text.size(), &entry};
            slots[SlotOf(key, entry.text.size(), multiplier)] = static_cast<std::uint8_t>(place + 1);
        }
    }

    constexpr const std::array<std::uint64_t, 256>& LengthsByFirst() const
    {
        return lengthsByFirst;
    }

    const KeywordEntry* Find(std::string_view token) const
    {
        // The range test below relies on unsigned wrap: sizes 0 and 1 become huge when 2 is
        // subtracted, so one comparison catches both ends. With 24 as the longest keyword, size 24
        // gives 22, which is not above 22, and goes on; size 25 gives 23 and leaves.
        const std::size_t size = token.size();
        // One character, none, or more than any keyword has.
        if (size - 2 > kLongestKeyword - 2) {
            // The size is tested before token[0] is read, so an empty token gives null without
            // touching its data.
            return size == 1 ? single[static_cast<unsigned char>(token[0])] : nullptr;
        }
        const TextKey key = KeyOf(token.data(), size);
        // An empty slot holds the key of no text.
        const Key& candidate = keys[slots[SlotOf(key, size, multiplier)]];
        // The differences are merged so that one branch decides. Size has to be compared as well:
        // eight and nine equal letters give the same head and tail. An empty slot leads to a key
        // of size 0 and fails here, so its null entry is never followed.
        if (((candidate.head ^ key.head) | (candidate.tail ^ key.tail) | (candidate.size ^ size)) != 0) {
            return nullptr;
        }
        // The sizes are equal by now, so characters 8 to 15 exist in both texts. Together with
        // head and tail they leave no gap up to 24 characters: at size 17 the head is 0 to 7 and
        // the tail is 9 to 16.
        if (size > 16 && WordAt<8>(token.data() + 8) != WordAt<8>(candidate.entry->text.data() + 8)) {
            return nullptr;
        }
        return candidate.entry;
    }

private:
    // 12 bits give 4096 slots for 222 keywords. Most stay empty, which makes a multiplier without
    // collisions easier to find, at a cost of one byte a slot.
    static constexpr std::size_t kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static_assert(kKeywordCount < 255, "a slot holds a place plus one in a byte");

    // Keeps the words and size beside the entry, so a mismatch in them is settled without reading
    // the keyword's text.
    struct Key {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::size_t size = 0;
        const KeywordEntry* entry = nullptr;
    };

    static constexpr std::size_t SlotOf(const TextKey& key, std::size_t size, std::uint64_t multiplier)
    {
        // The rotation keeps equal words from cancelling out. For a text of two characters head
        // and tail are the same, so a plain XOR would leave just the size, and all such keywords
        // would share one slot.
        const std::uint64_t mixed = (key.head ^ std::rotl(key.tail, 7) ^ size) * multiplier;
        // Shifting by 52 keeps the top 12 bits, a slot from 0 to 4095. The top bits of a product
        // are the ones that the lower bits of the mixed word can all reach.
        return static_cast<std::size_t>(mixed >> (64 - kSlotBits));
    }

    // The first of a sequence of odd multipliers that puts every keyword of two or more
    // characters in a slot of its own.
    static constexpr std::uint64_t CollisionFreeMultiplier()
    {
        // Keywords of two or more characters have to be unique in the table: equal texts meet in
        // one slot under any multiplier, so this search could not end and the build would fail.
        std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
        for (;;) {
            // One bit a slot, 64 words for the 4096, cleared for each attempt. Slot 130 is bit 2
            // of word 2.
            std::array<std::uint64_t, kSlots / 64> taken{};
            bool collides = false;
            for (const KeywordEntry& entry : RegSpecKeywordTable) {
                if (entry.text.size() == 1) {
                    continue;
                }
                const std::size_t size = entry.text.size();
                const std::size_t slot = SlotOf(KeyOf(entry.text.data(), size), size, multiplier);
                collides = (taken[slot / 64] >> (slot % 64) & 1) != 0;
                if (collides) {
                    break;
                }
                taken[slot / 64] |= std::uint64_t{1} << (slot % 64);
            }
            // The flag is false only when the whole table was gone through, as a collision leaves
            // the inner loop with it set.
            if (!collides) {
                return multiplier;
            }
            // The step is even, so the multiplier stays odd, and multiplying by an odd number maps
            // different mixed words to different products. Overflow wraps, as the arithmetic is
            // unsigned.
            multiplier += 0x4A8BE9229ED9BA3Au;
        }
    }

    std::uint64_t multiplier;
    // Places plus one of the keywords by slot, 0 for an empty slot; their keys by place plus
    // one, the key of no text at 0.
    std::array<std::uint8_t, kSlots> slots{};
    std::array<Key, kKeywordCount + 1> keys{};
    // Punctuation, the most common keywords, by their one character.
    std::array<const KeywordEntry*, 256> single{};
    // Published as kKeywordLengthsByFirst, so that the inline findKeyword can rule tokens out
    // without a call.
    std::array<std::uint64_t, 256> lengthsByFirst{};
};

// As a constexpr object it costs the multiplier search at build time only. Its entry pointers are
// allowed as constants because RegSpecKeywordTable has static storage.
constexpr KeywordIndex kKeywordIndex;

}  // namespace

// The array starts out all null and the loop stops one short of its end, so place kKeywordCount
// stays null and can be indexed like the others. constinit has it ready before any dynamic
// initialisation, so static objects elsewhere may read it while they are constructed.
constinit const std::array<const KeywordEntry*, kKeywordCount + 1> kKeywordsByPlace = [] {
    std::array<const KeywordEntry*, kKeywordCount + 1> places{};
    for (std::size_t place = 0; place < kKeywordCount; ++place) {
        places[place] = &RegSpecKeywordTable[place];
    }
    return places;
}();

// Copied from the index at compile time, so the masks tested by findKeyword and the keywords that
// Find knows come from the same table.
constinit const std::array<std::uint64_t, 256> kKeywordLengthsByFirst =
    kKeywordIndex.LengthsByFirst();

// Takes a token of any length, as Find sorts out the sizes itself; the checks in findKeyword save
// the call but aren't needed for a right answer.
const KeywordEntry* searchKeyword(std::string_view token)
{
    return kKeywordIndex.Find(token);
}

// Scans in table order, so the id shared by ALIGN and ALIGNMENT gives ALIGN, which stands first.
const KeywordEntry& firstKeywordWithId(KeywordId id)
{
    for (const KeywordEntry& entry : RegSpecKeywordTable) {
        if (entry.id == id) {
            return entry;
        }
    }
    // An id that no entry has gets the entry at place 0, "//", so the reference refers to a real
    // entry in this case too.
    return RegSpecKeywordTable[0];
}
