// libFuzzer target for the mutation body (POST /api/wifi/mutate), up to four in a row against a published state, each
// sent with the session of one role (or an unknown token). Whatever the body, the answer is one of the handler's
// statuses with its French message; an accepted change is queued once, as a journal line the reader at start takes
// back; and replaying the journal on the published tables gives the tables the phones see, which is what a restart
// of the host does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collab/connexion.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/synchronisation.hpp"
#include "commun.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using fuzz::exiger;

namespace {
const Environnement& environnement() {
  static const auto env = [] {
    auto e = std::make_shared<Environnement>();
    e->maintenantMs = [] { return std::int64_t{1'700'000'000'000}; };
    e->dossierEtat = [](const std::string&) { return std::optional<std::filesystem::path>(); };
    return e;
  }();
  return *env;
}

struct Base {
  EtatServeur etat;
  std::string jetons[4];  // gestionnaire, operateur, lecteur, none
};

const Base& base() {
  static const Base b = [] {
    Base b;
    appliquerSnapshot(b.etat, test::snapshotTest());
    const char* identifiants[] = {"gerant", "serveur", "lecteur1"};
    for (int i = 0; i < 3; ++i) {
      Requete login;
      login.corps = std::string(R"({"identifiant":")") + identifiants[i] + R"(","pin_hash_hex":")" + test::pin() +
                    R"(","mot_de_passe_hash_hex":")" + test::mdp() + "\"}";
      b.jetons[i] = json::parse(ouvrirSession(b.etat, login, environnement()).corps).value("token", "");
      exiger(b.jetons[i].size() == 64, "session de test ouverte");
    }
    b.jetons[3] = std::string(64, 'f');
    return b;
  }();
  return b;
}

// Tables compared as the phones see them: a table left empty and a table never created are the same.
json sansTablesVides(json tables) {
  for (auto it = tables.begin(); it != tables.end();)
    it = it->is_array() && it->empty() ? tables.erase(it) : std::next(it);
  return tables;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  const std::uint8_t roles = donnees[0];
  const std::string_view octets(reinterpret_cast<const char*>(donnees) + 1, taille - 1);
  EtatServeur etat = base().etat;
  std::string journal;  // what the handler appended, line by line, as ajouterAuJournalSousVerrou writes it

  std::size_t n = 0;
  for (std::string_view corps : fuzz::morceaux(octets, 4)) {
    Requete requete;
    requete.corps = std::string(corps);
    requete.jeton = base().jetons[(roles >> (2 * n++)) & 3];
    const std::size_t fileAvant = etat.file_mutations.size();
    const std::uint64_t revisionAvant = etat.revision;
    Reponse r;
    {
      std::mutex m;
      Verrouille<EtatServeur> verrou(m, etat);
      r = traiterMutation(verrou, requete, environnement());
    }
    exiger(r.statut == 200 || r.statut == 400 || r.statut == 401 || r.statut == 403 || r.statut == 409 ||
               r.statut == 413 || r.statut == 507,
           "statut connu");
    const json reponse = json::parse(r.texte());
    exiger(reponse.value("ok", !(r.statut == 200)) == (r.statut == 200), "ok selon le statut");
    if (r.statut != 200) exiger(!texteDe(reponse, "erreur").empty(), "message d'erreur");

    const bool accepte = r.statut == 200 && !estVrai(reponse, "idempotent");
    exiger(etat.file_mutations.size() == fileAvant + (accepte ? 1 : 0), "une entrée par changement accepté");
    exiger(etat.revision == revisionAvant + (accepte ? 1 : 0), "une révision par changement accepté");
    if (!accepte) continue;
    const Mutation& entree = etat.file_mutations.back();
    const std::string ligne = "\n" + texteMutation(entree);
    const FileLue relue = analyserFile(ligne);
    exiger(relue.lignesRejetees == 0 && relue.entrees.size() == 1 && relue.entrees[0] == entree,
           "la ligne du journal se relit telle quelle");
    if (const json* record = membre(reponse, "record")) exiger(*record == entree.record, "fiche répondue");
    journal += ligne;
  }

  // A restart: the published state, then the journal read back and replayed.
  EtatServeur relance = base().etat;
  FileLue lue = analyserFile(journal);
  exiger(lue.lignesRejetees == 0 && lue.entrees.size() == etat.file_mutations.size(), "journal relu en entier");
  appliquerFileLue(relance, std::move(lue));
  exiger(sansTablesVides(relance.tables) == sansTablesVides(etat.tables), "le journal rejoué rend les mêmes tables");
  return 0;
}
