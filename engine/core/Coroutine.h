#pragma once
// The coroutine library, wherever the standard library keeps it: <coroutine>, or the
// <experimental/coroutine> of older libc++ (the browser build's). Engine code names the types
// through eng::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
using std::noop_coroutine;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
using std::experimental::noop_coroutine;
}  // namespace eng::coro
#endif
