#pragma once
// State behind a mutex, reachable only through a handle that holds the lock: a function that takes a
// Verrouille<T> runs under the lock, one that takes a plain T& is a pure step on it, and nothing else can reach the
// state. Parsing and file I/O belong before or after the handle's lifetime; the one exception, the queue journal's
// append (its order is the order of the changes), is named for it (ajouterAuJournalSousVerrou) and takes the handle.
// A wait on a condition lets the lock go while it waits, through the handle too.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace korval::collab {

template <class T>
class Verrouille {
 public:
  Verrouille(std::mutex& m, T& valeur) : garde_(m), valeur_(&valeur) {}
  T& operator*() const { return *valeur_; }
  T* operator->() const { return valeur_; }

  // Lets the lock go until `pret(valeur)` holds, woken by `cv`.
  template <class Predicat>
  void attendre(std::condition_variable& cv, Predicat pret) {
    cv.wait(garde_, [&] { return pret(*valeur_); });
  }
  // The same, for at most `duree`; what `pret` says at the end.
  template <class Duree, class Predicat>
  bool attendrePendant(std::condition_variable& cv, Duree duree, Predicat pret) {
    return cv.wait_for(garde_, duree, [&] { return pret(*valeur_); });
  }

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
