/*
 * Compares an export with the one it forwards to by running both and weighing the result, the
 * out-values and the traces. Each EventSource is a pair of closures: mark gives a position before
 * the call, since gives what was added past it. ExpectForwardersActAsTheirTargets marks all
 * sources, makes the call and then collects, first for the target and then for the forwarder.
 * FileLines counts positions in bytes of a file, ListEntries in entries of a vector.
 */
#include "tests/support/forwarder_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "pravik/platform/sim/trace.h"

namespace pravik::test {

EventSource FileLines(const std::string& file, std::function<std::string(const std::string&)> keep)
{
    return {[file] {
                // Trace text still buffered from earlier work would otherwise count as output of
                // the call that follows the mark.
                sim::Trace::FlushAll();
                std::error_code error;
                const auto size = std::filesystem::file_size(file, error);
                // A file that does not exist yet stands at 0, so whatever it later holds counts as
                // new.
                return error ? std::size_t{0} : static_cast<std::size_t>(size);
            },
            [file, keep = std::move(keep)](std::size_t mark) {
                sim::Trace::FlushAll();
                std::ifstream in(file);
                in.seekg(static_cast<std::streamoff>(mark));
                std::vector<std::string> lines;
                for (std::string line; std::getline(in, line);) {
                    lines.push_back(keep ? keep(line) : line);
                }
                return lines;
            }};
}

// Holds a reference: the list must outlive the source and must not shrink between mark and since,
// or the start iterator would lie past its end.
EventSource ListEntries(const std::vector<std::string>& list)
{
    return {[&list] { return list.size(); },
            [&list](std::size_t mark) {
                return std::vector<std::string>(list.begin() + static_cast<std::ptrdiff_t>(mark),
                                                list.end());
            }};
}

std::string WithoutReadValue(const std::string& traceLine)
{
    const std::size_t read = traceLine.find(" READ ");
    const std::size_t value = traceLine.find(" value=", read);
    // Without " READ " the second search starts at npos and finds nothing either, so the line
    // comes back whole. "a READ b value=7" becomes "a READ b".
    return read == std::string::npos || value == std::string::npos ? traceLine
                                                                   : traceLine.substr(0, value);
}

namespace {

// Where two lists of traces part, for the failure message.
std::string FirstDifference(const std::vector<std::vector<std::string>>& forwarder,
                            const std::vector<std::vector<std::string>>& target)
{
    // Both lists hold one entry per source, as run builds them, so the target's size bounds both.
    for (std::size_t source = 0; source < target.size(); ++source) {
        const std::vector<std::string>& a = forwarder[source];
        const std::vector<std::string>& b = target[source];
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i >= a.size() || i >= b.size() || a[i] != b[i]) {
                return "source " + std::to_string(source) + " line " + std::to_string(i) +
                       ": forwarder \"" + (i < a.size() ? a[i] : "(none)") + "\", target \"" +
                       (i < b.size() ? b[i] : "(none)") + "\"";
            }
        }
    }
    return "";
}

}  // namespace

void ExpectForwardersActAsTheirTargets(const std::vector<ForwarderCase>& cases, DeviceHandle handle,
                                       const std::vector<EventSource>& sources)
{
    using Call = std::function<ExportResult(DeviceHandle, ForwardedValues&)>;
    const auto run = [&](const Call& call, ForwardedValues& values, ExportResult& result) {
        std::vector<std::size_t> marks;
        for (const EventSource& source : sources) {
            marks.push_back(source.mark());
        }
        result = call(handle, values);
        std::vector<std::vector<std::string>> added;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            added.push_back(sources[i].since(marks[i]));
        }
        return added;
    };
    for (const ForwarderCase& c : cases) {
        // Fresh values for both calls, so each starts from the same fill pattern.
        ForwardedValues targetValues;
        ForwardedValues forwarderValues;
        ExportResult targetResult = 0;
        ExportResult forwarderResult = 0;
        const auto targetEvents = run(c.target, targetValues, targetResult);
        const auto forwarderEvents = run(c.forwarder, forwarderValues, forwarderResult);
        EXPECT_EQ(forwarderResult, targetResult) << c.name;
        EXPECT_TRUE(forwarderValues == targetValues) << c.name << ": other out-values";
        EXPECT_TRUE(forwarderEvents == targetEvents)
            << c.name << ": " << FirstDifference(forwarderEvents, targetEvents);
    }
}

}  // namespace pravik::test
