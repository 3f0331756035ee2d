// RAII owners for Win32 resources, after wil::unique_any. Nothing else in the tree calls
// CloseHandle, RegCloseKey, DeleteObject and friends directly.
#pragma once

#include <objbase.h>
#include <windows.h>
// After windows.h, whose types it needs.

#include <utility>

// Owns one value of Traits::Pointer and closes it with Traits::Close. Traits::Empty() is the value
// meaning nothing is owned, and it is the only value never closed.
template <typename Traits>
class UniqueAny {
public:
    using Pointer = typename Traits::Pointer;

    UniqueAny() noexcept = default;
    explicit UniqueAny(Pointer value) noexcept : value_(value) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    // Moving leaves the source empty, so only one owner ever closes the value.
    UniqueAny(UniqueAny&& other) noexcept : value_(other.Release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        // Releasing the other and resetting to its value closes what this object held before and
        // takes over the other's.
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueAny() { Reset(); }

    Pointer Get() const noexcept { return value_; }
    // Compares with Empty(), so for UniqueFile and UniqueFind it is INVALID_HANDLE_VALUE, not
    // null, that reads as false.
    explicit operator bool() const noexcept { return value_ != Traits::Empty(); }

    // Hands the value to the caller, who must close it; the object is left empty and its
    // destructor then closes nothing.
    Pointer Release() noexcept { return std::exchange(value_, Traits::Empty()); }
    void Reset(Pointer value = Traits::Empty()) noexcept {
        // The new value is stored before the old one is closed, so value_ never names a value that
        // has already been closed.
        Pointer old = std::exchange(value_, value);
        if (old != Traits::Empty()) Traits::Close(old);
    }
    // For out-parameters: frees the current value and hands out its address.
    Pointer* Put() noexcept {
        // Whatever the object held is closed first, so a function writing through the returned
        // address cannot leak it; the value it writes becomes owned.
        Reset();
        return &value_;
    }

private:
    Pointer value_ = Traits::Empty();
};

struct HandleTraits {
    using Pointer = HANDLE;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::CloseHandle(p); }
};
// CreateFile reports failure as INVALID_HANDLE_VALUE, not null.
struct FileTraits {
    using Pointer = HANDLE;
    static Pointer Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Pointer p) noexcept { ::CloseHandle(p); }
};
struct KeyTraits {
    using Pointer = HKEY;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::RegCloseKey(p); }
};
template <typename T>
struct GdiTraits {
    using Pointer = T;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::DeleteObject(p); }
};
// A memory DC is deleted with DeleteDC, unlike a window's DC, which ScopedDC gives back with
// ReleaseDC.
struct MemDcTraits {
    using Pointer = HDC;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::DeleteDC(p); }
};
struct IconTraits {
    using Pointer = HICON;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::DestroyIcon(p); }
};
struct CursorTraits {
    using Pointer = HCURSOR;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::DestroyCursor(p); }
};
struct FindTraits {
    using Pointer = HANDLE;
    // FindFirstFile reports failure as INVALID_HANDLE_VALUE, and its handle is given back with
    // FindClose rather than CloseHandle.
    static Pointer Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Pointer p) noexcept { ::FindClose(p); }
};
struct LibraryTraits {
    using Pointer = HMODULE;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::FreeLibrary(p); }
};

// Memory the shell and COM hand out (CoTaskMemAlloc), such as a path from IShellItem.
struct CoTaskMemTraits {
    using Pointer = wchar_t*;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::CoTaskMemFree(p); }
};
// Memory the system hands out with LocalAlloc, such as FormatMessage's text.
template <typename T>
struct LocalMemTraits {
    using Pointer = T*;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::LocalFree(p); }
};
// A string COM and Automation hand out and take (SysAllocString).
struct BstrTraits {
    using Pointer = BSTR;
    static Pointer Empty() noexcept { return nullptr; }
    static void Close(Pointer p) noexcept { ::SysFreeString(p); }
};
// Memory from the process heap, for code that does without the C++ library's containers.
struct HeapMemoryTraits {
    using Pointer = void*;
    static Pointer Empty() noexcept { return nullptr; }
    // HeapFree needs the heap the block came from, so a block owned here must have come from the
    // process heap.
    static void Close(Pointer p) noexcept { ::HeapFree(::GetProcessHeap(), 0, p); }
};

