#include "pravik/platform/acpi_namespace.h"

namespace pravik::platform {

namespace {

bool ValidNameCharacter(char c, bool first)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

std::optional<AcpiNamespace::Name> ParseName(std::string_view text)
{
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    AcpiNamespace::Name name{'_', '_', '_', '_'};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!ValidNameCharacter(text[i], i == 0)) {
            return std::nullopt;
        }
        name[i] = text[i];
    }
    return name;
}

AcpiNamespace::Node* ChildNamed(const AcpiNamespace::Node& node, const AcpiNamespace::Name& name)
{
    for (const auto& child : node.children) {
        if (child->name == name) {
            return child.get();
        }
    }
    return nullptr;
}

}  // namespace

AcpiNamespace::AcpiNamespace() : m_root(std::make_unique<Node>())
{
    m_root->name = {'\\', '_', '_', '_'};
    m_nodes.insert(m_root.get());
}

std::optional<std::vector<AcpiNamespace::Name>> AcpiNamespace::ParseNames(std::string_view path)
{
    std::vector<Name> names;
    std::size_t start = 0;
    while (!path.empty()) {
        const std::size_t dot = path.find('.', start);
        const std::optional<Name> name = ParseName(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!name) {
            return std::nullopt;
        }
        names.push_back(*name);
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return names;
}

AcpiNamespace::Node& AcpiNamespace::Child(Node& scope, const Name& name)
{
    if (Node* existing = ChildNamed(scope, name)) {
        return *existing;
    }
    Node& child = *scope.children.emplace_back(std::make_unique<Node>());
    child.name = name;
    child.parent = &scope;
    m_nodes.insert(&child);
    return child;
}

bool AcpiNamespace::AddMethod(const AcpiMethodDefinition& definition)
{
    const std::string_view path = definition.path;
    if (path.empty() || path.front() != '\\') {
        return false;
    }
    const std::optional<std::vector<Name>> names = ParseNames(path.substr(1));
    if (!names || names->empty()) {
        return false;
    }
    Node* scope = m_root.get();
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        scope = &Child(*scope, (*names)[i]);
        if (scope->type == kAcpiTypeMethod) {
            return false;
        }
    }
    Node& method = Child(*scope, names->back());
    if (!method.children.empty()) {
        return false;
    }
    method.type = kAcpiTypeMethod;
    method.method = definition.method;
    return true;
}

AcpiNamespace::Node* AcpiNamespace::NodeOf(AcpiHandle handle) const
{
    auto* node = static_cast<Node*>(handle);
    return m_nodes.count(node) != 0 ? node : nullptr;
}

AcpiNamespace::Node* AcpiNamespace::Find(Node* scope, std::string_view path) const
{
    if (!path.empty() && path.front() == '\\') {
        scope = m_root.get();
        path.remove_prefix(1);
    }
    const std::optional<std::vector<Name>> names = ParseNames(path);
    if (scope == nullptr || !names) {
        return nullptr;
    }
    Node* node = NodeOf(scope);
    for (const Name& name : *names) {
        if (node == nullptr) {
            return nullptr;
        }
        node = ChildNamed(*node, name);
    }
    return node;
}

std::string AcpiNamespace::FullPath(const Node& node)
{
    if (node.parent == nullptr) {
        return "\\";
    }
    std::string path;
    for (const Node* at = &node; at->parent != nullptr; at = at->parent) {
        path.insert(0, std::string(at->name.begin(), at->name.end()) + (path.empty() ? "" : "."));
    }
    return "\\" + path;
}

AcpiStatus AcpiNamespace::Walk(Node& start, std::uint32_t type, std::uint32_t maxDepth, AcpiWalkCallback descending,
                               AcpiWalkCallback ascending, void* context, void** returnValue) const
{
    return WalkBelow(start, 1, type, maxDepth, descending, ascending, context, returnValue);
}

AcpiStatus AcpiNamespace::WalkBelow(Node& node, std::uint32_t level, std::uint32_t type, std::uint32_t maxDepth,
                                    AcpiWalkCallback descending, AcpiWalkCallback ascending, void* context,
                                    void** returnValue) const
{
    if (level > maxDepth) {
        return kAcpiOk;
    }
    for (const auto& child : node.children) {
        const bool visited = type == kAcpiTypeAny || child->type == type;
        AcpiStatus status = kAcpiOk;
        if (visited && descending != nullptr) {
            status = descending(child.get(), level, context, returnValue);
        }
        if (status == kAcpiOk) {
            status = WalkBelow(*child, level + 1, type, maxDepth, descending, ascending, context, returnValue);
        }
        if (status == kAcpiOk && visited && ascending != nullptr) {
            status = ascending(child.get(), level, context, returnValue);
        }
        if (status != kAcpiOk) {
            return status;
        }
    }
    return kAcpiOk;
}

}  // namespace pravik::platform
