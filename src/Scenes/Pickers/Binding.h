#pragma once

#include <functional>
#include <utility>

namespace hv {

// A two-way connection to a value that someone else keeps: the view reads it at each refresh and writes every
// change of the user through it, so the keeper (an editor's working item) stays the one place of the value.
template <typename T> class Binding {
public:
    Binding(std::function<T()> get, std::function<void(const T &)> set)
        : m_get(std::move(get)), m_set(std::move(set)) {}

    // A binding to a value that outlives it.
    static Binding to(T &storage) {
        return Binding([&storage] { return storage; }, [&storage](const T &value) { storage = value; });
    }

    T get() const { return m_get(); }
    void set(const T &value) const { m_set(value); }

private:
    std::function<T()> m_get;
    std::function<void(const T &)> m_set;
};

} // namespace hv
