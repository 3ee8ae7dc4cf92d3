#include "collab/routes.hpp"

#include <algorithm>
#include <vector>

#include "collab/connexion.hpp"
#include "collab/envoi.hpp"
#include "collab/fichiers.hpp"
#include "collab/json_outils.hpp"
#include "collab/panne_disque.hpp"
#include "collab/synchronisation.hpp"

namespace korval::collab {

namespace {
constexpr int kDelaiMs = 5000;

int msRestantes(Instant limite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(reste.count(), 0, kDelaiMs));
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

std::size_t plafondCorps(Route route) {
  switch (route) {
    case Route::Rejoindre:
    case Route::Login:
    case Route::Logout:
      return kCorpsConnexionMax;
    case Route::Mutate:
      return kCorpsMax;
    default:
      return 0;
  }
}

std::size_t plafondCorpsRequete(const Requete& r) { return plafondCorps(router(r.methode, r.chemin)); }

Reponse informations(const EtatServeur& etat) {
  const json* nom = membre(etat.structure, "nomOrganisme");
  return reponseJson(200, {{"mode_principal", true},
                           {"app_nom", etat.app_nom},
                           {"app_version", etat.app_version},
                           {"structure_nom", nom && nom->is_string() ? nom->get<std::string>() : "Mon Entreprise"},
                           {"revision", etat.revision}});
}

Reponse traiterSousVerrou(Route route, Verrouille<EtatServeur>& verrou, const Demande& demande,
                          const Environnement& env) {
  EtatServeur& etat = *verrou;
  switch (route) {
    case Route::Info:
      return informations(etat);
    case Route::Sel:
      return demanderSel(etat, demande, env);
    case Route::Rejoindre:
      return verifierCode(etat, demande, env);
    case Route::Login:
      return ouvrirSession(etat, demande, env);
    case Route::Logout:
      return fermerSession(etat, demande, env);
    case Route::Snapshot:
      return copieCollaborateur(etat, demande, env);
    case Route::Mutate:
      return traiterMutation(verrou, demande, env);
    default:
      return reponseTexte(500, "Internal Server Error");
  }
}

void servirConnexion(const platform::Socket& s, LecteurRequete lecteur, const std::string& adresse,
                     const ContexteCollaboration& runtime, Instant limite) {
  try {
    if (!platform::bloquant(s)) return;
    char bloc[kMorceau];
    while (lecteur.etat() == LecteurRequete::Etat::Incomplete) {
      const int reste = msRestantes(limite);
      if (reste <= 0 || !platform::delais(s, reste, kDelaiMs)) return;
      const long n = platform::lire(s, bloc, sizeof bloc);
      if (n <= 0)
        lecteur.finDuFlux();
      else
        lecteur.recevoir(std::string_view(bloc, static_cast<std::size_t>(n)));
    }
    if (lecteur.etat() != LecteurRequete::Etat::Complete) return;  // dropped without an answer
    const Requete requete = lecteur.prendre();
    if (refuserHoteEtranger(s, requete)) return;
    const Route route = router(requete.methode, requete.chemin);
    switch (route) {
      case Route::Options:
        return envoyer(s, {204, std::string(kTypeTexte), {}});
      case Route::NonPermise:
        return envoyer(s, reponseTexte(405, "Method Not Allowed"));
      case Route::Fichiers:
        return envoyer(s, servirFichiers(requete.chemin, runtime.env->dossierSecours), requete.methode != "HEAD");
      default: {
        if (requete.corpsRefuse) {
          envoyer(s, refus(400, "Requête trop volumineuse."));
          // What the client already sent is read and dropped (a little of it, briefly): closing on unread bytes
          // would reset the connection and could lose the answer on the way.
          char poubelle[kMorceau];
          std::size_t lus = 0;
          platform::delais(s, 300, kDelaiMs);
          for (long n; lus < 1024 * 1024 && (n = platform::lire(s, poubelle, sizeof poubelle)) > 0;)
            lus += static_cast<std::size_t>(n);
          return;
        }
        // Parsed here, on this connection's own thread, before the lock: only the work on the state is serialised.
        const Demande demande(requete, adresse);
        // The answer is written after the lock is let go: a phone at the far end of the Wi-Fi taking seconds to
        // receive a snapshot must not freeze every other phone and the principal's own commands meanwhile.
        Reponse r;
        {
          auto etat = runtime.etat->verrouiller();
          r = traiterSousVerrou(route, etat, demande, *runtime.env);
        }
        // "Accepted" must survive a power cut: the change's queue line is flushed first, shared with its neighbours.
        // A failed flush turns the answer into a refusal, the change taken back.
        if (r.aVider && runtime.env->vidage && !runtime.env->vidage->attendre(r.aVider)) {
          auto etat = runtime.etat->verrouiller();
          r = refusApresVidage(etat, *runtime.env);
        }
        envoyer(s, r);
      }
    }
  } catch (...) {
    // A handler that fails (out of memory) loses this one request, never the server.
  }
}

}  // namespace korval::collab
