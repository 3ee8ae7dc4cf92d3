#include "collab/ecrivain.hpp"

#include <chrono>
#include <thread>

#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
// Each replacement costs two flushes; back to back, they would take the disk from the queue journal's flushes, which
// the phones' answers wait for. The state file may lag this long behind (the journal holds the accepted changes).
constexpr auto kPause = std::chrono::milliseconds(100);
}  // namespace

void EcrivainDiffere::deposer(const std::filesystem::path& fichier, std::string contenu) {
  std::unique_lock<std::mutex> g(m_);
  enAttente_[fichier] = std::move(contenu);
  if (!lance_) {
    try {
      std::thread([soi = shared_from_this()] { soi->boucle(); }).detach();
      lance_ = true;
    } catch (...) {
      // No thread to be had: write here and now rather than not at all (unflushed: the caller holds the server's
      // lock, which a flush must never stall).
      auto a = std::move(enAttente_);
      enAttente_.clear();
      g.unlock();
      for (const auto& [f, c] : a) platform::ecrireFichierAtomique(f, c, {.vider = false});
      return;
    }
  }
  cv_.notify_all();
}

void EcrivainDiffere::attendre() {
  std::unique_lock<std::mutex> g(m_);
  ++presses_;
  cv_.notify_all();
  cv_.wait(g, [this] { return enAttente_.empty() && !enCours_; });
  --presses_;
}

void EcrivainDiffere::boucle() {
  std::unique_lock<std::mutex> g(m_);
  for (;;) {
    cv_.wait(g, [this] { return !enAttente_.empty(); });
    auto lot = std::move(enAttente_);
    enAttente_.clear();
    enCours_ = true;
    g.unlock();
    for (const auto& [f, c] : lot) platform::ecrireFichierAtomique(f, c);
    g.lock();
    enCours_ = false;
    cv_.notify_all();
    // Someone waiting for the last state (a stop) skips the pause.
    cv_.wait_for(g, kPause, [this] { return presses_ > 0; });
  }
}

}  // namespace korval::collab
