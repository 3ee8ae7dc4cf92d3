#pragma once
// State behind a mutex, reachable only through a handle that holds the lock: a function that takes a
// Verrouille<T> runs under the lock, one that takes a plain T& is a pure step on it, and nothing else can reach the
// state. Parsing and I/O belong before or after the handle's lifetime, never inside it.
#include <mutex>
#include <utility>

namespace korval::collab {

template <class T>
class Verrouille {
 public:
  Verrouille(std::mutex& m, T& valeur) : garde_(m), valeur_(&valeur) {}
  T& operator*() const { return *valeur_; }
  T* operator->() const { return valeur_; }

 private:
  std::unique_lock<std::mutex> garde_;
  T* valeur_;
};

template <class T>
class Protege {
 public:
  Verrouille<T> verrouiller() { return {m_, valeur_}; }

 private:
  std::mutex m_;
  T valeur_;
};

}  // namespace korval::collab
