#include "collab/envoi.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace korval::collab {

namespace {
constexpr int kDelaiMs = 5000;
constexpr std::size_t kTranche = 256 * 1024;

using Instant = std::chrono::steady_clock::time_point;

int msRestantes(Instant limite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(reste.count(), 0, kDelaiMs));
}
}  // namespace

void envoyer(const platform::Socket& s, const Reponse& r, bool avecCorps) {
  const std::string t = tete(r);
  std::vector<std::string_view> morceaux = {t};
  if (avecCorps) {
    morceaux.push_back(r.corps);
    for (const auto& [partage, litteral] : r.suite) {
      morceaux.push_back(*partage);
      morceaux.push_back(litteral);
    }
  }
  // In slices of at most 256 KiB, each with what is left of the whole answer's time as its write time-out.
  const Instant limite = std::chrono::steady_clock::now() + kEcritureMax;
  std::vector<std::string_view> tranche;
  std::size_t taille = 0;
  auto envoyerTranche = [&] {
    const int reste = msRestantes(limite);
    const bool ok = reste > 0 && platform::delais(s, kDelaiMs, reste) && platform::ecrireMorceaux(s, tranche);
    tranche.clear();
    taille = 0;
    return ok;
  };
  for (std::string_view m : morceaux) {
    while (!m.empty()) {
      const std::size_t k = std::min(m.size(), kTranche - taille);
      tranche.push_back(m.substr(0, k));
      taille += k;
      m.remove_prefix(k);
      if (taille == kTranche && !envoyerTranche()) return;
    }
  }
  if (!tranche.empty()) envoyerTranche();
}

bool refuserHoteEtranger(const platform::Socket& s, const Requete& requete) {
  const auto hote = requete.entete("host");
  if (!hote) return false;
  const auto port = platform::portLocal(s);
  if (port && hoteDuServeur(*hote, *port)) return false;
  envoyer(s, refusNomHote());
  return true;
}

}  // namespace korval::collab
