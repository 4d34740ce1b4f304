#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Identifiers of the keyword table; ALIGN and ALIGNMENT share one.
enum class KeywordId : std::uint16_t {
    LineComment,
    BlockCommentStart,
    BlockCommentEnd,
    LeftBracket,
    RightBracket,
    LeftBrace,
    RightBrace,
    Quote,
    Semicolon,
    Comma,
    Equals,
    Colon,
    Slash,
    Less,
    Greater,
    LeftParen,
    RightParen,
    Minus,
    Question,
    Dot,
    ShiftRight,
    ShiftLeft,
    SECTION_START,
    SECTION_END,
    DESCRIPTION,
    DIRECTION,
    SIZE,
    INPUT,
    OUTPUT,
    BIDIRECTIONAL,
    ID,
    STREAM_ID,
    MEMORY_ID,
    CHIP_NAME,
    BLOCK_NAME,
    BLOCK_ID,
    CHIP_ID,
    x,
    OWNER,
    CONNECT,
    RANGE,
    TYPE,
    ATTRIBUTES,
    REQUIRED,
    NONE,
    ENABLE,
    DISABLE,
    RESERVE,
    ALIAS,
    INDIRECT,
    DIRECT,
    INTERNAL,
    INCLUDE,
    SHARE,
    EXTERNAL,
    STRAP,
    SYSTEM,
    MEMORY,
    RELEASE,
    MODEL_EMU,
    MODEL_SIM,
    DESIGN,
    CFG,
    MM,
    IO,
    INT,
    ASIC_VENDOR_ID,
    ASIC_DEVICE_ID,
    SHARED_DECODE,
    ADDR_ALIGNMENT,
    ADDR_WIDTH,
    DATA_ALIGNMENT,
    SHARED_MEMORY,
    LOGICAL_BASE,
    ALPHA_MACRO,
    BLOCK_DECODE,
    BLOCK_STREAM,
    SIM_STREAM_INJECT,
    SIM_STREAM_CAPTURE_START,
    SIM_STREAM_CAPTURE_END,
    BLOCK_MEMORY,
    SIM_MEMORY_FILL,
    SIM_MEMORY_DUMP,
    SIM_CHIP_MEMORY_FILL,
    SIM_CHIP_MEMORY_DUMP,
    R,
    W,
    RW,
    DEF,
    FIX,
    CONST,
    ZERO,
    SET,
    FLAGS,
    MULTIPLY_DEFINE,
    MODEL_CLASS,
    TEST_CLASS,
    SIGNED,
    SHARED_ONLY,
    PRIVATE_ONLY,
    OVERLAP,
    REPEAT,
    BASE,
    FORMAT,
    INC,
    DEC,
    HEX,
    BYTE,
    WORD,
    DWORD,
    QWORD,
    KB,
    MB,
    GB,
    NUM,
    ALPHA,
    INDEX,
    DATA,
    MIRROR,
    PRE_READ_TRIGGER,
    POST_READ_TRIGGER,
    PRE_WRITE_TRIGGER,
    POST_WRITE_TRIGGER,
    THREAD,
    EXTRACT_DEC,
    EXTRACT_RDEC,
    EXTRACT_WDEC,
    SUPPRESS_DEC_LOGIC,
    SUPPRESS_FLOP_LOGIC,
    SUPPRESS_RD_LOGIC,
    CUSTOM_Q,
    HAND_CODE,
    USE_RW_STROBES,
    SPLIT_BYTE,
    MASTER,
    CHIP_INFO,
    CHIP_SPACES,
    CHIP_STREAMS,
    CHIP_MEMORIES,
    CHIP_REGISTERS,
    CHIP_FUNCTIONS,
    CHIP_STREAM,
    CHIP_MEMORY,
    COBBEL_BOARD_CFGS,
    CHIP_PARAMETERS,
    INCLUDE_BLOCK,
    BLOCK_FILE,
    CHIP_SPACE,
    SPARSE,
    BLOCK,
    FIXED,
    OFFSET,
    ALIGN,
    ALLOCATE,
    CUSTOM_BASE,
    BASE_CALC,
    IRQ,
    IRQ_DEFAULT,
    TRAP_RANGE,
    TRAP_DEFAULT,
    NO_DECODE,
    ADDR_MERGE,
    DOCUMENT_ONLY,
    COBBEL_IGNORE,
    DOC_TOKEN,
    BASE_BLOCK_NAME,
    BASE_REG_NAME,
    BASE_FLD_NAME,
    BASE_LEFT_SHIFT_BITS,
    BASE_OFFSET,
    INDEX_FLD_BLOCK_NAME,
    INDEX_FLD_REG_NAME,
    INDEX_FLD_NAME,
    DATA_FLD_BLOCK_NAME,
    DATA_FLD_REG_NAME,
    DATA_FLD_NAME,
    DATA_R_FLD_BLOCK_NAME,
    DATA_R_FLD_REG_NAME,
    DATA_R_FLD_NAME,
    DATA_W_FLD_BLOCK_NAME,
    DATA_W_FLD_REG_NAME,
    DATA_W_FLD_NAME,
    SUB_TYPE,
    REPLICATE_MAPPING,
    SHARED_INFO,
    SHARED_PARAMETERS,
    SHARED_DECODES,
    SHARED_MEMORIES,
    SHARED_REGISTERS,
    BLOCK_INFO,
    BLOCK_PARAMETERS,
    BLOCK_DECODES,
    BLOCK_STREAMS,
    BLOCK_MEMORIES,
    BLOCK_REGISTERS,
    BLOCK_FUNCTIONS,
    REGISTER_BLOCK,
    REGISTER_BLOCK_START,
    REGISTER_BLOCK_END,
    FUNCTION,
    MEMORY_CONTROLLER,
    NORMAL,
    MODEL_REG_BASE_CLASS,
    TEST_REG_BASE_CLASS,
    MODEL_STREAM_BASE_CLASS,
    TEST_STREAM_BASE_CLASS,
    MODEL_MEMORY_BASE_CLASS,
    TEST_MEMORY_BASE_CLASS,
    MODEL_COMMAND,
    SHARED_MEMORY_SIZE,
    BYTE_ENABLE,
    ADDR_BUS_WIDTH,
    DATA_RD_BUS_WIDTH,
    DATA_WR_BUS_WIDTH,
    DECODER,
    SINGLE_RW,
    SPLIT_RW,
    INPUT_SIGNALS,
    BUFFERED,
    RENAME_SIGNAL,
    NO_INPUT_RD_BUS
};

