#include "collab/vidage.hpp"

#include <algorithm>
#include <vector>

#include "platform/fichier.hpp"

namespace korval::collab {

namespace {
// Each range belongs to requests that wait a flush long at most: a few are plenty.
constexpr std::size_t kPertesRetenues = 16;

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

VidageGroupe::Sort VidageGroupe::sortDe(const Suivi& s, std::uint64_t ticket) {
  if (ticket == 0) return Sort::Ecrit;
  if (s.perduDepuis && ticket >= s.perduDepuis) return Sort::Perdu;
  for (const auto& [premier, dernier] : s.pertesCloses)
    if (ticket >= premier && ticket <= dernier) return Sort::Perdu;
  return ticket <= s.vide ? Sort::Ecrit : Sort::EnAttente;
}

VidageGroupe::Sort VidageGroupe::sort(std::uint64_t ticket) { return sortDe(*suivi_.verrouiller(), ticket); }

bool VidageGroupe::perteParDisquePlein() { return suivi_.verrouiller()->pertePleine; }

void VidageGroupe::reprendre() {
  auto suivi = suivi_.verrouiller();
  if (!suivi->perduDepuis) return;
  if (suivi->pertesCloses.size() == kPertesRetenues) suivi->pertesCloses.erase(suivi->pertesCloses.begin());
  suivi->pertesCloses.emplace_back(suivi->perduDepuis, suivi->note);
  suivi->perduDepuis = 0;
}

bool VidageGroupe::attendre(std::uint64_t ticket) {
  for (;;) {
    std::vector<char> dossierVide;
    std::uint64_t depuis = 0, jusqua = 0;
    std::set<std::filesystem::path> fichiers, dossiers;
    {
      auto suivi = suivi_.verrouiller();
      suivi.attendre(cv_, [ticket](const Suivi& s) { return s.vide >= ticket || !s.enCours; });
      if (const auto s = sortDe(*suivi, ticket); s != Sort::EnAttente) return s == Sort::Ecrit;
      // This request leads the next flush, for itself and for every line noted so far.
      dossierVide.assign(suivi->dossiers.size(), 0);  // allocated first: nothing below may throw while leading
      depuis = suivi->pris + 1;
      jusqua = suivi->note;
      suivi->pris = jusqua;
      fichiers = std::move(suivi->fichiers);
      dossiers = std::move(suivi->dossiers);
      suivi->fichiers.clear();
      suivi->dossiers.clear();
      suivi->enCours = true;
    }
    // The file's bytes first, then the folder entry that names it.
    bool ok = true, plein = false;
    auto noter = [&](const platform::ResultatEcriture& r) {
      ok = ok && r.ok;
      plein = plein || r.disquePlein;
      return r.ok;
    };
    for (const auto& f : fichiers) noter(platform::viderSurDisque(f));
    std::size_t i = 0;
    for (const auto& d : dossiers) dossierVide[i++] = noter(platform::viderSurDisque(d)) ? 1 : 0;
    auto suivi = suivi_.verrouiller();
    suivi->enCours = false;
    suivi->vide = std::max(suivi->vide, jusqua);
    if (!ok && !suivi->perduDepuis) suivi->perduDepuis = depuis;
    if (!ok) suivi->pertePleine = plein;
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
