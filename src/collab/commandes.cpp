#include "collab/commandes.hpp"

namespace korval::collab {

namespace {
nlohmann::json statut(const WifiRuntime& rt) {
  const bool actif = rt.actif->load();
  std::lock_guard<std::mutex> g(*rt.verrou);
  const auto& e = *rt.etat;
  return {{"actif", actif},
          {"ip", e.ip},
          {"port", e.port},
          {"url_base", actif ? "http://" + e.ip + ":" + std::to_string(e.port) : std::string()},
          {"sessions", nlohmann::json::array()},
          {"revision", e.revision}};
}
}  // namespace

void enregistrerCommandes(bridge::TableCommandes& table, const WifiRuntime& runtime) {
  using bridge::Resultat;
  using bridge::TypeArgument;
  table.ajouter("demarrer_serveur_wifi", {{"port", TypeArgument::Entier16NonSigne}, {"snapshotJson", TypeArgument::Texte}},
                [](const nlohmann::json&) { return Resultat::echec("Serveur Wi-Fi local indisponible."); });
  table.ajouter("arreter_serveur_wifi", {}, [](const nlohmann::json&) { return Resultat::succes(); });
  table.ajouter("etat_serveur_wifi", {}, [runtime](const nlohmann::json&) { return Resultat::succes(statut(runtime).dump()); });
  table.ajouter("maj_snapshot_wifi", {{"snapshotJson", TypeArgument::Texte}},
                [](const nlohmann::json&) { return Resultat::succes(R"({"ok":false,"revision":0})"); });
  table.ajouter("tirer_mutations_wifi", {},
                [](const nlohmann::json&) { return Resultat::succes(R"({"mutations":[],"sessions":[],"revision":0})"); });
  table.ajouter("revoquer_session_wifi", {{"token", TypeArgument::Texte}}, [](const nlohmann::json&) { return Resultat::succes(); });
}

}  // namespace korval::collab
