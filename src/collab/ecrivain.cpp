#include "collab/ecrivain.hpp"

#include <thread>

#include "platform/dossier_etat.hpp"

namespace korval::collab {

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
      for (const auto& [f, c] : a) platform::ecrireFichierAtomique(f, c, false);
      return;
    }
  }
  cv_.notify_all();
}

void EcrivainDiffere::attendre() {
  std::unique_lock<std::mutex> g(m_);
  cv_.wait(g, [this] { return enAttente_.empty() && !enCours_; });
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
  }
}

}  // namespace korval::collab
