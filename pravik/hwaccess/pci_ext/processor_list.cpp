#include "pravik/hwaccess/pci_ext/processor_list.h"

#include <algorithm>

#include "pravik/hwaccess/tools/cpuid_win.h"
#include "pravik/platform/processor.h"

namespace {

constexpr std::uint32_t kFeatureLeaf = 1;
constexpr std::uint32_t kAddressSizeLeaf = 0x80000008;

std::uint32_t Register(const ProcessorRecord& record, std::uint32_t leaf, int index)
{
    std::uint32_t registers[4] = {};
    CPUID_win(&record).execute(leaf, registers, false);
    return registers[index];
}

}  // namespace

std::unique_ptr<ProcessorList> BuildProcessorList()
{
    auto list = std::make_unique<ProcessorList>();
    list->processorCount = pravik::platform::ProcessorCount();
    list->records.resize(list->processorCount);
    for (std::uint32_t i = 0; i < list->processorCount; ++i) {
        list->records[i].index = i;
        list->records[i].apicId = Register(list->records[i], kFeatureLeaf, 1) >> 24;
    }
    std::stable_sort(
        list->records.begin(), list->records.end(),
        [](const ProcessorRecord& a, const ProcessorRecord& b) { return a.apicId < b.apicId; });
    std::uint32_t start = 0;
    std::vector<std::uint32_t> packageOf(list->records.size());
    for (std::uint32_t k = 0; k < list->records.size(); ++k) {
        ProcessorRecord& record = list->records[k];
        if (list->packages.empty() || k - start >= list->packages.back().coreCount) {
            start = k;
            const std::uint32_t cores = (Register(record, kAddressSizeLeaf, 2) & 0xFF) + 1;
            list->packages.push_back({cores, static_cast<std::uint32_t>(list->packages.size()),
                                      std::vector<const ProcessorRecord*>(cores)});
        }
        record.coreIndex = k - start;
        list->packages.back().cores[record.coreIndex] = &record;
        packageOf[k] = list->packages.back().packageIndex;
    }
    for (ProcessorPackage& package : list->packages) {
        const auto filled = static_cast<std::uint32_t>(
            std::count_if(package.cores.begin(), package.cores.end(),
                          [](const auto* core) { return core != nullptr; }));
        if (filled < package.coreCount) {
            package.coreCount = filled;
            package.cores.resize(filled);
            list->consistent = false;
        }
    }
    for (std::uint32_t k = 0; k < list->records.size(); ++k) {
        list->records[k].package = &list->packages[packageOf[k]];
    }
    list->packageCount = static_cast<std::uint32_t>(list->packages.size());
    return list;
}
