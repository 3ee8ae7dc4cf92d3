#include "collab/commandes.hpp"

#include <string>

#include "bridge/json_borne.hpp"
#include "collab/connexion.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/panne_disque.hpp"
#include "collab/serveur.hpp"
#include "collab/synchronisation.hpp"

namespace korval::collab {

void enregistrerCommandes(bridge::TableCommandes& table, const ContexteCollaboration& runtime) {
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
    // Parsed before the lock: a large publication must not stall the phones while it is read.
    std::string erreur;
    auto snapshot = bridge::lireJsonBorne(a["snapshotJson"].get_ref<const std::string&>(), &erreur);
    if (!snapshot) return Resultat::echec("Snapshot JSON invalide : " + erreur);
    std::uint64_t revision = 0;
    bool appliquee = true;
    {
      auto etat = runtime.etat->verrouiller();
      if (estPublicationPartielle(*snapshot))
        appliquee = appliquerChangements(*etat, std::move(*snapshot));
      else
        appliquerSnapshot(*etat, std::move(*snapshot));
      revision = etat->revision;
    }
    // A partial publication that does not start from what this server holds (it was restarted, or another
    // publication came in between) is refused as a whole, and the principal sends everything once.
    if (!appliquee)
      return Resultat::succes(
          nlohmann::json({{"ok", false}, {"publication_complete", true}, {"revision", revision}}).dump());
    return Resultat::succes(nlohmann::json({{"ok", true}, {"revision", revision}}).dump());
  });
  // `confirme_jusqua` (optional, text): the `jusqua` of an earlier pull whose changes the principal has stored since.
  table.ajouter("tirer_mutations_wifi", {}, [runtime](const nlohmann::json& a) {
    const auto confirme = a.find("confirme_jusqua");
    if (confirme != a.end() && !confirme->is_string() && !confirme->is_null())
      return Resultat::echec("Argument invalide : confirme_jusqua (attendu : texte)");
    nlohmann::json r;
    {
      auto etat = runtime.etat->verrouiller();
      // Changes lost with a failed flush never reach the owner.
      constaterVidages(*etat, *runtime.env);
      // Every 2 seconds, mostly with nothing confirmed: the disk is touched only when the queue actually shrank.
      // Under the lock, so that no accepted change is appended between the drop and the rewrite.
      if (confirme != a.end() && confirme->is_string() &&
          oublierConfirmees(*etat, confirme->get_ref<const std::string&>()) > 0)
        reecrireJournalSousVerrou(etat, *runtime.env);
      r = tirerMutations(*etat, runtime.env->maintenantMs());
    }
    return Resultat::succes(compact(r));
  });
  table.ajouter("revoquer_session_wifi", {{"token", TypeArgument::Texte}}, [runtime](const nlohmann::json& a) {
    // Before the first start, memory is still empty: the state file written below must keep the last run's sessions.
    chargerDossierUneFois(runtime);
    auto etat = runtime.etat->verrouiller();
    revoquerSessions(*etat, a["token"].get<std::string>(), *runtime.env);
    return Resultat::succes();
  });
}

}  // namespace korval::collab
