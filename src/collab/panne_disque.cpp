#include "collab/panne_disque.hpp"

#include <algorithm>

#include "collab/contexte.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"

namespace korval::collab {

namespace {
// A phone's queue tries again on its own; this only says when trying again makes sense at the soonest.
constexpr const char* kReessayerApresS = "10";

bool memeId(const json& ligne, std::string_view id) {
  const json* v = membre(ligne, "id");
  return v && v->is_string() && v->get_ref<const std::string&>() == id;
}

void annuler(EtatServeur& etat, const Annulation& a) {
  auto& file = etat.file_mutations;
  // Already gone when the principal confirmed it meanwhile: the principal holds it, nothing to take out.
  const auto entree = std::find_if(file.rbegin(), file.rend(), [&](const Mutation& e) { return e.op_uuid == a.op; });
  if (entree != file.rend()) {
    file.erase(std::next(entree).base());
    etat.octets_file -= std::min(etat.octets_file, a.octetsFile);
  }
  auto& ops = etat.applied_op_uuids;
  if (auto it = std::find(ops.rbegin(), ops.rend(), a.op); it != ops.rend()) ops.erase(std::next(it).base());
  ops.insert(ops.begin(), a.operationsEvincees.begin(), a.operationsEvincees.end());

  json& lignes = etat.tables[a.table];
  if (!lignes.is_array()) lignes = json::array();
  if (a.suppression) {
    // Ascending positions: each row goes back where it was, before the rows that followed it.
    for (const auto& [position, ligne] : a.lignesRetirees)
      lignes.insert(lignes.begin() + static_cast<std::ptrdiff_t>(std::min(position, lignes.size())), ligne);
    auto& t = etat.tombstones;
    auto sienne = std::find_if(t.rbegin(), t.rend(), [&](const json& x) {
      return texteDe(x, "table") == a.table && texteDe(x, "id") == a.id;
    });
    if (sienne != t.rend()) t.erase(std::next(sienne).base());
  } else {
    auto it = std::find_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, a.id); });
    if (it != lignes.end()) {
      if (a.ancien)
        *it = *a.ancien;
      else
        lignes.erase(it);
    }
  }
  etat.tombstones.insert(etat.tombstones.begin(), a.tombstonesEvincees.begin(), a.tombstonesEvincees.end());
  etat.tombstones.insert(etat.tombstones.end(), a.tombstonesRetirees.begin(), a.tombstonesRetirees.end());
}
}  // namespace

Reponse refusDisque(bool plein) {
  auto r = refus(kStatutDisque, plein ? kMessageDisquePlein : kMessageDisqueEnPanne);
  r.entetes.emplace_back("Retry-After", kReessayerApresS);
  return r;
}

bool constaterVidages(EtatServeur& etat, const Environnement& env) {
  auto& liste = etat.nonVides;
  if (liste.empty() || !env.vidage) return false;
  auto& vidage = *env.vidage;
  std::size_t ecrites = 0;
  while (ecrites < liste.size() && vidage.sort(liste[ecrites].ticket) == VidageGroupe::Sort::Ecrit) ++ecrites;
  liste.erase(liste.begin(), liste.begin() + static_cast<std::ptrdiff_t>(ecrites));
  // Flushes end in ticket order: after the first change lost, every later one is lost too (vidage.hpp).
  if (liste.empty() || vidage.sort(liste.front().ticket) != VidageGroupe::Sort::Perdu) return false;
  for (auto a = liste.rbegin(); a != liste.rend(); ++a) annuler(etat, *a);
  liste.clear();
  etat.panneDisque = PanneDisque{vidage.perteParDisquePlein(), true};
  // The phones may have seen those changes: a new revision makes them fetch the state without them.
  ++etat.revision;
  changerDerivees(etat);
  ecrireEtat(etat, env);
  return true;
}

std::optional<Reponse> verifierJournal(Verrouille<EtatServeur>& verrou, const Environnement& env) {
  EtatServeur& etat = *verrou;
  constaterVidages(etat, env);
  if (!etat.panneDisque || !etat.panneDisque->journalARefaire) return std::nullopt;
  // Written and flushed whole: once that succeeds, the disk holds exactly what memory holds.
  const auto r = reecrireJournalSousVerrou(verrou, env);
  if (!r) {
    etat.panneDisque->plein = r.disquePlein;
    return refusDisque(r.disquePlein);
  }
  if (env.vidage) env.vidage->reprendre();
  etat.panneDisque.reset();
  return std::nullopt;
}

void noterAjout(EtatServeur& etat, const platform::ResultatEcriture& ecriture) {
  if (ecriture)
    etat.panneDisque.reset();
  else
    etat.panneDisque = PanneDisque{ecriture.disquePlein, false};
}

Reponse refusApresVidage(Verrouille<EtatServeur>& verrou, const Environnement& env) {
  constaterVidages(*verrou, env);
  const bool plein = verrou->panneDisque ? verrou->panneDisque->plein : env.vidage && env.vidage->perteParDisquePlein();
  return refusDisque(plein);
}

std::uint64_t ticketEnAttente(const EtatServeur& etat, std::string_view op) {
  for (const auto& a : etat.nonVides)
    if (a.op == op) return a.ticket;
  return 0;
}

std::optional<std::string> libellePanne(const EtatServeur& etat) {
  if (!etat.panneDisque) return std::nullopt;
  return etat.panneDisque->plein ? "plein" : "ecriture";
}

}  // namespace korval::collab
