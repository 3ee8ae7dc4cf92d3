#include "collab/limiteur.hpp"

#include <algorithm>

namespace korval::collab {

namespace {
bool oubliable(const Tentatives& t, std::int64_t maintenant) {
  return t.bloqueJusquaMs <= maintenant && maintenant - std::max(t.dernierEchecMs, t.bloqueJusquaMs) > kOubliMs;
}

void oublierAnciens(Fenetre& f, Quota q, std::int64_t maintenant) {
  while (!f.instants.empty() && maintenant - f.instants.front() >= q.dureeMs) f.instants.pop_front();
}

std::int64_t arrondiSuperieur(std::int64_t ms, std::int64_t unite) { return (ms + unite - 1) / unite; }
}  // namespace

std::optional<std::int64_t> secondesDeBlocage(const Tentes& tentes, const std::string& client,
                                              std::int64_t maintenant) {
  const Tentatives* t = tentes.trouver(client);
  if (!t || t->bloqueJusquaMs <= maintenant) return std::nullopt;
  return arrondiSuperieur(t->bloqueJusquaMs - maintenant, 1000);
}

void noterEchec(Tentes& tentes, const std::string& client, std::int64_t maintenant) {
  Tentatives& t = tentes.toucher(client);
  if (oubliable(t, maintenant)) t = {};
  ++t.echecsConsecutifs;
  t.dernierEchecMs = maintenant;
  if (t.echecsConsecutifs < kEchecsTolere) return;
  const int doublements = std::min(t.echecsConsecutifs - kEchecsTolere, 16);
  t.bloqueJusquaMs = maintenant + std::min(kBlocageInitialMs << doublements, kBlocageMaxMs);
}

void oublier(Tentes& tentes, const std::string& client) { tentes.retirer(client); }

std::string messageBlocage(std::int64_t secondes) {
  return "Trop de tentatives infructueuses : réessayez dans " + std::to_string(secondes) + " secondes.";
}

std::string clientConnexion(const std::string& adresse, const std::string& identifiant) {
  return adresse + '\n' + identifiant;
}

std::optional<std::int64_t> attenteQuota(const Fenetre& f, Quota q, std::int64_t maintenant) {
  if (f.instants.size() < q.limite) return std::nullopt;
  // Full: the next event fits once the oldest one of the last `limite` leaves the window.
  const std::int64_t libre = f.instants[f.instants.size() - q.limite] + q.dureeMs;
  if (libre <= maintenant) return std::nullopt;
  return libre - maintenant;
}

void noterEvenement(Fenetre& f, Quota q, std::int64_t maintenant) {
  oublierAnciens(f, q, maintenant);
  f.instants.push_back(maintenant);
  while (f.instants.size() > q.limite) f.instants.pop_front();
}

std::optional<std::int64_t> attenteBudget(const BudgetComptes& b, const std::string& identifiant, bool connu,
                                          std::int64_t maintenant) {
  const Fenetre* f = (connu ? b.connus : b.inconnus).trouver(identifiant);
  return f ? attenteQuota(*f, kBudgetCompte, maintenant) : std::nullopt;
}

void noterEchecCompte(BudgetComptes& b, const std::string& identifiant, bool connu, std::int64_t maintenant) {
  noterEvenement((connu ? b.connus : b.inconnus).toucher(identifiant), kBudgetCompte, maintenant);
}

std::string messageBudgetCompte(std::int64_t ms) {
  return "Trop de tentatives infructueuses sur ce compte : la connexion par le Wi-Fi est suspendue, réessayez dans " +
         std::to_string(arrondiSuperieur(ms, 60'000)) + " minutes.";
}

std::string messageQuotaSel(std::int64_t ms) {
  return "Trop de demandes depuis cet appareil : réessayez dans " + std::to_string(arrondiSuperieur(ms, 1000)) +
         " secondes.";
}

}  // namespace korval::collab
