#pragma once
// One process-wide object of a helper class, made on first use.

namespace Engine
{

template <typename T> class CSingleton
{
public:
    static T& GetSingleton()
    {
        static T instance;
        return instance;
    }
};

} // namespace Engine
