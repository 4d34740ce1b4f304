#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "pravik/platform/files.h"

// Replaces the directory of the log file; only loggers built afterwards see it. The
// directory is a plain prefix of "TOOL.LOG": no separator is added.
void SetLogDirectory(const std::string& directory);

// Coarse time source (also the log stamp) from the UTC clock: seconds = second + 60 * (minute
// + 60 * (hour + 24 * day of month)), microseconds = millisecond * 1000. Always true.
bool GetLogTimestamp(std::uint32_t* seconds, std::uint32_t* microseconds);

namespace pravik {

const std::string& GetLogDirectory();

struct LogTimestamp {
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
};

// The time source values of GetLogTimestamp for a given moment.
LogTimestamp LogTimestampAt(std::chrono::system_clock::time_point moment);

// The stamp text "[sss:mmm] ": seconds modulo 1000 and the millisecond, three digits each.
std::string FormatLogTimestamp(std::uint32_t seconds, std::uint32_t microseconds);

}  // namespace pravik

struct LogSettings {
    std::string prefix;
    bool timestamp = false;
    bool reopenEachLine = false;
    std::int32_t verbosity = -1;
};

// Collects the characters of one stream into a line and appends the whole line to TOOL.LOG.
// No put area is set, so every character reaches overflow. Each thread collects its own line;
// only opening the file and appending a line are serialised, so lines of threads that log at
// once stay whole. A file that cannot be opened is named once on the standard error stream.
class CToolLogBuf : public std::basic_streambuf<char> {
public:
    CToolLogBuf(const std::string& name, const std::string& directory);
    ~CToolLogBuf() override;

    CToolLogBuf(const CToolLogBuf&) = delete;
    CToolLogBuf& operator=(const CToolLogBuf&) = delete;

    void SetEnabled(bool on) { enabled = on; }
    void SetPrefix(const std::string& text) { prefix = text; }
    void SetTimestamp(bool on) { timestamp = on; }
    void SetReopenEachLine(bool on) { reopenEachLine = on; }

protected:
    int_type overflow(int_type c) override;

private:
    void OpenFile();
    std::string& Line();
    void WriteLine(const std::string& line);

    std::string name;
    std::string m_lateLine;
    std::mutex m_fileMutex;
    std::string prefix;
    std::string path;
    pravik::platform::AppendFile file;
    bool enabled = false;
    bool reopenEachLine = false;
    bool timestamp = false;
};

// The process-wide log with its five streams; each stream is enabled by the verbosity.
class CToolLog {
public:
    static CToolLog* Instance();

    CToolLog();
    ~CToolLog();

    CToolLog(const CToolLog&) = delete;
    CToolLog& operator=(const CToolLog&) = delete;

    void SetVerbosity(int level);
    void SetTimestamp(bool on);
    void SetReopenEachLine(bool on);
    void SetPrefix(const std::string& text);
    void PushSettings();
    void PopSettings();

    const LogSettings& Settings() const { return settings; }

private:
    void ApplyVerbosity(int level);
    static CToolLogBuf* Buffer(const std::ostream& stream);
    std::array<CToolLogBuf*, 5> Buffers() const;

    LogSettings settings;
    std::vector<LogSettings> stack;

public:
    std::ostream Debug;
    std::ostream Info;
    std::ostream Warning;
    std::ostream Error;
    std::ostream Register;
};
