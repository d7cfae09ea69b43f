#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace zv {

// A function a component is set up with (a text field's validator, say). Copies of the
// component share it, and two compare equal when they hold the same function, so settings
// that hold one can still be copied and compared whole.
template <class Sig> class UiFunction;

template <class R, class... A> class UiFunction<R(A...)> {
public:
    UiFunction() = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, UiFunction> &&
             std::is_constructible_v<std::function<R(A...)>, F>) UiFunction(F f)
        : m_Fn(std::make_shared<const std::function<R(A...)>>(std::move(f))) {}

    explicit operator bool() const { return m_Fn && *m_Fn; }
    R operator()(A... args) const { return (*m_Fn)(std::forward<A>(args)...); }
    bool operator==(const UiFunction&) const = default;

private:
    std::shared_ptr<const std::function<R(A...)>> m_Fn;
};

} // namespace zv