// Classes of the keyword table (a bit set).
inline constexpr std::uint32_t kKeywordComment = 4;
inline constexpr std::uint32_t kKeywordPunctuation = 32;
inline constexpr std::uint32_t kKeywordOperator = 64;
inline constexpr std::uint32_t kKeywordPlain = 512;
inline constexpr std::uint32_t kKeywordChipLevel = 1280;
inline constexpr std::uint32_t kKeywordBlockLevel = 1536;

struct KeywordEntry {
    std::string_view text;
    KeywordId id;
    std::uint32_t keywordClass;
};

inline constexpr std::size_t kKeywordCount = 222;

extern const std::array<KeywordEntry, kKeywordCount> RegSpecKeywordTable;

// The entry at each place of the table, and null at kKeywordCount: the place a prepared line
// gives a name or a number.
extern const std::array<const KeywordEntry*, kKeywordCount + 1> kKeywordsByPlace;

// Bit n of a character's entry is set when a keyword of n characters starts with it (no
// keyword is 64 characters long).
extern const std::array<std::uint64_t, 256> kKeywordLengthsByFirst;

// The entry with exactly this text, for a token that some keyword matches in its first
// character and length.
const KeywordEntry* searchKeyword(std::string_view token);

// The entry with exactly this text (case-sensitive), or null for a name or a number. Most names
// and every number are ruled out here, without a search.
inline const KeywordEntry* findKeyword(std::string_view token)
{
    if (token.empty() || token.size() >= 64 ||
        (kKeywordLengthsByFirst[static_cast<unsigned char>(token[0])] >> token.size() & 1) == 0) {
        return nullptr;
    }
    return searchKeyword(token);
}

// The first entry of the table with the identifier: the text that messages name.
const KeywordEntry& firstKeywordWithId(KeywordId id);
