// libFuzzer target for the collaboration server and the host bridge: the request reader on raw bytes, then the JSON
// handlers on whatever body it produced, against a published state with a live session; the same bytes as a bridge
// invocation (parsed, dispatched to a small table) and as an identifier to lower-case. Nothing touches the disk or
// the net.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bridge/endpoint.hpp"
#include "collab/connexion.hpp"
#include "collab/fichiers.hpp"
#include "collab/json_outils.hpp"
#include "collab/requete.hpp"
#include "collab/routes.hpp"
#include "collab/synchronisation.hpp"
#include "collab/texte.hpp"
#include "shell/headless.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;

namespace {
const Environnement& environnement() {
  static const auto env = [] {
    auto e = std::make_shared<Environnement>();
    e->maintenantMs = [] { return std::int64_t{1'700'000'000'000}; };
    e->dossierEtat = [](const std::string&) { return std::optional<std::filesystem::path>(); };
    e->dossierSecours = "/nonexistent-korval-fuzz";
    return e;
  }();
  return *env;
}

const bridge::TableCommandes& tablePont() {
  static const auto t = [] {
    bridge::TableCommandes t;
    t.ajouter("ping", {{"texte", bridge::TypeArgument::Texte}, {"port", bridge::TypeArgument::Entier16NonSigne}},
              [](const nlohmann::json& a) { return bridge::Resultat::succes(a); });
    t.ajouter("rien", {}, [](const nlohmann::json&) { return bridge::Resultat::succes(); });
    return t;
  }();
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::string octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  const std::size_t morceau = 1 + donnees[0] % 64;  // vary how the bytes arrive
  std::size_t position = 0;
  // The bridge: the page's invocation body, its headers' checks, and identifiers lower-cased like the browser does.
  bridge::traiterRequeteBridge(tablePont(), std::string(64, 'a'), std::string(64, 'a'), octets);
  shell::hoteLocal(octets, 47810);
  shell::origineLocale(octets, 47810);
  minusculesUnicode(utf8Valide(octets));

  auto requete = lireRequete(
      [&](char* t, std::size_t n) -> long {
        if (position >= octets.size()) return 0;
        const std::size_t k = std::min({n, morceau, octets.size() - position});
        octets.copy(t, k, position);
        position += k;
        return static_cast<long>(k);
      },
      plafondCorpsRequete);

  EtatServeur etat;
  appliquerSnapshot(etat, test::snapshotTest());
  Requete login;
  login.corps = R"({"identifiant":"gerant","pin_hash_hex":")" + test::pin() + R"(","mot_de_passe_hash_hex":")" +
                test::mdp() + "\"}";
  const std::string jeton = nlohmann::json::parse(ouvrirSession(etat, login, environnement()).corps).value("token", "");

  if (requete) {
    const Route route = router(requete->methode, requete->chemin);
    if (route == Route::Fichiers) {
      servirFichiers(requete->chemin, environnement().dossierSecours);
    } else if (route != Route::Options && route != Route::NonPermise) {
      test::Verrou verrou(etat);
      traiterSousVerrou(route, verrou.v, *requete, environnement());
    }
  }
  // The same bytes as a body for every JSON handler, with a valid session.
  Requete corps;
  corps.corps = octets;
  corps.jeton = jeton;
  corps.requete = octets;
  for (Route r : {Route::Sel, Route::Rejoindre, Route::Mutate, Route::Snapshot, Route::Login, Route::Logout}) {
    test::Verrou verrou(etat);
    traiterSousVerrou(r, verrou.v, corps, environnement());
  }
  appliquerSnapshot(etat, lireCorps(octets));
  tirerMutations(etat, environnement().maintenantMs());
  return 0;
}
