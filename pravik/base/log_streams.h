#pragma once

#include <ostream>
#include <string_view>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"

// A stream of the log for one line, in decimal whatever an earlier line left set: the log's
// stream while its level is on, else nothing. An insertion into a stream that is off is the test
// of a pointer; nothing is formatted. Where a std::ostream is wanted it is the log's stream, or
// one that is always bad (a thread's own) when the level is off.
class LogStream {
public:
    explicit LogStream(std::ostream& stream) : m_out(stream ? &stream : nullptr)
    {
        if (m_out != nullptr) {
            *m_out << std::dec;
        }
    }

    template <typename Value>
    LogStream& operator<<(Value&& value)
    {
        if (m_out != nullptr) {
            *m_out << std::forward<Value>(value);
        }
        return *this;
    }
    LogStream& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        if (m_out != nullptr) {
            manipulator(*m_out);
        }
        return *this;
    }
    LogStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&))
    {
        if (m_out != nullptr) {
            manipulator(*m_out);
        }
        return *this;
    }

    explicit operator bool() const { return m_out != nullptr; }
    operator std::ostream&() const { return m_out != nullptr ? *m_out : Off(); }

private:
    static std::ostream& Off()
    {
        thread_local std::ostream off(nullptr);
        return off;
    }

    std::ostream* m_out;
};

// The log's streams for one line.
inline LogStream Debug()
{
    return LogStream(CToolLog::Instance()->Debug);
}

inline LogStream Info()
{
    return LogStream(CToolLog::Instance()->Info);
}

inline LogStream Warning()
{
    return LogStream(CToolLog::Instance()->Warning);
}

inline LogStream Error()
{
    return LogStream(CToolLog::Instance()->Error);
}

inline LogStream Register()
{
    return LogStream(CToolLog::Instance()->Register);
}

// An Error line that starts with the prefix (the operation that failed, as "CName::Op() - ").
inline LogStream Error(std::string_view prefix)
{
    LogStream error = Error();
    error << prefix;
    return error;
}
