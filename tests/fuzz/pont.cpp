// libFuzzer target for the bridge invocation body (POST /__hote/invoke), dispatched to a table with one command per
// argument type, one without arguments and two that throw. Whatever the body: status 200 and a JSON object with
// "ok"; a failure carries its French message; a command runs only with every declared argument present and of its
// type, and then it succeeds. A wrong token is refused before the body is read.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "bridge/endpoint.hpp"
#include "commun.hpp"

using namespace korval;
using bridge::TypeArgument;
using fuzz::exiger;
using nlohmann::json;

namespace {
int executions = 0;

bool entier16(const json& v) {
  return (v.is_number_unsigned() && v.get<std::uint64_t>() <= 65535) ||
         (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 65535);
}

const bridge::TableCommandes& table() {
  static const auto t = [] {
    bridge::TableCommandes t;
    t.ajouter("ecrire", {{"chemin", TypeArgument::Texte}, {"contenu", TypeArgument::Texte}}, [](const json& a) {
      exiger(a.at("chemin").is_string() && a.at("contenu").is_string(), "textes vérifiés");
      ++executions;
      return bridge::Resultat::succes(a.at("chemin"));
    });
    t.ajouter("plein_ecran", {{"actif", TypeArgument::Booleen}}, [](const json& a) {
      exiger(a.at("actif").is_boolean(), "booléen vérifié");
      ++executions;
      return bridge::Resultat::succes();
    });
    t.ajouter("ecouter", {{"port", TypeArgument::Entier16NonSigne}, {"hote", TypeArgument::Texte}}, [](const json& a) {
      exiger(entier16(a.at("port")) && a.at("hote").is_string(), "port vérifié");
      ++executions;
      return bridge::Resultat::succes(a);
    });
    t.ajouter("version", {}, [](const json& a) {
      exiger(a.is_object(), "arguments en objet");
      ++executions;
      return bridge::Resultat::succes("1.0");
    });
    t.ajouter("panne", {}, [](const json&) -> bridge::Resultat { throw std::runtime_error("disque absent"); });
    t.ajouter("panne_inconnue", {}, [](const json&) -> bridge::Resultat { throw 7; });
    return t;
  }();
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view corps(reinterpret_cast<const char*>(donnees), taille);
  const std::string jeton(64, 'a');
  const int avant = executions;
  const bridge::ReponseHttp r = bridge::traiterRequeteBridge(table(), jeton, jeton, corps);
  exiger(r.statut == 200, "statut 200");
  const json reponse = json::parse(r.corps);
  exiger(reponse.is_object() && reponse.contains("ok") && reponse["ok"].is_boolean(), "réponse avec ok");
  const bool ok = reponse["ok"].get<bool>();
  if (!ok) exiger(reponse.contains("erreur") && reponse["erreur"].is_string() && !reponse["erreur"].empty(), "message");
  // Ran means succeeded here: every handler above that does not throw succeeds.
  exiger(ok == (executions == avant + 1), "une commande exécutée réussit, et rien d'autre ne réussit");

  exiger(bridge::traiterRequeteBridge(table(), jeton, std::string(64, 'b'), corps).statut == 403, "jeton refusé");
  exiger(bridge::traiterRequeteBridge(table(), jeton, corps, corps).statut == (corps == jeton ? 200 : 403),
         "le jeton exact seulement");
  return 0;
}
