#pragma once

#include <string>

namespace pravik::platform {

// The platform logs nothing itself: a problem it meets outside a call that returns its text
// (a machine file it cannot use, a table it cannot read) goes to the sink the logger installs,
// one line each. Without a sink the text is dropped.
using ProblemSink = void (*)(const std::string& text);

void SetProblemSink(ProblemSink sink);
void ReportProblem(const std::string& text);

}  // namespace pravik::platform
