/*
 * Holds either a result of type T or an error of type E in one std::variant, index 0 for the value
 * and 1 for the error. Both constructors are implicit, so a function can return a plain T or
 * whatever makeUnexpected builds.
 */
#pragma once

#include <utility>
#include <variant>

namespace zelkova {

// A value or an error, for I/O helpers (C++20 has no std::expected).
template <typename E> struct Unexpected {
    E error;
};

template <typename E> Unexpected<E> makeUnexpected(E error)
{
    return Unexpected<E> {std::move(error)};
}

template <typename T, typename E> class Expected final {
public:
    Expected(T value)
        : m_data(std::in_place_index<0>, std::move(value))
    {
    }
    Expected(Unexpected<E> error)
        : m_data(std::in_place_index<1>, std::move(error.error))
    {
    }

    bool hasValue() const { return m_data.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    // std::get throws std::bad_variant_access when an error is held, so test hasValue or the bool
    // conversion first; operator-> and operator* go through here too.
    T& value() & { return std::get<0>(m_data); }
    const T& value() const& { return std::get<0>(m_data); }
    T&& value() && { return std::get<0>(std::move(m_data)); }
    const E& error() const { return std::get<1>(m_data); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, E> m_data;
};

} // namespace zelkova
