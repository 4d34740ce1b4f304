/*
 * Reads a model's parameters from its JSON object and records each key asked for in m_taken,
 * whether or not it is present. RefuseUntaken compares the object with that record, so it has to
 * run after the parts of the model have read their parameters.
 */
#include "pravik/platform/sim/model_params.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

// Keeps a reference, so the JSON must outlive this object. ObjectAt needs where before it is moved
// from, which holds because m_params is declared before m_where.
ModelParams::ModelParams(const nlohmann::json& params, std::string where)
    : m_params(ObjectAt(params, where)), m_where(std::move(where))
{
}

std::string ModelParams::Field(const char* key) const
{
    return m_where + "." + key;
}

const nlohmann::json* ModelParams::Take(const char* key)
{
    // Recorded before the lookup: asking for a key makes it known even when it is absent. The
    // pointer returned leads into the caller's JSON.
    m_taken.insert(key);
    const auto found = m_params.find(key);
    return found == m_params.end() ? nullptr : &*found;
}

std::uint64_t ModelParams::Number(const char* key, std::uint64_t maximum, std::uint64_t fallback)
{
    m_taken.insert(key);
    return NumberOr(m_params, key, m_where, maximum, fallback);
}

std::uint64_t ModelParams::PowerOfTwo(const char* key, std::uint64_t maximum,
                                      std::uint64_t fallback)
{
    m_taken.insert(key);
    return PowerOfTwoOr(m_params, key, m_where, maximum, fallback);
}

bool ModelParams::Bool(const char* key, bool fallback)
{
    m_taken.insert(key);
    return BoolOr(m_params, key, m_where, fallback);
}

double ModelParams::Real(const char* key, double fallback)
{
    m_taken.insert(key);
    return RealOr(m_params, key, m_where, fallback);
}

const nlohmann::json& ModelParams::Array(const char* key)
{
    m_taken.insert(key);
    return ArrayOr(m_params, key, m_where);
}

const nlohmann::json& ModelParams::Object(const char* key)
{
    m_taken.insert(key);
    return ObjectOr(m_params, key, m_where);
}

std::map<std::uint32_t, std::uint32_t> ModelParams::Numbers(const char* key,
                                                            std::uint64_t keyMaximum)
{
    // Object marks the key as taken, so there is no insert here.
    return NumberMap(Object(key), Field(key), keyMaximum);
}

std::optional<PciLocation> ModelParams::Location(const char* key)
{
    m_taken.insert(key);
    return PciLocationOr(m_params, key, m_where);
}

void ModelParams::RefuseUntaken() const
{
    for (const auto& item : m_params.items()) {
        if (m_taken.count(item.key()) == 0) {
            RefuseUnknownField(item.key(), m_where);
        }
    }
}

}  // namespace pravik::sim
