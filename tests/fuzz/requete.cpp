// libFuzzer target for the request reader: raw bytes, as one block and in pieces of varying size, must give the same
// request (or the same refusal), and what it gives must hold together.
#include "collab/requete.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace korval::collab;

namespace {
struct Lu {
  LecteurRequete::Etat etat;
  Requete requete;
};

Lu lire(std::string_view octets, std::size_t morceau, std::size_t plafond) {
  LecteurRequete lecteur([plafond](const Requete&) { return plafond; });
  while (!octets.empty() && lecteur.etat() == LecteurRequete::Etat::Incomplete) {
    const std::size_t k = std::min(morceau, octets.size());
    lecteur.recevoir(octets.substr(0, k));
    octets.remove_prefix(k);
  }
  lecteur.finDuFlux();
  return {lecteur.etat(), lecteur.prendre()};
}

void exiger(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille < 2) return 0;
  const std::size_t morceau = 1 + donnees[0] % 64;
  const std::size_t plafond = donnees[1] % 2 ? kCorpsMax : donnees[1];
  const std::string_view octets(reinterpret_cast<const char*>(donnees) + 2, taille - 2);

  const Lu entier = lire(octets, octets.size() + 1, plafond);
  const Lu morcele = lire(octets, morceau, plafond);
  // A head longer than kTeteMax is dropped once that much has arrived without its end; in one block, the end may
  // come with it. Both are fine; only inputs within the limit must read the same however they arrive.
  if (octets.size() > kTeteMax) return 0;
  exiger(entier.etat == morcele.etat);
  exiger(entier.etat != LecteurRequete::Etat::Incomplete);
  if (entier.etat == LecteurRequete::Etat::Complete) {
    const Requete& a = entier.requete;
    const Requete& b = morcele.requete;
    exiger(a.methode == b.methode && a.cible == b.cible && a.chemin == b.chemin && a.corps == b.corps &&
           a.jeton == b.jeton && a.entetes == b.entetes && a.corpsRefuse == b.corpsRefuse);
    exiger(!a.methode.empty() && a.corps.size() <= a.longueur && a.longueur <= kCorpsMax);
    exiger(!a.corpsRefuse || a.corps.empty());
  }
  decoderPourcent(octets);
  lireLongueurContenu(octets);
  jetonBearer(octets);
  return 0;
}
