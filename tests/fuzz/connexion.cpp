// libFuzzer target for the sign-in side of the collaboration server: bodies of POST /api/wifi/login and
// /api/wifi/rejoindre, queries of GET /api/wifi/salt and tokens of /api/wifi/logout, up to four in a row from one
// of two addresses, against the published accounts. Whatever arrives: a known status with its French message, no
// stored secret in any answer, a failed sign-in changes no account, a session is opened only with a fresh token,
// and the state file written after it reads back.
#include "collab/connexion.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/sessions.hpp"
#include "collab/synchronisation.hpp"
#include "commun.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using fuzz::exiger;

namespace {
std::int64_t horloge = 1'700'000'000'000;

const Environnement& environnement() {
  static const auto env = [] {
    auto e = std::make_shared<Environnement>();
    e->maintenantMs = [] { return horloge; };
    e->dossierEtat = [](const std::string&) { return std::optional<std::filesystem::path>(); };
    return e;
  }();
  return *env;
}

const EtatServeur& base() {
  static const EtatServeur etat = [] {
    EtatServeur e;
    appliquerSnapshot(e, test::snapshotTest());
    return e;
  }();
  return etat;
}

bool hex64(const std::string& s) {
  return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::uint8_t choix = donnees[0];
  const std::string_view octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  EtatServeur etat = base();
  horloge = 1'700'000'000'000;

  std::size_t n = 0;
  for (std::string_view corps : fuzz::morceaux(octets, 4)) {
    const unsigned route = (choix >> (2 * n++)) & 3;
    Requete requete;
    requete.corps = std::string(corps);
    requete.requete = std::string(corps);
    requete.jeton = std::string(corps);
    const Demande demande(requete, n % 2 ? "192.168.1.21" : "192.168.1.22");
    const std::vector<Compte> comptesAvant = etat.comptes;
    const std::size_t sessionsAvant = etat.sessions.size();
    Reponse r;
    if (route == 0) {
      r = ouvrirSession(etat, demande, environnement());
      exiger(r.statut == 200 || r.statut == 400 || r.statut == 401 || r.statut == 403 || r.statut == 429,
             "statut de connexion");
    } else if (route == 1) {
      r = verifierCode(etat, demande, environnement());
      exiger(r.statut == 200 || r.statut == 400 || r.statut == 403 || r.statut == 404, "statut du code");
    } else if (route == 2) {
      r = demanderSel(etat, demande, environnement());
      exiger(r.statut == 200 || r.statut == 429, "statut du sel");
    } else {
      r = fermerSession(etat, demande, environnement());
      exiger(r.statut == 200, "statut de déconnexion");
    }
    const json reponse = json::parse(r.texte());
    exiger(reponse.value("ok", r.statut != 200) == (r.statut == 200), "ok selon le statut");
    if (r.statut != 200) exiger(!texteDe(reponse, "erreur").empty(), "message d'erreur");
    // The published accounts' derivations (a first access may set its own salt to the same text: that one shows).
    for (const std::string& secret : {test::pin(), test::mdp()})
      exiger(r.texte().find(secret) == std::string::npos ||
                 std::any_of(etat.comptes.begin(), etat.comptes.end(),
                             [&](const Compte& c) { return c.sel_hex.value_or("").find(secret) != std::string::npos; }),
             "aucun secret dans une réponse");

    if (route == 0 && r.statut == 200) {
      const std::string jeton = texteDe(reponse, "token");
      exiger(hex64(jeton), "jeton de 64 chiffres hexadécimaux");
      exiger(etat.sessions.size() >= 1 && etat.sessions.back().token == jeton, "session ouverte");
      exiger(verifierSession(etat, jeton, horloge).compte.has_value(), "la session ouverte est valable");
      exiger(static_cast<std::size_t>(std::count_if(etat.sessions.begin(), etat.sessions.end(),
                                                    [&](const Session& s) { return s.token == jeton; })) == 1,
             "un jeton, une session");
    } else if (route == 0) {
      exiger(etat.comptes == comptesAvant && etat.sessions.size() <= sessionsAvant, "un échec ne change aucun compte");
    }
    // What the server writes after any of these must be what it reads at its next start.
    const std::string fichier = serialiserEtat(etat);
    const auto relu = analyserFichierEtat(fichier);
    exiger(relu && relu->sessions && relu->sessions->size() == etat.sessions.size(), "fichier d'état relisible");
    horloge += (choix & 0x80) ? 61'000 : 1'000;
  }
  return 0;
}
