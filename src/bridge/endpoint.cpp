#include "bridge/endpoint.hpp"

#include <optional>

#include "bridge/json_borne.hpp"

namespace korval::bridge {

bool jetonValide(std::string_view attendu, std::string_view recu) {
  if (attendu.empty() || attendu.size() != recu.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < attendu.size(); ++i) diff |= static_cast<unsigned char>(attendu[i] ^ recu[i]);
  return diff == 0;
}

namespace {
// A call whose largest text argument follows the envelope's line as it is: the call with that text put back among its
// arguments, without ever being escaped into JSON. Nullopt when the body is a plain call (no line break, or a first
// line that is not an envelope naming its `texte`).
std::optional<nlohmann::json> lireAppelAvecTexte(std::string_view corps) {
  const auto saut = corps.find('\n');
  if (saut == std::string_view::npos) return std::nullopt;
  auto enveloppe = lireJsonBorne(corps.substr(0, saut));
  if (!enveloppe || !enveloppe->is_object()) return std::nullopt;
  const auto texte = enveloppe->find("texte");
  if (texte == enveloppe->end() || !texte->is_string()) return std::nullopt;
  const std::string nom = texte->get<std::string>();
  enveloppe->erase(texte);
  auto& args = (*enveloppe)["args"];
  if (args.is_null()) args = nlohmann::json::object();
  if (!args.is_object()) return std::nullopt;
  args[nom] = std::string(corps.substr(saut + 1));
  return enveloppe;
}
}  // namespace

ReponseHttp traiterInvocation(const TableCommandes& table, std::string_view corps) {
  // Bounded: a page (or anything that learnt the token) sending arguments nested two million deep must get an
  // error, not take the host down. The text carried as it is stays text: the command that takes it reads it.
  auto lue = lireAppelAvecTexte(corps);
  if (!lue) lue = lireJsonBorne(corps);
  nlohmann::json reponse;
  if (!lue || !lue->is_object()) {
    reponse = {{"ok", false}, {"erreur", "Requête du pont illisible : JSON attendu."}};
  } else if (!lue->contains("commande") || !(*lue)["commande"].is_string()) {
    reponse = {{"ok", false}, {"erreur", "Requête du pont illisible : nom de commande manquant."}};
  } else {
    nlohmann::json& requete = *lue;
    nlohmann::json args = nlohmann::json::object();
    if (auto it = requete.find("args"); it != requete.end()) args = std::move(*it);
    const Resultat r = table.executer(requete["commande"].get<std::string>(), args);
    if (r.ok)
      reponse = {{"ok", true}, {"resultat", r.valeur}};
    else
      reponse = {{"ok", false}, {"erreur", r.erreur}};
  }
  return {200, reponse.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

ReponseHttp traiterRequeteBridge(const TableCommandes& table, std::string_view jeton, std::string_view jetonRecu,
                                 std::string_view corps) {
  if (!jetonValide(jeton, jetonRecu)) return {403, R"({"ok":false,"erreur":"Accès refusé."})"};
  return traiterInvocation(table, corps);
}

std::string injecterPont(std::string_view html, std::string_view jeton) {
  // The token only: the interface's own script installs the bridge from it, as no inline script may run.
  const std::string bloc =
      std::string("<meta name=\"") + std::string(kNomMetaJeton) + "\" content=\"" + std::string(jeton) + "\" />\n";
  std::string page(html);
  const auto pos = page.find("</head>");
  if (pos == std::string::npos) return bloc + page;
  page.insert(pos, bloc);
  return page;
}

}  // namespace korval::bridge
