#pragma once

#include <string>
#include <string_view>

#include "pravik/platform/files.h"

// A text file of the capture (dump or report) written whole or not at all: lines collect in a
// buffer that goes to a replacement file as it fills, and Commit puts the file in place.
class CaptureTextOutput {
public:
    // False with *error when the file cannot be created beside its path.
    bool Open(const std::string& path, std::string* error);
    // Writes the text and a line end.
    void Line(std::string_view text);
    // False with *error when a write failed or the file cannot be put in place.
    bool Commit(std::string* error);

private:
    static constexpr std::size_t kFlushSize = 64 * 1024;

    pravik::platform::ReplacementFile m_file;
    std::string m_pending;
};

// A CSV cell: the text as it is, or in double quotes with its quotes doubled when it holds a
// comma, a quote or a line end.
std::string CsvCell(std::string_view text);
