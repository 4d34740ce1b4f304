#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pravik::test {

// What the call writes to standard output.
inline std::string CapturedStdout(const std::function<void()>& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

}  // namespace pravik::test
