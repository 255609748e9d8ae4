#pragma once
// Handle numbers of one kind of object: a free list over a fixed capacity, so a destroyed
// number can be recognised as stale until it is handed out again.

#include <cstdint>
#include <vector>

namespace bgfx
{

class HandleAlloc
{
public:
    explicit HandleAlloc(uint16_t capacity = 0) { resize(capacity); }

    void resize(uint16_t capacity)
    {
        mAlive.assign(capacity, false);
        mFree.clear();
        mFree.reserve(capacity);
        for (uint16_t i = capacity; i > 0; --i)
            mFree.push_back(uint16_t(i - 1));
    }

    /// 0xFFFF when all are in use.
    uint16_t alloc()
    {
        if (mFree.empty())
            return 0xFFFF;
        uint16_t idx = mFree.back();
        mFree.pop_back();
        mAlive[idx] = true;
        return idx;
    }

    void free(uint16_t idx)
    {
        if (!isAlive(idx))
            return;
        mAlive[idx] = false;
        mFree.push_back(idx);
    }

    bool isAlive(uint16_t idx) const { return idx < mAlive.size() && mAlive[idx]; }
    uint16_t capacity() const { return uint16_t(mAlive.size()); }
    /// Numbers handed out and not yet freed.
    uint16_t liveCount() const { return uint16_t(mAlive.size() - mFree.size()); }

private:
    std::vector<bool> mAlive;
    std::vector<uint16_t> mFree;
};

} // namespace bgfx
