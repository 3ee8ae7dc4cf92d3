#include "collab/commandes.hpp"

#include <string>

#include "collab/connexion.hpp"
#include "collab/echange.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/serveur.hpp"

namespace korval::collab {

namespace {
// nlohmann's description without its "[json.exception.parse_error.101] " prefix.
std::string descriptionErreur(const std::string& quoi) {
  const auto fin = quoi.find("] ");
  return quoi.front() == '[' && fin != std::string::npos ? quoi.substr(fin + 2) : quoi;
}
}  // namespace

void enregistrerCommandes(bridge::TableCommandes& table, const WifiRuntime& runtime) {
  using bridge::Resultat;
  using bridge::TypeArgument;
  table.ajouter(
      "demarrer_serveur_wifi", {{"port", TypeArgument::Entier16NonSigne}, {"snapshotJson", TypeArgument::Texte}},
      [runtime](const nlohmann::json& a) {
        const auto r = demarrer(runtime, a["port"].get<std::uint16_t>(), a["snapshotJson"].get<std::string>());
        if (!r.statut) return Resultat::echec(r.erreur);
        return Resultat::succes(compact(*r.statut));
      });
  table.ajouter("arreter_serveur_wifi", {}, [runtime](const nlohmann::json&) {
    arreter(runtime);
    return Resultat::succes();
  });
  table.ajouter("etat_serveur_wifi", {},
                [runtime](const nlohmann::json&) { return Resultat::succes(compact(statut(runtime))); });
  table.ajouter("maj_snapshot_wifi", {{"snapshotJson", TypeArgument::Texte}}, [runtime](const nlohmann::json& a) {
    nlohmann::json snapshot;
    try {
      snapshot = nlohmann::json::parse(a["snapshotJson"].get<std::string>());
    } catch (const nlohmann::json::parse_error& e) {
      return Resultat::echec("Snapshot JSON invalide : " + descriptionErreur(e.what()));
    }
    std::lock_guard<std::mutex> g(*runtime.verrou);
    appliquerSnapshot(*runtime.etat, snapshot);
    return Resultat::succes(nlohmann::json({{"ok", true}, {"revision", runtime.etat->revision}}).dump());
  });
  table.ajouter("tirer_mutations_wifi", {}, [runtime](const nlohmann::json&) {
    std::lock_guard<std::mutex> g(*runtime.verrou);
    auto r = tirerMutations(*runtime.etat, runtime.env->maintenantMs());
    // Every 2 seconds, mostly with nothing pulled: the disk is touched only when the queue actually changed.
    if (!r["mutations"].empty()) reecrireFile(*runtime.etat, *runtime.env);
    return Resultat::succes(compact(r));
  });
  table.ajouter("revoquer_session_wifi", {{"token", TypeArgument::Texte}}, [runtime](const nlohmann::json& a) {
    std::lock_guard<std::mutex> g(*runtime.verrou);
    revoquerSessions(*runtime.etat, a["token"].get<std::string>(), *runtime.env);
    return Resultat::succes();
  });
}

}  // namespace korval::collab
