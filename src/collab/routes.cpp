#include "collab/routes.hpp"

#include <mutex>
#include <vector>

#include "collab/connexion.hpp"
#include "collab/echange.hpp"
#include "collab/fichiers.hpp"
#include "collab/json_outils.hpp"

namespace korval::collab {

namespace {
constexpr int kDelaiMs = 5000;

void ecrire(const platform::Socket& s, const Reponse& r, bool avecCorps = true) {
  const std::string t = tete(r);
  std::vector<std::string_view> morceaux = {t};
  if (avecCorps) {
    morceaux.push_back(r.corps);
    for (const auto& [partage, litteral] : r.suite) {
      morceaux.push_back(*partage);
      morceaux.push_back(litteral);
    }
  }
  platform::ecrireMorceaux(s, morceaux);  // a client gone away is not our concern
}
}  // namespace

Route router(std::string_view m, std::string_view c) {
  if (m == "OPTIONS") return Route::Options;
  if (m == "GET") {
    if (c == "/api/wifi/info") return Route::Info;
    if (c == "/api/wifi/salt") return Route::Sel;
    if (c == "/api/wifi/snapshot") return Route::Snapshot;
  } else if (m == "POST") {
    if (c == "/api/wifi/rejoindre") return Route::Rejoindre;
    if (c == "/api/wifi/login") return Route::Login;
    if (c == "/api/wifi/logout") return Route::Logout;
    if (c == "/api/wifi/mutate") return Route::Mutate;
  }
  if (m == "GET" || m == "HEAD") return Route::Fichiers;
  return Route::NonPermise;
}

Reponse informations(const EtatServeur& etat) {
  const json* nom = membre(etat.structure, "nomOrganisme");
  return reponseJson(200, {{"mode_principal", true},
                           {"app_nom", etat.app_nom},
                           {"app_version", etat.app_version},
                           {"structure_nom", nom && nom->is_string() ? nom->get<std::string>() : "Mon Entreprise"},
                           {"revision", etat.revision}});
}

Reponse traiterSousVerrou(Route route, EtatServeur& etat, const Requete& requete, const Environnement& env) {
  switch (route) {
    case Route::Info:
      return informations(etat);
    case Route::Sel:
      return demanderSel(etat, requete, env);
    case Route::Rejoindre:
      return verifierCode(etat, requete, env);
    case Route::Login:
      return ouvrirSession(etat, requete, env);
    case Route::Logout:
      return fermerSession(etat, requete, env);
    case Route::Snapshot:
      return copieCollaborateur(etat, requete, env);
    case Route::Mutate:
      return traiterMutation(etat, requete, env);
    default:
      return reponseTexte(500, "Internal Server Error");
  }
}

void servirConnexion(platform::Socket s, const WifiRuntime& runtime) {
  try {
    if (!platform::bloquant(s) || !platform::delais(s, kDelaiMs, kDelaiMs)) return;
    const auto requete =
        lireRequete([&s](char* tampon, std::size_t taille) { return platform::lire(s, tampon, taille); });
    if (!requete) return;  // dropped without an answer
    const Route route = router(requete->methode, requete->chemin);
    switch (route) {
      case Route::Options:
        return ecrire(s, {204, std::string(kTypeTexte), {}});
      case Route::NonPermise:
        return ecrire(s, reponseTexte(405, "Method Not Allowed"));
      case Route::Fichiers:
        return ecrire(s, servirFichiers(requete->chemin, runtime.env->dossierSecours), requete->methode != "HEAD");
      default: {
        // Requests are served one at a time as far as the state goes, but the answer is written after the lock is
        // let go: a phone at the far end of the Wi-Fi taking seconds to receive a snapshot must not freeze every
        // other phone and the principal's own commands meanwhile.
        Reponse r;
        {
          std::lock_guard<std::mutex> verrou(*runtime.verrou);
          r = traiterSousVerrou(route, *runtime.etat, *requete, *runtime.env);
        }
        ecrire(s, r);
      }
    }
  } catch (...) {
    // A handler that fails (out of memory) loses this one request, never the server.
  }
}

}  // namespace korval::collab
