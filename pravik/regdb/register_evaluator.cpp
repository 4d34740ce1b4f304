#include "pravik/regdb/register_evaluator.h"

#include <exception>
#include <string>
#include <utility>

#include "pravik/regdb/tovrel/tovrel_manager.h"

std::optional<PreparedEvaluator> PrepareRegisterEvaluator(std::uint32_t vendorId, std::uint32_t deviceId,
                                                          std::vector<std::unique_ptr<CREGRW>> deviceAccessors)
{
    PreparedEvaluator prepared;
    prepared.deviceAccessors = std::move(deviceAccessors);
    try {
        CTovrelWrapper* wrapper = CTovrelManager::Instance()->GetWrapper(vendorId, deviceId, std::string());
        std::vector<CREGRW*> accessors;
        for (const auto& accessor : prepared.deviceAccessors) {
            accessors.push_back(accessor.get());
        }
        prepared.access = std::make_unique<CRegisterAccess>(wrapper, accessors);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return prepared;
}
