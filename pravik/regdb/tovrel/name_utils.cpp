/*
 * Trims, splits, compares and upper-cases names and paths, first as string views and then as C
 * texts. The helpers split the work of the C functions: Given refuses a null argument, Fits
 * refuses a text too long for the buffer, and Stored copies the result into the static buffer that
 * belongs to the calling function. Because those buffers are static, a function's next call, from
 * whatever thread, overwrites what it returned before. checkRedefinition stands apart and guards
 * statements that may come once.
 */
#include "pravik/regdb/tovrel/name_utils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

using NameBuffer = std::array<char, kNameBufferBytes>;

// Whether the argument is given; a null one prints "  ERROR: <message> is null".
bool Given(const char* argument, const char* message)
{
    if (argument == nullptr) {
        std::printf("  ERROR: %s is null\n", message);
    }
    return argument != nullptr;
}

// Whether a result of the size each utility reckons fits the buffer; else prints the refusal.
bool Fits(std::size_t size, const char* refusal)
{
    // The size is the caller's own reckoning, so the limits differ: stripTail passes length + 1
    // and takes at most 4094 characters, while filePath passes the length alone and takes 4095.
    if (size >= kNameBufferBytes) {
        std::printf("  ERROR: %s\n", refusal);
    }
    return size < kNameBufferBytes;
}

// The text in the buffer, terminated; the caller has checked that it fits.
const char* Stored(NameBuffer& buffer, std::string_view text)
{
    *std::copy(text.begin(), text.end(), buffer.begin()) = '\0';
    return buffer.data();
}

// The name after the path's last separator, up to its first "." (none when it does not fit).
const char* FileNameIn(NameBuffer& buffer, const char* fullPath)
{
    // The callers have ruled out a null path, for which stripPath gives null and no view could be
    // built. For "regs/chip.v2.txt" the name is "chip.v2.txt" and the base "chip".
    const std::string_view name(stripPath(fullPath));
    const std::string_view base = name.substr(0, name.find('.'));
    // The strict comparison leaves one byte for the terminator.
    return base.size() < buffer.size() ? Stored(buffer, base) : nullptr;
}

}  // namespace

std::string_view stripTail(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string filePath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, separator + 1));
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperAscii(x) == upperAscii(y);
           });
}

bool compareNames(const char* first, const char* second)
{
    return Given(first, "compareNames() szName0") && Given(second, "compareNames() szName1") &&
           std::strcmp(first, second) == 0;
}

const char* stripPath(const char* fullPath)
{
    if (!Given(fullPath, "stripPath() szFullpath")) {
        return nullptr;
    }
    const char* separator = std::strrchr(fullPath, '/');
    // A path that ends in "/" gives an empty text, not null.
    return separator == nullptr ? fullPath : separator + 1;
}

namespace {

// The text as strip leaves it, in the buffer; a null text or one too long is refused with the
// utility's messages.
const char* StrippedCopy(NameBuffer& buffer, const char* text, const char* argument,
                         const char* refusal, std::string_view (*strip)(std::string_view))
{
    if (!Given(text, argument) || !Fits(std::strlen(text) + 1, refusal)) {
        return nullptr;
    }
    return Stored(buffer, strip(text));
}

}  // namespace

const char* stripTail(const char* text)
{
    static NameBuffer buffer;
    // The parameter type picks the string_view overload of stripTail, so this does not call
    // itself.
    return StrippedCopy(buffer, text, "stripTail() szIn", "stripTail() szIn + 1 >=4096", stripTail);
}

const char* stripTrailingSpace(const char* text)
{
    static NameBuffer buffer;
    return StrippedCopy(buffer, text, "stripTrailingSpace() input",
                        "stripTrailingSpace() input + 1 >= 4096", stripTrailingSpace);
}

const char* fileExtension(const char* file, const char* extension)
{
    static NameBuffer buffer;
    // The 2 counts the "." and the terminator.
    if (!Given(file, "fileExtension() szFile") || !Given(extension, "fileExtension() szExt") ||
        !Fits(std::strlen(file) + std::strlen(extension) + 2,
              "fileExtension() szFile+szExt+2 >= 4096")) {
        return nullptr;
    }
    const std::string_view name(file);
    const std::size_t nameStart = name.find_last_of("\\/") + 1;  // 0 without a separator
    // The search starts after the last separator, so a dot in a directory does not count:
    // "v1.2/regs" with "h" gives "v1.2/regs.h". Once the name is known to hold a dot, rfind lands
    // inside it.
    const std::size_t dot =
        name.find('.', nameStart) == std::string_view::npos ? name.size() : name.rfind('.');
    return Stored(buffer, std::string(name.substr(0, dot)) + "." + extension);
}

const char* filePath(const char* fullPath)
{
    static NameBuffer buffer;
    if (fullPath == nullptr || !Fits(std::strlen(fullPath), "filePath() szFullpath >= 4096")) {
        return nullptr;
    }
    return Stored(buffer, filePath(std::string_view(fullPath)));
}

const char* extractFileName(const char* fullPath)
{
    static NameBuffer buffer;
    return Given(fullPath, "extractFileName() szFullPathFile") ? FileNameIn(buffer, fullPath)
                                                               : nullptr;
}

const char* extractUpperFileName(const char* fullPath)
{
    static NameBuffer buffer;
    if (!Given(fullPath, "extractUpperFileName() szFullPathFile") ||
        FileNameIn(buffer, fullPath) == nullptr) {
        return nullptr;
    }
    // The whole buffer is converted, past the terminator too; a zero byte stays as it is, so the
    // text keeps its length.
    std::transform(buffer.begin(), buffer.end(), buffer.begin(), upperAscii);
    return buffer.data();
}

const char* toUpperCase(const char* text)
{
    static std::unique_ptr<char[]> copy;
    if (!Given(text, "toUpperCase() str")) {
        return nullptr;
    }
    const std::size_t bytes = std::strlen(text) + 1;
    // The previous copy is released here, which ends the pointer given out by the last call.
    copy.reset(new (std::nothrow) char[bytes]);
    if (!Given(copy.get(), "toUpperCase() localStorage")) {
        return nullptr;
    }
    std::transform(text, text + bytes, copy.get(), upperAscii);
    return copy.get();
}

bool checkRedefinition(bool& seen, const char* label, std::uint32_t line)
{
    // A null label leaves seen as it was and counts as a redefinition.
    if (!Given(label, "checkRedefinition() szDesc")) {
        std::printf("  ERROR: szDesc is (null)\n");
        return true;
    }
    if (!seen) {
        seen = true;
        return false;
    }
    std::printf("  ERROR:  %s redefined on line %u\n", label, line);
    return true;
}
