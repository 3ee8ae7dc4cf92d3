#include "collab/vidage.hpp"

#include <algorithm>

#include "platform/dossier_etat.hpp"

namespace korval::collab {

namespace {
std::filesystem::path dossierDe(const std::filesystem::path& fichier) {
  auto d = fichier.parent_path();
  return d.empty() ? std::filesystem::path(".") : d;
}
}  // namespace

std::uint64_t VidageGroupe::noter(const std::filesystem::path& fichier, bool remplace) {
  std::lock_guard<std::mutex> g(m_);
  fichiers_.insert(fichier);
  // The first line of this process may have created the file: its folder entry is flushed once as well.
  const auto dossier = dossierDe(fichier);
  if (remplace || !dossiersConnus_.count(dossier)) dossiers_.insert(dossier);
  return ++note_;
}

void VidageGroupe::attendre(std::uint64_t ticket) {
  std::unique_lock<std::mutex> g(m_);
  while (vide_ < ticket) {
    if (enCours_) {
      cv_.wait(g);
      continue;
    }
    // This request leads the next flush, for itself and for every line noted so far.
    const std::uint64_t jusqua = note_;
    const auto fichiers = std::move(fichiers_);
    const auto dossiers = std::move(dossiers_);
    fichiers_.clear();
    dossiers_.clear();
    enCours_ = true;
    g.unlock();
    // The file's bytes first, then the folder entry that names it.
    for (const auto& f : fichiers) platform::viderSurDisque(f);
    std::set<std::filesystem::path> dossiersVides;
    for (const auto& d : dossiers)
      if (platform::viderSurDisque(d)) dossiersVides.insert(d);
    g.lock();
    dossiersConnus_.insert(dossiersVides.begin(), dossiersVides.end());
    enCours_ = false;
    vide_ = std::max(vide_, jusqua);
    cv_.notify_all();
  }
}

}  // namespace korval::collab
