#pragma once
// The library's arrays of prototypes, layers, shapes and frames: one block, a pointer and a count.

#include <cstdlib>
#include <new>
#include <utility>

namespace MoteParticles
{

template <typename T> class CMoteObjectArray
{
public:
    CMoteObjectArray() = default;
    ~CMoteObjectArray() { Clear(); }
    CMoteObjectArray(const CMoteObjectArray&) = delete;
    CMoteObjectArray& operator=(const CMoteObjectArray&) = delete;

    /// n elements, each constructed with the same arguments; false when the block cannot be had.
    template <typename... Args> bool Create(int n, Args&&... args)
    {
        if (!CreateNoConstruct(n))
            return false;
        for (int i = 0; i < n; ++i)
        {
            new (&m_pItems[i]) T(args...);
            m_nConstructed = i + 1;
        }
        return true;
    }

    /// Room for n elements that the caller constructs in order (ConstructAt).
    bool CreateNoConstruct(int n)
    {
        Clear();
        if (n <= 0)
            return true;
        m_pItems = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(n)));
        if (!m_pItems)
            return false;
        m_nCount = n;
        return true;
    }

    template <typename... Args> T& ConstructAt(int index, Args&&... args)
    {
        T* item = new (&m_pItems[index]) T(std::forward<Args>(args)...);
        m_nConstructed = index + 1;
        return *item;
    }

    /// Destroys every element in order and frees the block.
    void Clear()
    {
        for (int i = 0; i < m_nConstructed; ++i)
            m_pItems[i].~T();
        std::free(m_pItems);
        m_pItems = nullptr;
        m_nCount = 0;
        m_nConstructed = 0;
    }

    /// The index of an element of this array, or -1.
    int FindSafe(const T* item) const
    {
        if (!m_pItems || item < m_pItems || item >= m_pItems + m_nCount)
            return -1;
        return static_cast<int>(item - m_pItems);
    }

    int GetCount() const { return m_nCount; }
    T& operator[](int index) { return m_pItems[index]; }
    const T& operator[](int index) const { return m_pItems[index]; }

private:
    T* m_pItems = nullptr;
    int m_nCount = 0;
    int m_nConstructed = 0; ///< Elements built so far; a read that fails midway destroys only these.
};

} // namespace MoteParticles
