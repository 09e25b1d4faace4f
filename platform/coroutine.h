// The coroutine types, from <coroutine> where the standard library has it and from
// <experimental/coroutine> where it has only that (the browser build's libc++), under one name.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace orv::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace orv::coro
#else
#include <experimental/coroutine>
namespace orv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace orv::coro
#endif
