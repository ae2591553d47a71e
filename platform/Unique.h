/*
 * Move-only owners pair a value with a traits type that names its empty value and how to close it,
 * so one template covers kernel, GDI, registry, file and find handles alike. ComPtr adds reference
 * counting for COM pointers, and UniqueVariant clears a VARIANT. Calling put() on an owner frees
 * the old value before handing out its address for an out-parameter.
 */
#pragma once
// Small owners for Windows handles, COM pointers, BSTRs and VARIANTs, so that
// every path out of a function releases what it made.

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <unknwn.h>

#include <utility>

// Traits supply invalid() and close(); a value equal to invalid() is never closed.
template <typename T, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T value) : value_(value) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    // Moving leaves the source holding invalid(), so only the new owner closes the value.
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        // Moving an owner into itself closes nothing. release() empties the field first, so
        // reset() puts the same value back and finds only invalid() to close.
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::invalid(); }
    T release() { return std::exchange(value_, Traits::invalid()); }
    void reset(T value = Traits::invalid())
    {
        // The field changes before close runs, so the owner never holds a closed value.
        T old = std::exchange(value_, value);
        if (old != Traits::invalid()) Traits::close(old);
    }
    // For out-parameters: releases the current value first.
    T* put()
    {
        reset();
        return &value_;
    }

private:
    T value_ = Traits::invalid();
};

// Close is a function passed as a template argument, so each alias below reuses this struct with
// its own release call.
template <typename T, auto Close>
struct NullIsInvalid {
    static constexpr T invalid() { return nullptr; }
    static void close(T value) { Close(value); }
};

struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    static void close(HANDLE value) { CloseHandle(value); }
};

struct GdiObjectTraits {
    static HGDIOBJ invalid() { return nullptr; }
    static void close(HGDIOBJ value) { DeleteObject(value); }
};

inline void destroyWindowIfAlive(HWND window)
{
    // A child window dies with its parent, so the handle may already be gone; IsWindow keeps
    // DestroyWindow off a dead handle.
    if (IsWindow(window)) DestroyWindow(window);
}

using UniqueHandleKernel = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueWindow = UniqueHandle<HWND, NullIsInvalid<HWND, destroyWindowIfAlive>>;
using UniqueIcon = UniqueHandle<HICON, NullIsInvalid<HICON, DestroyIcon>>;
using UniqueFont = UniqueHandle<HFONT, NullIsInvalid<HFONT, DeleteObject>>;
using UniqueBrush = UniqueHandle<HBRUSH, NullIsInvalid<HBRUSH, DeleteObject>>;
using UniqueBitmap = UniqueHandle<HBITMAP, NullIsInvalid<HBITMAP, DeleteObject>>;
using UniqueLocal = UniqueHandle<HLOCAL, NullIsInvalid<HLOCAL, LocalFree>>;
using UniqueRegKey = UniqueHandle<HKEY, NullIsInvalid<HKEY, RegCloseKey>>;
using UniqueModule = UniqueHandle<HMODULE, NullIsInvalid<HMODULE, FreeLibrary>>;
using UniqueBstr = UniqueHandle<BSTR, NullIsInvalid<BSTR, SysFreeString>>;

// A COM interface pointer that is released exactly once.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns.
    static ComPtr attach(T* raw)
    {
        ComPtr result;
        result.ptr_ = raw;
        return result;
    }
    // Each copy holds its own reference to the shared object.
    ComPtr(const ComPtr& other) : ptr_(other.ptr_)
    {
        if (ptr_) ptr_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    // The argument is taken by value and swapped, so the old pointer is released when the argument
    // dies; assigning an object to itself leaves its reference count as it was.
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset()
    {
        if (T* old = std::exchange(ptr_, nullptr)) old->Release();
    }
    T** put()
    {
        reset();
        return &ptr_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    template <typename U>
    ComPtr<U> as() const
    {
        ComPtr<U> result;
        // On success QueryInterface stores an added reference in result; on failure result stays
        // null.
        if (ptr_) ptr_->QueryInterface(__uuidof(U), result.putVoid());
        return result;
    }

private:
    T* ptr_ = nullptr;
};

// A VARIANT that is cleared when it goes out of scope.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;
    ~UniqueVariant() { VariantClear(&value_); }

    VARIANT* get() { return &value_; }
    const VARIANT* get() const { return &value_; }
    VARIANT* put()
    {
        // Clears first, so a value already held is freed before a call writes over it.
        VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// Handles whose "none" value is INVALID_HANDLE_VALUE rather than null.
struct FileHandleTraits {
    // CreateFileW reports a failed open with INVALID_HANDLE_VALUE, so a null test would miss it.
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE value) { CloseHandle(value); }
};

struct FindHandleTraits {
    // Find handles are closed with FindClose, not CloseHandle.
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE value) { FindClose(value); }
};

using UniqueFile = UniqueHandle<HANDLE, FileHandleTraits>;
using UniqueFind = UniqueHandle<HANDLE, FindHandleTraits>;

using UniqueSafeArray = UniqueHandle<SAFEARRAY*, NullIsInvalid<SAFEARRAY*, SafeArrayDestroy>>;

// Memory the COM task allocator handed out (CoTaskMemAlloc), as the shell's
// item lists and many COM out-parameters are.
inline void coTaskMemFree(void* memory)
{
    CoTaskMemFree(memory);
}
template <typename T>
using UniqueCoTaskMem = UniqueHandle<T*, NullIsInvalid<T*, coTaskMemFree>>;

// This process's own environment, as GetEnvironmentStringsW hands it out.
inline void freeEnvironmentStrings(wchar_t* strings)
{
    FreeEnvironmentStringsW(strings);
}
using UniqueEnvironmentStrings = UniqueHandle<wchar_t*, NullIsInvalid<wchar_t*, freeEnvironmentStrings>>;
