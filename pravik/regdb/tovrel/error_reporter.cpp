#include "pravik/regdb/tovrel/error_reporter.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "pravik/regdb/tovrel/ar_base_object.h"
#include "pravik/regdb/tovrel/line_reader.h"

namespace {

struct ErrorEntry {
    TovrelErrorClass errorClass;
    int code;
    const char* format;  // at most one "%s", filled with the text
};

constexpr ErrorEntry kErrorTable[] = {
    {TovrelErrorClass::Syntax, 257, "Unexpected END of FILE"},
    {TovrelErrorClass::Syntax, 526, "'%s' macro already defined or reserved as keyword"},
    {TovrelErrorClass::Syntax, 769, "'%s' unknown token - expected a defined keyword"},
    {TovrelErrorClass::Syntax, 772, "'\"' missing closing quote"},
    {TovrelErrorClass::Syntax, 779, "'%s' expected"},
    {TovrelErrorClass::Syntax, 780, "'%s' number expected"},
    {TovrelErrorClass::SyntaxWarning, 1, "'%s' macro redefinition"},
    {TovrelErrorClass::SyntaxWarning, 2, "'%s' Redefinition of the same field name"},
    {TovrelErrorClass::Asic, 1024, "'%s' illegal/unexpected keyword."},
    {TovrelErrorClass::Asic, 1536, "'%s' Expected section start token 'SECTION_START'."},
    {TovrelErrorClass::Asic, 1537, "'%s' Expected section end token 'SECTION_END'."},
    {TovrelErrorClass::Asic, 1538, "Error parsing section '%s'."},
};

const ErrorEntry* FindError(TovrelErrorClass errorClass, int code)
{
    for (const ErrorEntry& entry : kErrorTable) {
        if (entry.errorClass == errorClass && entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

std::string FillFormat(const char* format, std::string_view text)
{
    std::string message(format);
    const std::size_t placeholder = message.find("%s");
    if (placeholder != std::string::npos) {
        message.replace(placeholder, 2, text);
    }
    return message;
}

}  // namespace

void ERRHnd(const TovrelLineReader& reader, TovrelErrorClass errorClass, int code, std::string_view text)
{
    const int classNumber = static_cast<int>(errorClass);
    const ErrorEntry* entry = FindError(errorClass, code);
    if (entry == nullptr) {
        std::printf("Fatal Error:  (%i:%i) Unknown error code\n", classNumber, code);
        std::printf("\n");
        return;
    }
    const bool warning = errorClass == TovrelErrorClass::SyntaxWarning;
    const char* label = warning ? "warning" : "error";
    const char letter = errorClass == TovrelErrorClass::Asic ? 'a' : 's';
    const char* group = errorClass == TovrelErrorClass::Asic ? "Asic" : "Syntax";
    const std::string message = FillFormat(entry->format, text);
    std::printf("%s(%i): %s %c%i: %s: %s\n", reader.path()->c_str(), static_cast<int>(reader.lineNumber()), label,
                letter, code, group, message.c_str());
    if (!warning) {
        std::printf("\n");
    }
}

void TOVREL_LINE_ERROR(const TovrelLineReader& reader, const char* format, ...)
{
    std::printf("  %s (%lu): error -> ", reader.path()->c_str(), static_cast<unsigned long>(reader.lineNumber()));
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

void TOVREL_ERROR(const cAR_BASE_OBJECT_CLASS& object, const char* format, ...)
{
    if (!object.isNamed()) {
        std::printf("  ERROR: TOVREL_ERROR() object has no name\n");
        return;
    }
    if (object.hasSource()) {
        std::printf("  %s (%lu): error -> '%s' ", object.getSourcePath(),
                    static_cast<unsigned long>(object.getSourceLine()), object.getName());
    } else {
        std::printf("  error -> '%s' ", object.getName());
    }
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}
