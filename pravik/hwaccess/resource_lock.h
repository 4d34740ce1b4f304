#pragma once

// One of the resource manager's cross-process locks held for a scope: taken on construction,
// given back on destruction when it was taken.
class CResourceLock {
public:
    explicit CResourceLock(int id);
    ~CResourceLock();
    CResourceLock(const CResourceLock&) = delete;
    CResourceLock& operator=(const CResourceLock&) = delete;

    // False when the lock could not be taken (the resource manager logged why).
    bool Taken() const { return m_taken; }

private:
    int m_id;
    bool m_taken;
};
