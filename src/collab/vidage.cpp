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
  auto suivi = suivi_.verrouiller();
  suivi->fichiers.insert(fichier);
  // The first line of this process may have created the file: its folder entry is flushed once as well.
  const auto dossier = dossierDe(fichier);
  if (remplace || !suivi->dossiersConnus.count(dossier)) suivi->dossiers.insert(dossier);
  return ++suivi->note;
}

void VidageGroupe::attendre(std::uint64_t ticket) {
  for (;;) {
    std::vector<char> dossierVide;
    std::uint64_t jusqua = 0;
    std::set<std::filesystem::path> fichiers, dossiers;
    {
      auto suivi = suivi_.verrouiller();
      suivi.attendre(cv_, [ticket](const Suivi& s) { return s.vide >= ticket || !s.enCours; });
      if (suivi->vide >= ticket) return;
      // This request leads the next flush, for itself and for every line noted so far.
      dossierVide.assign(suivi->dossiers.size(), 0);  // allocated first: nothing below may throw while leading
      jusqua = suivi->note;
      fichiers = std::move(suivi->fichiers);
      dossiers = std::move(suivi->dossiers);
      suivi->fichiers.clear();
      suivi->dossiers.clear();
      suivi->enCours = true;
    }
    // The file's bytes first, then the folder entry that names it.
    for (const auto& f : fichiers) platform::viderSurDisque(f);
    std::size_t i = 0;
    for (const auto& d : dossiers) dossierVide[i++] = platform::viderSurDisque(d) ? 1 : 0;
    auto suivi = suivi_.verrouiller();
    suivi->enCours = false;
    suivi->vide = std::max(suivi->vide, jusqua);
    cv_.notify_all();
    try {
      i = 0;
      for (const auto& d : dossiers)
        if (dossierVide[i++]) suivi->dossiersConnus.insert(d);
    } catch (...) {
      // Out of memory: those folders are simply flushed again next time.
    }
  }
}

}  // namespace korval::collab
