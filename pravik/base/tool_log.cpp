#include "pravik/base/tool_log.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "pravik/platform/problems.h"

namespace pravik {

namespace {

std::string& LogDirectory()
{
    static std::string directory;
    return directory;
}

}  // namespace

const std::string& GetLogDirectory()
{
    return LogDirectory();
}

LogTimestamp LogTimestampAt(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const auto now = floor<milliseconds>(moment);
    const auto midnight = floor<days>(now);
    const year_month_day date{midnight};
    const hh_mm_ss time{now - midnight};
    const auto day = static_cast<unsigned>(date.day());
    const auto hour = static_cast<std::uint32_t>(time.hours().count());
    const auto minute = static_cast<std::uint32_t>(time.minutes().count());
    const auto second = static_cast<std::uint32_t>(time.seconds().count());
    const auto millisecond = static_cast<std::uint32_t>(time.subseconds().count());
    return {second + 60u * (minute + 60u * (hour + 24u * day)), millisecond * 1000u};
}

std::string FormatLogTimestamp(std::uint32_t seconds, std::uint32_t microseconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "[%03u:%03u] ", seconds % 1000u,
                  (microseconds / 1000u) % 1000u);
    return text;
}

}  // namespace pravik

void SetLogDirectory(const std::string& directory)
{
    pravik::LogDirectory() = directory;
}

bool GetLogTimestamp(std::uint32_t* seconds, std::uint32_t* microseconds)
{
    const pravik::LogTimestamp now = pravik::LogTimestampAt(std::chrono::system_clock::now());
    *seconds = now.seconds;
    *microseconds = now.microseconds;
    return true;
}

CToolLogBuf::CToolLogBuf(const std::string& streamName, const std::string& directory)
    : name(streamName), path(directory + "TOOL.LOG")
{
}

CToolLogBuf::~CToolLogBuf() = default;

// Called with the file lock held. The first log file of the process that cannot be opened is
// named on the standard error stream; the logger stays quiet after that.
void CToolLogBuf::OpenFile()
{
    static std::atomic<bool> reported{false};
    std::string error;
    if (!file.Open(path, &error) && !reported.exchange(true)) {
        pravik::platform::WriteToStandardError("pravik: log file not written: " + error + "\n");
    }
}

namespace {

// Set once the thread's lines are destroyed, at its end: what it logs after that (objects torn
// down at the process end) goes to the stream's own late line.
thread_local bool t_linesGone = false;

struct ThreadLines {
    ThreadLines() = default;
    ThreadLines(const ThreadLines&) = delete;
    ThreadLines& operator=(const ThreadLines&) = delete;
    ~ThreadLines() { t_linesGone = true; }

    std::unordered_map<const CToolLogBuf*, std::string> lines;
    // The last line asked for, at hand, since every character asks.
    const CToolLogBuf* lastOwner = nullptr;
    std::string* lastLine = nullptr;
};

thread_local ThreadLines t_lines;

// What the platform meets outside a call that returns its text is an Error line.
void LogPlatformProblem(const std::string& text)
{
    CToolLog::Instance()->Error << text << std::endl;
}

const bool kPlatformProblemsLogged = (pravik::platform::SetProblemSink(&LogPlatformProblem), true);

}  // namespace

// The calling thread's line of this stream.
std::string& CToolLogBuf::Line()
{
    if (t_linesGone) {
        return m_lateLine;
    }
    if (t_lines.lastOwner != this) {
        t_lines.lastLine = &t_lines.lines[this];
        t_lines.lastOwner = this;
    }
    return *t_lines.lastLine;
}

// The whole line in one write, so lines of the five streams never interleave.
void CToolLogBuf::WriteLine(const std::string& line)
{
    std::string text;
    if (timestamp) {
        std::uint32_t seconds = 0;
        std::uint32_t microseconds = 0;
        GetLogTimestamp(&seconds, &microseconds);
        text = pravik::FormatLogTimestamp(seconds, microseconds);
    }
    text.append("(").append(name).append(") ").append(prefix).append(line).push_back('\n');
    const std::lock_guard<std::mutex> lock(m_fileMutex);
    if (!file.IsOpen()) {
        OpenFile();
    }
    file.Append(text);
    if (reopenEachLine) {
        file.Close();
        OpenFile();
    }
}

