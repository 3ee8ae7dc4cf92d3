// What survives the process: the state file, the queue of unpulled changes, and where they live.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "collab/connexion.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/synchronisation.hpp"
#include "platform/dossier_etat.hpp"
#include "platform/fichier.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using nlohmann::json;

namespace {
std::string lire(const std::filesystem::path& p) { return platform::lireFichier(p).value_or("<absent>"); }

Reponse muter(EtatServeur& etat, const Environnement& env, const std::string& jeton, const json& corps) {
  Requete r;
  r.jeton = jeton;
  r.corps = corps.dump();
  test::Verrou verrou(etat);
  return traiterMutation(verrou.v, r, env);
}

std::string connecter(EtatServeur& etat, const Environnement& env) {
  Requete r;
  r.corps =
      json({{"identifiant", "gerant"}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}}).dump();
  return json::parse(ouvrirSession(etat, r, env).corps).value("token", "");
}
}  // namespace

TEST(CollabFichier, NomDePaquetSur) {
  const std::pair<std::string, std::string> cas[] = {
      {"com.korval.festivo", "com.korval.festivo"},
      {"  com.korval.festivo  ", "com.korval.festivo"},
      {"a/b\\c:d", "a_b_c_d"},
      {"..", "com.korval.app"},
      {"a..b", "com.korval.app"},
      {"", "com.korval.app"},
      {" . ", "com.korval.app"},
      {"..x.", "x"},
      {"é", "_"},
      {"Fête 2024", "F_te 2024"},
  };
  for (const auto& [entree, attendu] : cas) EXPECT_EQ(paquetSur(entree), attendu) << entree;
}

