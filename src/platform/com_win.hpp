#pragma once
// The little COM plumbing a WebView2 host needs without the Windows Implementation Library: a callback object
// around a std::function, a pointer that releases what it holds, and a string freed the COM way. Windows only.
#include <windows.h>
// after windows.h, which it builds on
#include <objbase.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/texte_win.hpp"

namespace korval::platform {

// One COM callback object around a std::function; every WebView2 handler has a two-argument Invoke.
template <typename Interface, typename A, typename B>
class Rappel final : public Interface {
 public:
  Rappel(const IID& iid, std::function<HRESULT(A, B)> fn) : iid_(iid), fn_(std::move(fn)) {}
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** objet) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
      *objet = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *objet = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE Invoke(A a, B b) override { return fn_(a, b); }

 private:
  ~Rappel() = default;
  LONG refs_ = 1;
  IID iid_;
  std::function<HRESULT(A, B)> fn_;
};

template <typename Interface, typename A, typename B>
Interface* rappel(const IID& iid, std::function<HRESULT(A, B)> fn) {
  return new Rappel<Interface, A, B>(iid, std::move(fn));  // COM reference counting owns it from here
}

// A COM pointer that releases what it holds.
template <typename T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() { reset(); }
  void reset(T* nouveau = nullptr) {
    if (p) p->Release();
    p = nouveau;
  }
  T** adresse() {
    reset();
    return &p;
  }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

struct TexteCom {  // strings handed out by WebView2 are freed with CoTaskMemFree
  LPWSTR p = nullptr;
  ~TexteCom() { CoTaskMemFree(p); }
  std::string utf8() const { return p ? platform::versUtf8(p) : std::string(); }
};

}  // namespace korval::platform
