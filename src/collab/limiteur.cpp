#include "collab/limiteur.hpp"

#include <algorithm>

namespace korval::collab {

namespace {
bool oubliable(const Tentatives& t, std::int64_t maintenant) {
  return t.bloqueJusquaMs <= maintenant && maintenant - std::max(t.dernierEchecMs, t.bloqueJusquaMs) > kOubliMs;
}
}  // namespace

std::optional<std::int64_t> secondesDeBlocage(const Tentes& tentes, const std::string& client,
                                              std::int64_t maintenant) {
  const auto it = tentes.find(client);
  if (it == tentes.end() || it->second.bloqueJusquaMs <= maintenant) return std::nullopt;
  return (it->second.bloqueJusquaMs - maintenant + 999) / 1000;
}

void noterEchec(Tentes& tentes, const std::string& client, std::int64_t maintenant) {
  if (tentes.size() >= kClientsSuivis)
    std::erase_if(tentes, [&](const auto& e) { return oubliable(e.second, maintenant); });
  Tentatives& t = tentes[client];
  if (oubliable(t, maintenant)) t = {};
  ++t.echecsConsecutifs;
  t.dernierEchecMs = maintenant;
  if (t.echecsConsecutifs < kEchecsTolere) return;
  const int doublements = std::min(t.echecsConsecutifs - kEchecsTolere, 16);
  t.bloqueJusquaMs = maintenant + std::min(kBlocageInitialMs << doublements, kBlocageMaxMs);
}

void oublier(Tentes& tentes, const std::string& client) { tentes.erase(client); }

std::string messageBlocage(std::int64_t secondes) {
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(secondes) + " secondes.";
}

std::string clientConnexion(const std::string& adresse, const std::string& identifiant) {
  return adresse + '\n' + identifiant;
}

}  // namespace korval::collab
