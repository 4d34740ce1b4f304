/*
 * Gathers output lines in memory and passes them to the replacement file in blocks of 64 KiB or
 * more, Commit sending the remainder first, and quotes text for CSV cells.
 */
#include "pravik/regdb/capture/capture_text_output.h"

bool CaptureTextOutput::Open(const std::string& path, std::string* error)
{
    m_pending.clear();
    return m_file.Open(path, error);
}

void CaptureTextOutput::Line(std::string_view text)
{
    m_pending += text;
    m_pending += '\n';
    if (m_pending.size() >= kFlushSize) {
        m_file.Write(m_pending);
        m_pending.clear();
    }
}

bool CaptureTextOutput::Commit(std::string* error)
{
    m_file.Write(m_pending);
    m_pending.clear();
    return m_file.Commit(error);
}

std::string CsvCell(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string cell = "\"";
    for (const char c : text) {
        cell += c;
        // The text a"b leaves as "a""b".
        if (c == '"') {
            cell += '"';
        }
    }
    return cell + "\"";
}
