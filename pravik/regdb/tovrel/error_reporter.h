#pragma once

#include <cstdint>
#include <string_view>

class TovrelLineReader;
class cAR_BASE_OBJECT_CLASS;

enum class TovrelErrorClass : int { Syntax = 1, Asic = 2, SyntaxWarning = 3 };

// Numbered error codes of the reader.
inline constexpr int kErrUnexpectedEnd = 257;
inline constexpr int kErrMissingQuote = 772;
inline constexpr int kErrExpected = 779;
inline constexpr int kErrNumberExpected = 780;
inline constexpr int kErrIllegalKeyword = 1024;
inline constexpr int kErrSectionStart = 1536;
inline constexpr int kErrParsingSection = 1538;
inline constexpr int kErrMalformedDefault = 1059;

// Prints a numbered message of one error class, prefixed with the file and line of the
// reader; a code the class's table lacks prints the unknown-code message.
void ERRHnd(const TovrelLineReader& reader, TovrelErrorClass errorClass, int code, std::string_view text = {});

// "  <file> (<line>): error -> " and the caller's text.
void TOVREL_LINE_ERROR(const TovrelLineReader& reader, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "  <file> (<line>): error -> '<name>' " and the caller's text, for an object.
void TOVREL_ERROR(const cAR_BASE_OBJECT_CLASS& object, const char* format, ...) __attribute__((format(printf, 2, 3)));