TEST(CollabFichier, RacineDesDonnees) {
  using Env = std::map<std::string, std::string>;
  auto selon = [](Env e) {
    return platform::racineDonneesSelon([e](const char* n) -> std::optional<std::string> {
      auto it = e.find(n);
      if (it == e.end()) return std::nullopt;
      return it->second;
    });
  };
  EXPECT_EQ(selon({{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}), std::filesystem::path("/x"));
  EXPECT_EQ(selon({{"XDG_DATA_HOME", "relatif"}, {"HOME", "/h"}}), std::filesystem::path("/h/.local/share"));
  EXPECT_EQ(selon({{"HOME", "/h"}}), std::filesystem::path("/h/.local/share"));
  EXPECT_EQ(selon({}), std::nullopt);
}

TEST(CollabFichier, AllerRetourDeLEtat) {
  test::HorlogeManuelle h;
  test::DossierTemporaire d;
  auto env = test::environnementTest(h, d.chemin());
  EtatServeur etat;
  appliquerSnapshot(etat, test::snapshotTest());
  const std::string jeton = connecter(etat, *env);
  const std::string revoque = connecter(etat, *env);
  revoquerSessions(etat, revoque, *env);
  ASSERT_EQ(muter(etat, *env, jeton,
                  {{"op_uuid", "op-1"}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", {{"id", "a"}}}})
                .statut,
            200);

  const auto fichier = d.chemin() / "com.korval.festivo" / "wifi_state.json";
  const json ecrit = json::parse(lire(fichier));
  EXPECT_EQ(ecrit.size(), 3u);  // exactly sessions, applied_op_uuids, revision
  EXPECT_EQ(ecrit["sessions"].size(), 2u);
  EXPECT_EQ(ecrit["applied_op_uuids"], json({"op-1"}));
  EXPECT_EQ(ecrit["revision"], etat.revision);

  // A new process: revoked and expired sessions are dropped, the rest come back.
  EtatServeur relu;
  appliquerSnapshot(relu, test::snapshotTest());
  chargerEtat(relu, *env, h());
  ASSERT_EQ(relu.sessions.size(), 1u);
  EXPECT_EQ(relu.sessions[0].token, jeton);
  EXPECT_EQ(relu.applied_op_uuids, std::vector<std::string>{"op-1"});
  EXPECT_EQ(relu.revision, etat.revision);
  EtatServeur tard;
  chargerEtat(tard, *env, h() + 86'400'001);
  EXPECT_TRUE(tard.sessions.empty());

  // Members of another type leave the fields alone; a file that is not JSON is ignored.
  EtatServeur garde;
  garde.revision = 50;
  garde.applied_op_uuids = {"x"};
  EXPECT_TRUE(appliquerFichierEtat(garde, R"({"sessions":{},"applied_op_uuids":[1,"y",null],"revision":-3})", h()));
  EXPECT_EQ(garde.applied_op_uuids, std::vector<std::string>{"y"});
  EXPECT_EQ(garde.revision, 50u);
  EXPECT_FALSE(appliquerFichierEtat(garde, "{tronqué", h()));
  // A revision past 2^53 - 1 would wrap at the next change: ignored.
  EXPECT_TRUE(appliquerFichierEtat(garde, R"({"revision":9007199254740992})", h()));
  EXPECT_EQ(garde.revision, 50u);
  EXPECT_TRUE(appliquerFichierEtat(garde, R"({"revision":9007199254740991})", h()));
  EXPECT_EQ(garde.revision, 9007199254740991u);

  // Without a folder nothing is written and nothing read.
  env->dossierEtat = [](const std::string&) { return std::optional<std::filesystem::path>(); };
  EtatServeur sans;
  chargerEtat(sans, *env, h());
  EXPECT_TRUE(sans.sessions.empty());
}

TEST(CollabFichier, RemplacementAtomique) {
  test::DossierTemporaire d;
  const auto f = d.chemin() / "a" / "b" / "wifi_state.json";
  ASSERT_TRUE(platform::ecrireFichierAtomique(f, "premier"));
  ASSERT_TRUE(platform::ecrireFichierAtomique(f, "second"));
  EXPECT_EQ(lire(f), "second");
  // A write that cannot finish (read-only folder) leaves the previous file whole and no stray temporary file.
  if (::geteuid() != 0) {
    ::chmod(f.parent_path().c_str(), 0500);
    EXPECT_FALSE(platform::ecrireFichierAtomique(f, "troisième"));
    ::chmod(f.parent_path().c_str(), 0700);
    EXPECT_EQ(lire(f), "second");
  }
  // A temporary file left by a killed writer is never taken for the state.
  std::ofstream(f.string() + ".tmp-0000", std::ios::binary) << "{\"sessions\":[";
  ASSERT_TRUE(platform::ecrireFichierAtomique(f, "quatrième"));
  EXPECT_EQ(lire(f), "quatrième");
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.parent_path())) ++n;
  EXPECT_EQ(n, 2u);
}

// Lines of the queue journal go back to the tables and to the principal only if the mutation handler itself could
// have written them.
TEST(CollabFichier, LignesHostilesDeLaFileRefusees) {
  test::HorlogeManuelle h;
  test::DossierTemporaire d;
  auto env = test::environnementTest(h, d.chemin());
  const auto fichier = d.chemin() / "com.korval.festivo" / "wifi_queue.json";
  const json bon = {{"op_uuid", "op-ok"},
                    {"type", "upsert"},
                    {"table", "evenements_devis"},
                    {"utilisateur", "gerant"},
                    {"record", {{"id", "n1"}, {"version_enregistrement", 1}, {"op_uuid", "op-ok"}}}};
  int n = 0;
  // The good entry with one member changed (null: removed), under an operation identifier of its own.
  auto avec = [&](const std::string& cle, const json& valeur) {
    json e = bon;
    e["op_uuid"] = "op-" + std::to_string(n++);
    e["record"]["op_uuid"] = e["op_uuid"];
    if (cle.rfind("record.", 0) == 0)
      e["record"][cle.substr(7)] = valeur;
    else if (valeur.is_null())
      e.erase(cle);
    else
      e[cle] = valeur;
    return e.dump();
  };
  const std::string lignes[] = {
      avec("record", "chaîne"),  // record that is not an object
      avec("record.id", ""),     // empty id: would replace a published record
      avec("record.id", 7),
      avec("record.version_enregistrement", -1),
      avec("record.op_uuid", "autre"),
      avec("table", ""),
      avec("utilisateur", nullptr),
      avec("type", "rename"),
      R"({"op_uuid":"op-d","type":"delete","table":"evenements_devis","utilisateur":"gerant"})",  // delete without id
      "[1,2,3]",
      std::string(300, '[') + std::string(300, ']'),
      bon.dump(),
      R"({"op_uuid":"op-del","type":"delete","table":"evenements_devis","id":"r1","utilisateur":"gerant"})",
  };
  std::string texte;
  for (const auto& l : lignes) texte += "\n" + l;
  ASSERT_TRUE(platform::ajouterAuFichier(fichier, texte));

  EtatServeur etat;
  appliquerSnapshot(etat, test::snapshotTest());
  chargerFile(etat, *env);
  EXPECT_EQ(etat.lignesFileRejetees, 11u);
  ASSERT_EQ(etat.file_mutations.size(), 2u);
  EXPECT_EQ(etat.file_mutations[0].op_uuid, "op-ok");
  EXPECT_EQ(etat.file_mutations[1].op_uuid, "op-del");
  EXPECT_EQ(etat.tables["evenements_devis"], json::array({bon["record"]}));  // r1 deleted, n1 added, nothing else
}

TEST(CollabFichier, LaFileSurvitAuProcessus) {
  test::HorlogeManuelle h;
  test::DossierTemporaire d;
  auto env = test::environnementTest(h, d.chemin());
  const auto fichierFile = d.chemin() / "com.korval.festivo" / "wifi_queue.json";
  {
    EtatServeur etat;
    appliquerSnapshot(etat, test::snapshotTest());
    const std::string jeton = connecter(etat, *env);
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(muter(etat, *env, jeton,
                      {{"op_uuid", "op-" + std::to_string(i)},
                       {"type", "upsert"},
                       {"table", "evenements_devis"},
                       {"record", {{"id", "n" + std::to_string(i)}}}})
                    .statut,
                200);
    ASSERT_EQ(
        muter(etat, *env, jeton, {{"op_uuid", "op-d"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", "r1"}})
            .statut,
        200);
    tirerMutations(etat, h());  // pulled but never confirmed: the principal may not hold them
  }
  // A crash in the middle of an append leaves a cut line, which belongs to a change never acknowledged.
  platform::ajouterAuFichier(fichierFile,
                             "\n"
                             R"({"op_uuid":"op-cut","type":"ups)");

  EtatServeur relance;
  appliquerSnapshot(relance, test::snapshotTest());
  chargerFile(relance, *env);
  chargerFile(relance, *env);  // a second start in the same process adds nothing
  ASSERT_EQ(relance.file_mutations.size(), 4u);
  EXPECT_EQ(relance.file_mutations[3].type, Mutation::Type::Suppression);
  EXPECT_EQ(relance.tables["evenements_devis"].size(), 3u);  // r1 deleted, n0..n2 added
  // The next accepted change does not merge into the cut line.
  const std::string jeton = connecter(relance, *env);
  ASSERT_EQ(muter(relance, *env, jeton,
                  {{"op_uuid", "op-5"}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", {{"id", "n5"}}}})
                .statut,
            200);
  EtatServeur encore;
  encore.identifiant_paquet = "com.korval.festivo";
  chargerFile(encore, *env);
  EXPECT_EQ(encore.file_mutations.size(), 5u);
  const json tirage = tirerMutations(relance, h());
  EXPECT_EQ(tirage["mutations"].size(), 5u);
  {
    test::Verrou verrou(relance);
    EXPECT_EQ(oublierConfirmees(*verrou.v, "op-5"), 5u);
    EXPECT_TRUE(reecrireJournalSousVerrou(verrou.v, *env));
  }
  EXPECT_EQ(lire(fichierFile), "");
  EtatServeur apres;
  apres.identifiant_paquet = "com.korval.festivo";
  chargerFile(apres, *env);
  EXPECT_TRUE(apres.file_mutations.empty());
}