CToolLogBuf::int_type CToolLogBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    if (!enabled) {
        return c;
    }
    std::string& line = Line();
    if (c != '\n') {
        line.push_back(traits_type::to_char_type(c));
        return c;
    }
    if (line.empty()) {
        return c;
    }
    WriteLine(line);
    line.clear();
    return c;
}

namespace {

// The buffer of the log's streams. A text inserted into a line keeps to it: its line breaks,
// carriage returns and other control characters (a tab aside) are written as \n, \r or \xHH,
// so that no text, a caller's among them, forges a line; only a line break put by itself
// (std::endl) ends the line.
class LineKeepingLogBuf final : public CToolLogBuf {
public:
    using CToolLogBuf::CToolLogBuf;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        for (const char c : std::string_view(text, static_cast<std::size_t>(count))) {
            Insert(c);
        }
        return count;
    }

private:
    void Insert(char c)
    {
        const auto code = static_cast<unsigned char>(c);
        if ((code >= 0x20 && code != 0x7F) || c == '\t') {
            overflow(traits_type::to_int_type(c));
            return;
        }
        constexpr std::string_view kDigits = "0123456789abcdef";
        const std::string escape =
            c == '\n'   ? std::string("\\n")
            : c == '\r' ? std::string("\\r")
                        : std::string{'\\', 'x', kDigits[code >> 4], kDigits[code & 0xF]};
        for (const char part : escape) {
            overflow(traits_type::to_int_type(part));
        }
    }
};

}  // namespace

CToolLog* CToolLog::Instance()
{
    // Never destroyed, so objects torn down at exit can still log; every line is flushed
    // when written and the system closes the handles.
    static CToolLog* const log = new CToolLog;
    return log;
}

CToolLog::CToolLog()
    : Debug(new LineKeepingLogBuf("Debug", pravik::GetLogDirectory())),
      Info(new LineKeepingLogBuf("Info", pravik::GetLogDirectory())),
      Warning(new LineKeepingLogBuf("Warning", pravik::GetLogDirectory())),
      Error(new LineKeepingLogBuf("Error", pravik::GetLogDirectory())),
      Register(new LineKeepingLogBuf("Register", pravik::GetLogDirectory()))
{
    SetVerbosity(1);
    SetTimestamp(true);
}

CToolLog::~CToolLog()
{
    for (CToolLogBuf* buffer : Buffers()) {
        delete buffer;
    }
}

CToolLogBuf* CToolLog::Buffer(const std::ostream& stream)
{
    return static_cast<CToolLogBuf*>(stream.rdbuf());
}

std::array<CToolLogBuf*, 5> CToolLog::Buffers() const
{
    return {Buffer(Debug), Buffer(Info), Buffer(Warning), Buffer(Error), Buffer(Register)};
}

// A stream below the verbosity is also marked bad, so that what is written to it is not even
// formatted: its writers cost next to nothing (register reads log one Debug line each).
void CToolLog::ApplyVerbosity(int level)
{
    const auto enable = [](std::ostream& stream, bool on) {
        Buffer(stream)->SetEnabled(on);
        stream.clear(on ? std::ios::goodbit : std::ios::badbit);
    };
    enable(Debug, level >= 3);
    enable(Info, level >= 2);
    enable(Warning, level >= 2);
    enable(Error, level >= 1);
    enable(Register, level >= 4);
}

void CToolLog::SetVerbosity(int level)
{
    if (level == settings.verbosity) {
        return;
    }
    settings.verbosity = level;
    ApplyVerbosity(level);
}

void CToolLog::SetTimestamp(bool on)
{
    settings.timestamp = on;
    for (CToolLogBuf* buffer : Buffers()) {
        buffer->SetTimestamp(on);
    }
}

void CToolLog::SetReopenEachLine(bool on)
{
    settings.reopenEachLine = on;
    for (CToolLogBuf* buffer : Buffers()) {
        buffer->SetReopenEachLine(on);
    }
}

void CToolLog::SetPrefix(const std::string& text)
{
    settings.prefix = text;
    for (CToolLogBuf* buffer : Buffers()) {
        buffer->SetPrefix(text);
    }
}

void CToolLog::PushSettings()
{
    stack.push_back(settings);
}

void CToolLog::PopSettings()
{
    if (stack.empty()) {
        return;
    }
    const LogSettings restored = stack.back();
    stack.pop_back();
    settings.verbosity = restored.verbosity;
    ApplyVerbosity(restored.verbosity);
    SetPrefix(restored.prefix);
    SetTimestamp(restored.timestamp);
    SetReopenEachLine(restored.reopenEachLine);
}
