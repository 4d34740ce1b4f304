#include "pravik/base/callback_barrier.h"

#include <exception>

#include "pravik/base/log_streams.h"

namespace pravik {

std::string HandledExceptionText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

void ReportCallbackException(const char* callback) noexcept
{
    try {
        Error() << "PRAVIK_ERROR : " << callback << "() : " << HandledExceptionText() << std::endl;
    } catch (...) {
        // Out of memory or no log: the callback still returns its failure.
    }
}

}  // namespace pravik
