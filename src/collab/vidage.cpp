#include "collab/vidage.hpp"

#include <algorithm>
#include <vector>

#include "platform/fichier.hpp"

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
    std::vector<char> dossierVide(dossiers_.size(), 0);  // allocated first: nothing below may throw while leading
    const std::uint64_t jusqua = note_;
    const auto fichiers = std::move(fichiers_);
    const auto dossiers = std::move(dossiers_);
    fichiers_.clear();
    dossiers_.clear();
    enCours_ = true;
    g.unlock();
    // The file's bytes first, then the folder entry that names it.
    for (const auto& f : fichiers) platform::viderSurDisque(f);
    std::size_t i = 0;
    for (const auto& d : dossiers) dossierVide[i++] = platform::viderSurDisque(d) ? 1 : 0;
    g.lock();
    enCours_ = false;
    vide_ = std::max(vide_, jusqua);
    cv_.notify_all();
    try {
      i = 0;
      for (const auto& d : dossiers)
        if (dossierVide[i++]) dossiersConnus_.insert(d);
    } catch (...) {
      // Out of memory: those folders are simply flushed again next time.
    }
  }
}

}  // namespace korval::collab
