// Linked into the shipped executable only (MinSizeRel). The product has no
// exceptions, yet libstdc++'s prebuilt operator new, its guard for local
// statics and the helpers its headers call when a precondition fails
// (std::__throw_length_error and the like) all throw: linking them brings
// the exception machinery, the DWARF unwinder and the old reference-counted
// string that std::logic_error holds, 101,376 B of the stripped executable
// (334,862 B with them, 233,486 B without). With no handler anywhere such a
// throw ends in std::terminate, which is abort(); these end there directly.
// The tests link libstdc++'s own, since googletest catches.
//
// Every helper that <bits/functexcept.h> declares is here, the ones no code
// calls yet too (the link drops them): one call to a missing one would make
// the link take libstdc++'s functexcept.o for it, without a word, and with
// it all of the above again.

#include <windows.h>

#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory) std::abort();
    return memory;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}

// libstdc++'s own catches bad_alloc, which brings the unwinder.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace std {

void __throw_bad_exception() { abort(); }
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_bad_cast() { abort(); }
void __throw_bad_typeid() { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_domain_error(const char*) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_runtime_error(const char*) { abort(); }
void __throw_range_error(const char*) { abort(); }
void __throw_overflow_error(const char*) { abort(); }
void __throw_underflow_error(const char*) { abort(); }
void __throw_ios_failure(const char*) { abort(); }
void __throw_ios_failure(const char*, int) { abort(); }
void __throw_system_error(int) { abort(); }
void __throw_future_error(int) { abort(); }
void __throw_bad_function_call() { abort(); }

}  // namespace std

// A local static's guard: the compiler reads its first byte inline and
// calls these only while it is 0. The first thread to arrive constructs the
// object; any other waits until the guard says it is made.
namespace {

constexpr LONG staticMade = 1;  // the first byte set, as the compiler reads it
constexpr LONG staticBeingMade = 0x100;  // first byte still 0

}  // namespace

extern "C" int __cxa_guard_acquire(long long* guard)
{
    volatile LONG* state = reinterpret_cast<volatile LONG*>(guard);
    for (;;) {
        const LONG seen = InterlockedCompareExchange(state, staticBeingMade, 0);
        if (seen == 0) return 1;
        if (seen == staticMade) return 0;
        Sleep(0);
    }
}

extern "C" void __cxa_guard_release(long long* guard)
{
    InterlockedExchange(reinterpret_cast<volatile LONG*>(guard), staticMade);
}
