#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

// The barrier of the callbacks a C library calls, as the exports have theirs: an exception
// that unwinds into C code ends the process. A host table holds each callback behind it, e.g.
//     .readRegister = pravik::Barred<"KIVO_ReadRegister", host::ReadRegister, 0u>,
// where the last argument is the failure result the table defines (none for a callback
// without a result).
namespace pravik {

// The text of the exception being handled: what() of a std::exception, "unknown exception"
// for anything else. Call it only inside a handler.
std::string HandledExceptionText();

// Reports the exception being handled in the callback named: an Error line
// "PRAVIK_ERROR : <callback>() : <text>". Throws nothing; call it only inside a handler.
void ReportCallbackException(const char* callback) noexcept;

// body() behind the barrier: what it throws gives the Error line above and the failure result
// (none for a body without a result).
template <auto... Failure, class Body>
auto RunBarred(const char* callback, Body&& body) noexcept -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (...) {
        ReportCallbackException(callback);
        return Result(Failure...);
    }
}

// A callback's name as a template argument.
template <std::size_t N>
struct CallbackName {
    constexpr CallbackName(const char (&name)[N]) { std::copy_n(name, N, m_text); }
    char m_text[N]{};
};

template <CallbackName Name, auto Callback, auto... Failure>
struct CallbackBarrier;

template <CallbackName Name, class Result, class... Arguments, Result (*Callback)(Arguments...),
          auto... Failure>
struct CallbackBarrier<Name, Callback, Failure...> {
    static Result Call(Arguments... arguments) noexcept
    {
        return RunBarred<Failure...>(Name.m_text, [&] { return Callback(arguments...); });
    }
};

// The callback behind its barrier, as a function of the callback's own type.
template <CallbackName Name, auto Callback, auto... Failure>
inline constexpr auto Barred = &CallbackBarrier<Name, Callback, Failure...>::Call;

}  // namespace pravik
