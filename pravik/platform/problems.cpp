#include "pravik/platform/problems.h"

#include <atomic>

namespace pravik::platform {

namespace {

std::atomic<ProblemSink> g_sink{nullptr};

}  // namespace

void SetProblemSink(ProblemSink sink)
{
    g_sink.store(sink);
}

void ReportProblem(const std::string& text)
{
    if (const ProblemSink sink = g_sink.load()) {
        sink(text);
    }
}

}  // namespace pravik::platform
