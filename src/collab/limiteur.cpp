#include "collab/limiteur.hpp"

#include <algorithm>

namespace korval::collab {

std::optional<std::int64_t> secondesDeBlocage(const Tentatives& t, std::int64_t maintenant) {
  if (t.bloqueJusquaMs <= maintenant) return std::nullopt;
  return (t.bloqueJusquaMs - maintenant + 999) / 1000;
}

void noterEchec(Tentatives& t, std::int64_t maintenant) {
  ++t.echecsConsecutifs;
  if (t.echecsConsecutifs < kEchecsTolere) return;
  const int doublements = std::min(t.echecsConsecutifs - kEchecsTolere, 16);
  t.bloqueJusquaMs = maintenant + std::min(kBlocageInitialMs << doublements, kBlocageMaxMs);
}

std::string messageBlocage(std::int64_t secondes) {
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(secondes) + " secondes.";
}

}  // namespace korval::collab
