#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pravik/platform/acpi_types.h"

namespace pravik::platform {

// The kit's namespace: a tree of four-character names below the root "\". Methods are leaves;
// the scopes above them are devices. Paths are "\" and the names joined by "."; a name of one to
// four characters is padded with "_".
class AcpiNamespace {
public:
    using Name = std::array<char, 4>;

    struct Node {
        Name name{};
        std::uint32_t type = kAcpiTypeDevice;
        AcpiNativeMethod method;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };

    AcpiNamespace();

    // False when the path is not absolute, has a name that is not valid or names the root or a
    // method's scope.
    bool AddMethod(const AcpiMethodDefinition& definition);

    Node& Root() { return *m_root; }
    // The node the handle names, or null for a handle that names no node.
    Node* NodeOf(AcpiHandle handle) const;
    // The node at the path: absolute ("\A.B") or relative to scope; null when there is none.
    Node* Find(Node* scope, std::string_view path) const;
    static std::string FullPath(const Node& node);

    // Depth-first over the nodes below start, down to maxDepth levels; see AcpiWalkNamespace.
    AcpiStatus Walk(Node& start, std::uint32_t type, std::uint32_t maxDepth, AcpiWalkCallback descending,
                    AcpiWalkCallback ascending, void* context, void** returnValue) const;

private:
    static std::optional<std::vector<Name>> ParseNames(std::string_view path);
    // The scope's child of that name, added as a device when there is none.
    Node& Child(Node& scope, const Name& name);
    AcpiStatus WalkBelow(Node& node, std::uint32_t level, std::uint32_t type, std::uint32_t maxDepth,
                         AcpiWalkCallback descending, AcpiWalkCallback ascending, void* context,
                         void** returnValue) const;

    std::unique_ptr<Node> m_root;
    std::unordered_set<const Node*> m_nodes;
};

}  // namespace pravik::platform
