#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The registry values a capture knows by name: pairs of id and name, each unique, the ids
// given 0, 1, 2 ... in the order the names first appear.
class RegistryMap {
public:
    // The name's id; a new name gets the number of entries as its id (or, when a map read
    // back from a log left that id taken, the one after the largest).
    std::uint32_t Add(const std::string& name);
    // A pair read back from a log; false when its id or its name is already there.
    bool Insert(std::uint32_t id, const std::string& name);
    std::optional<std::uint32_t> IdOf(const std::string& name) const;
    const std::string* NameOf(std::uint32_t id) const;
    void Clear();

    // The names by ascending id.
    const std::map<std::uint32_t, std::string>& Entries() const { return m_names; }

private:
    std::map<std::uint32_t, std::string> m_names;
    std::map<std::string, std::uint32_t> m_ids;
};
