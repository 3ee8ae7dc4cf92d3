#include "collab/routes.hpp"

#include <algorithm>
#include <vector>

#include "collab/connexion.hpp"
#include "collab/echange.hpp"
#include "collab/fichiers.hpp"
#include "collab/json_outils.hpp"

namespace korval::collab {

namespace {
constexpr int kDelaiMs = 5000;
// An answer gets this long in all to leave: a phone that reads a byte now and then must not keep a thread forever.
constexpr auto kEcritureMax = std::chrono::seconds(30);
constexpr std::size_t kTranche = 256 * 1024;

int msRestantes(Instant limite) {
  const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(reste.count(), 0, kDelaiMs));
}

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
  // In slices of at most 256 KiB, each with what is left of the whole answer's time as its write time-out.
  const Instant limite = std::chrono::steady_clock::now() + kEcritureMax;
  std::vector<std::string_view> tranche;
  std::size_t taille = 0;
  auto envoyer = [&] {
    const int reste = msRestantes(limite);
    const bool ok = reste > 0 && platform::delais(s, kDelaiMs, reste) && platform::ecrireMorceaux(s, tranche);
    tranche.clear();
    taille = 0;
    return ok;
  };
  for (std::string_view m : morceaux) {
    while (!m.empty()) {
      const std::size_t k = std::min(m.size(), kTranche - taille);
      tranche.push_back(m.substr(0, k));
      taille += k;
      m.remove_prefix(k);
      if (taille == kTranche && !envoyer()) return;  // a client gone away or too slow is not our concern
    }
  }
  if (!tranche.empty()) envoyer();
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

Reponse traiterSousVerrou(Route route, EtatServeur& etat, const Demande& demande, const Environnement& env) {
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
      return traiterMutation(etat, demande, env);
    default:
      return reponseTexte(500, "Internal Server Error");
  }
}

void servirConnexion(const platform::Socket& s, LecteurRequete lecteur, const std::string& adresse,
                     const WifiRuntime& runtime, Instant limite) {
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
    const Route route = router(requete.methode, requete.chemin);
    switch (route) {
      case Route::Options:
        return ecrire(s, {204, std::string(kTypeTexte), {}});
      case Route::NonPermise:
        return ecrire(s, reponseTexte(405, "Method Not Allowed"));
      case Route::Fichiers:
        return ecrire(s, servirFichiers(requete.chemin, runtime.env->dossierSecours), requete.methode != "HEAD");
      default: {
        if (requete.corpsRefuse) {
          ecrire(s, refus(400, "Requête trop volumineuse."));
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
          r = traiterSousVerrou(route, *etat, demande, *runtime.env);
        }
        // "Accepted" must survive a power cut: the change's queue line is flushed first, shared with its neighbours.
        if (r.aVider && runtime.env->vidage) runtime.env->vidage->attendre(r.aVider);
        ecrire(s, r);
      }
    }
  } catch (...) {
    // A handler that fails (out of memory) loses this one request, never the server.
  }
}

}  // namespace korval::collab
