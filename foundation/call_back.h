// The library's callback types. Each is a callable value that may be empty; code that invokes one
// tests it first. The untyped results are std::any ("an object, any value, may be empty").
//
//   CallBack                 void()
//   CallBackArg<T>           void(T)
//   CallBackArg<T, U>        void(T, U)
//   CallBackReturn<>         std::any()
//   CallBackReturn<T>        T()
//   CallBackArgRturn<T>      std::any(T)
#pragma once

#include <any>
#include <functional>

namespace Tools {

using CallBack = std::function<void()>;

namespace detail {
template <class T, class U>
struct CallBackArgOf {
  using type = std::function<void(T, U)>;
};
template <class T>
struct CallBackArgOf<T, void> {
  using type = std::function<void(T)>;
};
}  // namespace detail

template <class T, class U = void>
using CallBackArg = typename detail::CallBackArgOf<T, U>::type;

template <class T = std::any>
using CallBackReturn = std::function<T()>;

template <class T>
using CallBackArgRturn = std::function<std::any(T)>;

}  // namespace Tools
