#pragma once

#include <vector>

namespace pravik {

// A place in the PCI tree: the upstream node and the nodes behind it (not owned).
class CPCIDeviceNode {
public:
    CPCIDeviceNode() = default;
    virtual ~CPCIDeviceNode() = default;

    CPCIDeviceNode(const CPCIDeviceNode&) = delete;
    CPCIDeviceNode& operator=(const CPCIDeviceNode&) = delete;

    CPCIDeviceNode* GetParent() const { return m_pParent; }
    const std::vector<CPCIDeviceNode*>& GetChildren() const { return m_Children; }

    void AddChild(CPCIDeviceNode* child)
    {
        child->m_pParent = this;
        m_Children.push_back(child);
    }

private:
    CPCIDeviceNode* m_pParent = nullptr;
    std::vector<CPCIDeviceNode*> m_Children;
};

}  // namespace pravik