using UniqueHandle = UniqueAny<HandleTraits>;
using UniqueFile = UniqueAny<FileTraits>;
using UniqueKey = UniqueAny<KeyTraits>;
// One traits template serves every GDI handle type, so each alias keeps its own handle type while
// all of them close with DeleteObject.
template <typename T>
using UniqueGdiObj = UniqueAny<GdiTraits<T>>;
using UniqueRgn = UniqueGdiObj<HRGN>;
using UniqueBitmap = UniqueGdiObj<HBITMAP>;
using UniqueBrush = UniqueGdiObj<HBRUSH>;
using UniqueFont = UniqueGdiObj<HFONT>;
using UniquePen = UniqueGdiObj<HPEN>;
using UniqueMemDC = UniqueAny<MemDcTraits>;
using UniqueIcon = UniqueAny<IconTraits>;
using UniqueCursor = UniqueAny<CursorTraits>;
using UniqueFind = UniqueAny<FindTraits>;
using UniqueLibrary = UniqueAny<LibraryTraits>;
using UniqueCoTaskString = UniqueAny<CoTaskMemTraits>;
using UniqueHeapMemory = UniqueAny<HeapMemoryTraits>;
using UniqueBstr = UniqueAny<BstrTraits>;
template <typename T>
using UniqueLocalMemory = UniqueAny<LocalMemTraits<T>>;

// A window's DC from GetDC, given back with ReleaseDC.
class ScopedDC {
public:
    // When GetDC fails, dc_ is null and the destructor releases nothing, so Get() can return null.
    explicit ScopedDC(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ScopedDC(const ScopedDC&) = delete;
    ScopedDC& operator=(const ScopedDC&) = delete;
    ~ScopedDC() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    HDC Get() const noexcept { return dc_; }

private:
    // Kept because ReleaseDC takes the same window the DC came from.
    HWND window_;
    HDC dc_;
};

// BeginPaint/EndPaint pair.
class ScopedPaint {
public:
    // ps_ is filled here and handed back to EndPaint by the destructor, so the painting DC stays
    // valid for exactly the object's lifetime.
    explicit ScopedPaint(HWND window) noexcept : window_(window) {
        dc_ = ::BeginPaint(window, &ps_);
    }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    ~ScopedPaint() { ::EndPaint(window_, &ps_); }
    HDC Get() const noexcept { return dc_; }
    // The part of the window that needs painting, as BeginPaint reported it.
    const RECT& Dirty() const noexcept { return ps_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects a GDI object into a DC and puts the previous one back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        // Nothing is put back when the selection failed, which SelectObject reports as null or
        // HGDI_ERROR.
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// COM on the calling thread for the lifetime of the object.
class ScopedCoInit {
public:
    // CoInitializeEx returns S_FALSE when COM is already initialized on the thread. That still
    // counts as success and must be balanced by CoUninitialize, while a failure, such as a clash
    // of apartment models, must not be.
    explicit ScopedCoInit(DWORD model = COINIT_APARTMENTTHREADED) noexcept
        : hr_(::CoInitializeEx(nullptr, model)) {}
    ScopedCoInit(const ScopedCoInit&) = delete;
    ScopedCoInit& operator=(const ScopedCoInit&) = delete;
    ~ScopedCoInit() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }

private:
    // Kept only to decide whether the destructor owes a CoUninitialize.
    HRESULT hr_;
};

// Owning COM interface pointer.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Moving takes over the reference without an AddRef and leaves the source null.
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { Reset(); }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void Reset() noexcept {
        // The pointer is cleared before Release is called, so p_ never names an interface whose
        // reference has already been given up.
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    // Releases the current interface first, so a function can write a new one through the address
    // without leaking the old.
    T** Put() noexcept {
        Reset();
        return &p_;
    }
    // For functions such as QueryInterface and CoCreateInstance, which take the address as void**.
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    template <typename U>
    HRESULT As(ComPtr<U>& other) const noexcept {
        return p_->QueryInterface(__uuidof(U), other.PutVoid());
    }

private:
    T* p_ = nullptr;
};
