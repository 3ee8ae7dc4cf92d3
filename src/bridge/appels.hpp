#pragma once
// What a shell needs to answer the page's calls: the command table, shared with every thread that runs a call (a
// call can outlive the window that asked for it), and the count of calls in flight, which the host waits for
// before it exits so that a save or a state write is not cut in the middle.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "bridge/dispatcher.hpp"

namespace korval::bridge {

class AppelsEnCours {
 public:
  // Counts one call for as long as it lives.
  class Jeton {
   public:
    explicit Jeton(std::shared_ptr<AppelsEnCours> a) : a_(std::move(a)) {
      std::lock_guard<std::mutex> g(a_->m_);
      ++a_->n_;
    }
    Jeton(const Jeton&) = delete;
    Jeton& operator=(const Jeton&) = delete;
    ~Jeton() {
      std::lock_guard<std::mutex> g(a_->m_);
      if (--a_->n_ == 0) a_->cv_.notify_all();
    }

   private:
    std::shared_ptr<AppelsEnCours> a_;
  };

  // True when no call is left in flight within the delay.
  bool attendre(std::chrono::milliseconds delai) {
    std::unique_lock<std::mutex> g(m_);
    return cv_.wait_for(g, delai, [this] { return n_ == 0; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  int n_ = 0;
};

struct Pont {
  std::shared_ptr<const TableCommandes> table;
  std::shared_ptr<AppelsEnCours> appels = std::make_shared<AppelsEnCours>();
};

}  // namespace korval::bridge
