// Snapshot publication, the collaborator's copy, mutations and the pull.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "collab/connexion.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/routes.hpp"
#include "collab/synchronisation.hpp"
#include "support/collab_fixture.hpp"
#include "support/collab_serveur_fixture.hpp"

using namespace korval;
using namespace korval::collab;
using nlohmann::json;

namespace {
class CollabSynchronisation : public ::testing::Test {
 protected:
  void SetUp() override {
    appliquerSnapshot(etat_, test::snapshotTest());
    for (const char* id : {"gerant", "serveur", "lecteur1", "patron"}) jetons_[id] = connecter(id);
  }
  std::string connecter(const std::string& identifiant) {
    Requete r;
    r.corps =
        json({{"identifiant", identifiant}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}})
            .dump();
    return json::parse(ouvrirSession(etat_, r, *env_).corps).value("token", "");
  }
  Reponse muter(const std::string& qui, const json& corps) {
    Requete r;
    r.jeton = jetons_[qui];
    r.corps = corps.dump();
    test::Verrou verrou(etat_);
    return traiterMutation(verrou.v, r, *env_);
  }
  static json upsert(const std::string& op, const json& record, std::optional<int> base = std::nullopt,
                     bool force = false) {
    json m = {{"op_uuid", op}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", record}, {"force", force}};
    if (base) m["base_version"] = *base;
    return m;
  }
  json copie(const std::string& qui) {
    Requete r;
    r.jeton = jetons_[qui];
    auto rep = copieCollaborateur(etat_, r, *env_);
    EXPECT_EQ(rep.statut, 200) << rep.corps;
    return json::parse(rep.texte());
  }
  const json& ligne(const std::string& id) {
    for (const auto& r : etat_.tables["evenements_devis"])
      if (r["id"] == id) return r;
    static const json vide;
    return vide;
  }

  test::HorlogeManuelle horloge_;
  test::DossierTemporaire dossier_;
  std::shared_ptr<Environnement> env_ = test::environnementTest(horloge_, dossier_.chemin());
  EtatServeur etat_;
  std::map<std::string, std::string> jetons_;
};
}  // namespace

TEST_F(CollabSynchronisation, RefusDeMutation) {
  struct Cas {
    std::string qui;
    json corps;
    int statut;
    std::string message;
  };
  const Cas cas[] = {
      {"lecteur1", upsert("o1", {{"id", "x"}}, std::nullopt, true), 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"serveur",
       {{"op_uuid", "o2"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", "r1"}},
       403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {"gerant",
       {{"op_uuid", "o3"}, {"type", "upsert"}, {"table", ""}},
       400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"gerant",
       {{"type", "upsert"}, {"table", "evenements_devis"}},
       400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"gerant",
       {{"op_uuid", "o4"}, {"type", "patch"}, {"table", "evenements_devis"}},
       400,
       "Type de mutation inconnu."},
      {"gerant",
       {{"op_uuid", "o5"}, {"type", "delete"}, {"table", "evenements_devis"}},
       400,
       "Identifiant à supprimer manquant."},
      {"gerant",
       {{"op_uuid", "o6"}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", "x"}},
       400,
       "Enregistrement manquant."},
      {"gerant", upsert("o7", {{"nom", "sans id"}}), 400, "Identifiant d'enregistrement manquant."},
      // Only the module tables take changes, whatever the role, and nothing oversized gets in.
      {"gerant",
       {{"op_uuid", "o10"}, {"type", "upsert"}, {"table", "inventee"}, {"record", {{"id", "x"}}}},
       400,
       "Table inconnue : seules les tables des modules peuvent être modifiées."},
      {"patron",
       {{"op_uuid", "o11"}, {"type", "delete"}, {"table", "__proto__"}, {"id", "x"}},
       400,
       "Table inconnue : seules les tables des modules peuvent être modifiées."},
      {"gerant", upsert(std::string(129, 'o'), {{"id", "x"}}), 400, "Identifiant d'opération trop long."},
      {"gerant", upsert("o12", {{"id", std::string(129, 'i')}}), 400, kMessageIdentifiantTropLong},
      {"patron",
       {{"op_uuid", "o13"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", std::string(129, 'i')}},
       400,
       kMessageIdentifiantTropLong},
      {"gerant", upsert("o14", {{"id", "x"}, {"notes", std::string(kOctetsFicheMax, 'n')}}), 413,
       kMessageFicheTropGrande},
  };
  const auto revision = etat_.revision;
  for (const auto& c : cas) {
    auto r = muter(c.qui, c.corps);
    EXPECT_EQ(r.statut, c.statut) << c.corps;
    EXPECT_EQ(json::parse(r.corps), json({{"ok", false}, {"erreur", c.message}})) << c.corps;
  }
  EXPECT_EQ(etat_.revision, revision);
  EXPECT_TRUE(etat_.file_mutations.empty());

  // An account without a role counts as a reader; a body that is not JSON is an empty object.
  etat_.comptes[2].role.reset();
  EXPECT_EQ(muter("serveur", upsert("o8", {{"id", "x"}})).statut, 403);
  Requete brut;
  brut.jeton = jetons_["gerant"];
  brut.corps = "{pas du json";
  {
    test::Verrou verrou(etat_);
    EXPECT_EQ(traiterMutation(verrou.v, brut, *env_).statut, 400);
    brut.corps = std::string(10'000, '[');
    EXPECT_EQ(traiterMutation(verrou.v, brut, *env_).statut, 400);
  }
  EXPECT_EQ(muter("personne", upsert("o9", {{"id", "x"}})).statut, 401);
}

TEST_F(CollabSynchronisation, VersionsEtConflits) {
  struct Cas {
    std::optional<int> base;
    bool force;
    int statut;
    int version;  // expected stored version after the call
  };
  // r1 starts at version 3.
  const Cas cas[] = {
      {3, false, 200, 4},   // equal base: held + 1
      {9, false, 200, 10},  // greater base: base + 1
      {2, false, 409, 10},  // older base: conflict
      {2, true, 200, 11},   // forced: held + 1
      {std::nullopt, false, 200, 12},
  };
  int n = 0;
  for (const auto& c : cas) {
    auto r = muter("serveur", upsert("v" + std::to_string(n++),
                                     {{"id", "r1"}, {"nom", "Gala"}, {"cree_le", "autre"}, {"est_formation", true}},
                                     c.base, c.force));
    EXPECT_EQ(r.statut, c.statut) << r.corps;
    EXPECT_EQ(ligne("r1")["version_enregistrement"], c.version);
    if (c.statut == 409) {
      const json j = json::parse(r.corps);
      EXPECT_EQ(j["conflit"], true);
      EXPECT_EQ(j["erreur"], "Conflit de version : cette fiche a été modifiée ailleurs.");
      EXPECT_EQ(j["current"], ligne("r1"));
      EXPECT_EQ(j["revision"], etat_.revision);
    }
  }
  EXPECT_EQ(ligne("r1")["cree_le"], "2024-01-01T00:00:00.000Z");  // the held creation time wins
  EXPECT_EQ(ligne("r1")["est_formation"], false);
  EXPECT_EQ(ligne("r1")["modifie_le"], "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(ligne("r1")["op_uuid"], "v4");

  // A table the snapshot did not have is created with the record at version 1.
  auto r = muter("serveur", upsert("n1", {{"id", "neuf"}}, 7));
  const json j = json::parse(r.corps);
  EXPECT_EQ(j["record"]["version_enregistrement"], 1);
  EXPECT_EQ(j["record"]["cree_le"], "2023-11-14T22:13:20.000Z");
  EXPECT_EQ(j["revision"], etat_.revision);
}

// A version past what the interface can hold once wrapped the record to 0, after which stale edits passed.
TEST_F(CollabSynchronisation, VersionsBornees) {
  const std::uint64_t max = (std::uint64_t{1} << 53) - 1;
  struct Cas {
    json base;
    int statut;
  };
  const Cas cas[] = {
      {max + 1, 400},
      {std::numeric_limits<std::uint64_t>::max(), 400},
      {max - 1, 200},  // accepted: the record is now at the largest version the interface can hold
      {max, 400},      // one more would go past it
  };
  int n = 0;
  for (const auto& c : cas) {
    json m = upsert("b" + std::to_string(n++), {{"id", "r1"}});
    m["base_version"] = c.base;
    auto r = muter("serveur", m);
    EXPECT_EQ(r.statut, c.statut) << c.base << " " << r.corps;
  }
  EXPECT_EQ(ligne("r1")["version_enregistrement"], max);
  EXPECT_EQ(muter("serveur", upsert("b-stale", {{"id", "r1"}}, 3)).statut, 409);  // stale edits still conflict
  // A published record already beyond it cannot be bumped past it either.
  etat_.tables["evenements_devis"][0]["version_enregistrement"] = std::numeric_limits<std::uint64_t>::max();
  changerDerivees(etat_);
  EXPECT_EQ(muter("serveur", upsert("b-pub", {{"id", "r1"}}, std::nullopt, true)).statut, 400);
}

TEST_F(CollabSynchronisation, DoublonsSuppressionsEtTombstones) {
  ASSERT_EQ(muter("serveur", upsert("op-1", {{"id", "a"}})).statut, 200);
  const auto revision = etat_.revision;
  auto deuxieme = muter("serveur", upsert("op-1", {{"id", "autre"}, {"nom", "différent"}}));
  EXPECT_EQ(json::parse(deuxieme.corps), json({{"ok", true}, {"idempotent", true}, {"revision", revision}}));
  EXPECT_EQ(etat_.file_mutations.size(), 1u);

  // Deleting what the server does not hold still answers, leaves a tombstone and is queued.
  auto d = muter(
      "gerant", {{"op_uuid", "del-1"}, {"type", "delete"}, {"table", "stock_ingredients_materiel"}, {"id", "fantome"}});
  EXPECT_EQ(d.statut, 200);
  ASSERT_EQ(etat_.tombstones.size(), 1u);
  EXPECT_EQ(etat_.tombstones[0], json({{"table", "stock_ingredients_materiel"},
                                       {"id", "fantome"},
                                       {"deleted_at", "2023-11-14T22:13:20.000Z"},
                                       {"deleted_by", "gerant"}}));
  ASSERT_EQ(
      muter("patron", {{"op_uuid", "del-2"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", "r1"}}).statut,
      200);
  EXPECT_TRUE(ligne("r1").is_null());
  EXPECT_EQ(etat_.tombstones.size(), 2u);
  // Re-creating a deleted record removes its tombstone.
  ASSERT_EQ(muter("serveur", upsert("op-2", {{"id", "r1"}})).statut, 200);
  EXPECT_EQ(etat_.tombstones.size(), 1u);
  EXPECT_EQ(ecrireMutation(etat_.file_mutations[1]), json({{"op_uuid", "del-1"},
                                                           {"type", "delete"},
                                                           {"table", "stock_ingredients_materiel"},
                                                           {"id", "fantome"},
                                                           {"utilisateur", "gerant"}}));
  EXPECT_EQ(etat_.file_mutations[2].utilisateur, "Patron");
}

TEST_F(CollabSynchronisation, OperationsRetenuesLimiteesA1000) {
  for (int i = 0; i <= 1000; ++i)
    ASSERT_EQ(muter("serveur", upsert("op-" + std::to_string(i), {{"id", "a"}})).statut, 200);
  EXPECT_EQ(etat_.applied_op_uuids.size(), 1000u);
  EXPECT_EQ(etat_.applied_op_uuids.front(), "op-1");
  // The forgotten one is applied again.
  EXPECT_FALSE(json::parse(muter("serveur", upsert("op-0", {{"id", "a"}})).corps).contains("idempotent"));
  EXPECT_TRUE(json::parse(muter("serveur", upsert("op-1000", {{"id", "a"}})).corps).contains("idempotent"));
}

TEST_F(CollabSynchronisation, UnEnvoiTardifReconnuParLaFicheQuIlAEcrite) {
  ASSERT_EQ(muter("serveur", upsert("tardif", {{"id", "z"}, {"nom", "Premier envoi"}}, 1)).statut, 200);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(muter("serveur", upsert("op-" + std::to_string(i), {{"id", "a"}})).statut, 200);
  ASSERT_EQ(std::count(etat_.applied_op_uuids.begin(), etat_.applied_op_uuids.end(), "tardif"), 0);
  const auto file = etat_.file_mutations.size();
  const auto version = ligne("z")["version_enregistrement"];
  // Same base version as the first time: neither a second application nor a false conflict.
  auto r = muter("serveur", upsert("tardif", {{"id", "z"}, {"nom", "Premier envoi"}}, 1));
  EXPECT_EQ(r.statut, 200);
  EXPECT_TRUE(json::parse(r.corps).contains("idempotent"));
  EXPECT_EQ(etat_.file_mutations.size(), file);
  EXPECT_EQ(ligne("z")["version_enregistrement"], version);
  // Once another change wrote the record, the late one is judged on its version as any other.
  ASSERT_EQ(muter("serveur", upsert("suivant", {{"id", "z"}}, version.get<int>())).statut, 200);
  EXPECT_EQ(muter("serveur", upsert("tardif", {{"id", "z"}}, 1)).statut, 409);
}

TEST_F(CollabSynchronisation, PublicationRejoueLaFileNonTiree) {
  ASSERT_EQ(muter("serveur", upsert("op-1", {{"id", "r1"}, {"nom", "Collab"}}, 3)).statut, 200);
  ASSERT_EQ(
      muter("gerant", {{"op_uuid", "op-2"}, {"type", "delete"}, {"table", "menus_production_cuisine"}, {"id", "z"}})
          .statut,
      200);
  json snap = test::snapshotTest();
  snap["tables"]["menus_production_cuisine"] = {{{"id", "z"}}, {{"id", "y"}}};
  const auto revision = etat_.revision;
  appliquerSnapshot(etat_, snap);
  EXPECT_EQ(etat_.revision, revision + 1);
  EXPECT_EQ(ligne("r1")["nom"], "Collab");  // the principal has not pulled it yet
  EXPECT_EQ(etat_.tables["menus_production_cuisine"], json({{{"id", "y"}}}));
  EXPECT_EQ(copie("gerant")["tables"]["evenements_devis"][0]["nom"], "Collab");

  const json tirage = tirerMutations(etat_, horloge_());
  ASSERT_EQ(tirage["mutations"].size(), 2u);
  EXPECT_EQ(tirage["mutations"][0]["op_uuid"], "op-1");
  EXPECT_EQ(tirage["sessions"].size(), 4u);
  EXPECT_EQ(tirage["revision"], etat_.revision);
  EXPECT_EQ(oublierConfirmees(etat_, tirage["jusqua"].get<std::string>()), 2u);
  EXPECT_TRUE(tirerMutations(etat_, horloge_())["mutations"].empty());
  EXPECT_TRUE(tirerMutations(etat_, horloge_())["jusqua"].is_null());

  // Once the principal holds them its own version shows again.
  appliquerSnapshot(etat_, test::snapshotTest());
  EXPECT_EQ(ligne("r1")["nom"], "Mariage");
}

// The owner's lists decide who is in; the server hands back only the fields it set itself, and lays them over each
// publication until the owner's list carries them.
TEST_F(CollabSynchronisation, LeProprietaireDecideQuiEntre) {
  Requete premier;
  premier.corps = json({{"identifiant", "nouveau"},
                        {"pin_hash_hex", test::pin()},
                        {"mot_de_passe_hash_hex", test::mdp()},
                        {"nouveau_sel_hex", "s"},
                        {"nouveau_pin_hash_hex", "p"},
                        {"nouveau_mdp_hash_hex", "m"},
                        {"code_invite", "123456"}})
                      .dump();
  const json identifiants = {{"id", "c-new"},
                             {"sel_hex", "s"},
                             {"pin_hash_hex", "p"},
                             {"mot_de_passe_hash_hex", "m"},
                             {"premier_acces", false}};
  const json consommee = {{"code", "123456"}, {"statut", "consommee"}};
  auto premierAcces = [&] {
    auto r = ouvrirSession(etat_, premier, *env_);
    ASSERT_EQ(r.statut, 200) << r.corps;
    jetons_["nouveau"] = json::parse(r.corps)["token"];
  };

  // The owner moved the role and published a new invitation meanwhile: both stand, with the credential on top,
  // and the pull carries the changed fields alone, at every pull until a publication carries them.
  premierAcces();
  json snap = test::snapshotTest();
  snap["comptes"][5]["role"] = "lecteur";
  snap["invitations"].push_back({{"code", "654321"}, {"statut", "active"}, {"expire_le_ms", 1'700'000'900'000}});
  appliquerSnapshot(etat_, snap);
  EXPECT_EQ(etat_.comptes[5].role, "lecteur");
  EXPECT_EQ(etat_.comptes[5].pin_hash_hex, "p");
  EXPECT_EQ(etat_.invitations.size(), 2u);
  EXPECT_EQ(etat_.invitations[0].statut, "consommee");
  for (int i = 0; i < 2; ++i) {
    const json t = tirerMutations(etat_, horloge_());
    EXPECT_EQ(t["comptes_maj"], json::array({identifiants}));
    EXPECT_EQ(t["invitations_maj"], json::array({consommee}));
  }
  snap["comptes"][5].update(identifiants);
  snap["invitations"][0]["statut"] = "consommee";
  appliquerSnapshot(etat_, snap);
  EXPECT_TRUE(tirerMutations(etat_, horloge_())["comptes_maj"].is_null());
  EXPECT_TRUE(tirerMutations(etat_, horloge_())["invitations_maj"].is_null());

  // A revocation published before the first access reached the owner is kept, and the credential is dropped with
  // it; so is one for an account the owner removed.
  for (const bool retire : {false, true}) {
    SCOPED_TRACE(retire ? "retiré" : "révoqué");
    etat_ = EtatServeur{};
    appliquerSnapshot(etat_, test::snapshotTest());
    premierAcces();
    json revoque = test::snapshotTest();
    if (retire)
      revoque["comptes"].erase(5);
    else
      revoque["comptes"][5]["actif"] = false;
    appliquerSnapshot(etat_, revoque);
    EXPECT_TRUE(tirerMutations(etat_, horloge_())["comptes_maj"].is_null());
    appliquerSnapshot(etat_, revoque);
    if (!retire) EXPECT_EQ(etat_.comptes[5].actif, false);
    test::Verrou verrou(etat_);
    EXPECT_EQ(traiterSousVerrou(Route::Snapshot, verrou.v, Requete{.jeton = jetons_["nouveau"]}, *env_).statut, 401);
  }

  // Replaying an expired code changes nothing the owner publishes: a new invitation still answers.
  etat_ = EtatServeur{};
  appliquerSnapshot(etat_, test::snapshotTest());
  horloge_.avancer(10'000'000);  // past the fixture's invitation
  auto rejoindre = [&](const std::string& code) {
    test::Verrou verrou(etat_);
    return traiterSousVerrou(Route::Rejoindre, verrou.v, Requete{.corps = json({{"code", code}}).dump()}, *env_).statut;
  };
  EXPECT_EQ(rejoindre("123456"), 400);
  json nouvelle = test::snapshotTest();
  nouvelle["invitations"].push_back({{"code", "777777"},
                                     {"collaborateur_id", "c-new"},
                                     {"statut", "active"},
                                     {"expire_le_ms", horloge_() + 900'000}});
  appliquerSnapshot(etat_, nouvelle);
  EXPECT_EQ(rejoindre("123456"), 400);
  appliquerSnapshot(etat_, nouvelle);
  EXPECT_EQ(rejoindre("777777"), 200);
  EXPECT_TRUE(tirerMutations(etat_, horloge_())["invitations_maj"].is_null());
}

// What phones can put in the state is bounded: tombstones, applied operations, and the total size.
TEST_F(CollabSynchronisation, EtatBorne) {
  for (int i = 0; i <= static_cast<int>(kTombstonesRetenues); ++i)
    ASSERT_EQ(muter("gerant", {{"op_uuid", "d" + std::to_string(i)},
                               {"type", "delete"},
                               {"table", "evenements_devis"},
                               {"id", "x" + std::to_string(i)}})
                  .statut,
              200);
  EXPECT_EQ(etat_.tombstones.size(), kTombstonesRetenues);
  EXPECT_EQ(etat_.tombstones.front()["id"], "x1");
  EXPECT_EQ(etat_.applied_op_uuids.size(), kOperationsRetenues);

  // Room for two records: the third is refused whole, and a confirmed pull makes room again.
  oublierConfirmees(etat_, tirerMutations(etat_, horloge_())["jusqua"].get<std::string>());
  const json fiche = {{"id", "f"}, {"notes", std::string(1000, 'n')}};
  const std::size_t actuel = compact(etat_.tables).size();
  env_->octetsEtatMax = actuel + 6500;  // a record here costs about 1.2 KB in the tables and 1.7 KB queued
  ASSERT_EQ(muter("serveur", upsert("g1", fiche)).statut, 200);
  ASSERT_EQ(muter("serveur", upsert("g2", {{"id", "g"}, {"notes", std::string(1000, 'n')}})).statut, 200);
  const auto revision = etat_.revision;
  const auto plein = muter("serveur", upsert("g3", {{"id", "h"}, {"notes", std::string(1000, 'n')}}));
  EXPECT_EQ(plein.statut, 507);
  EXPECT_EQ(json::parse(plein.corps)["erreur"], kMessageEtatPlein);
  EXPECT_EQ(etat_.revision, revision);
  EXPECT_EQ(etat_.file_mutations.size(), 2u);
  // A change of the same size in place still fits once the principal confirmed the queue; a pull alone frees nothing.
  tirerMutations(etat_, horloge_());
  EXPECT_EQ(muter("serveur", upsert("g3", {{"id", "h"}, {"notes", std::string(1000, 'n')}})).statut, 507);
  oublierConfirmees(etat_, "g2");
  EXPECT_EQ(muter("serveur", upsert("g4", fiche)).statut, 200);
  EXPECT_EQ(muter("serveur", upsert("g5", {{"id", "h"}, {"notes", std::string(1000, 'n')}})).statut, 507);
}

TEST_F(CollabSynchronisation, PublicationRevoqueLesSessionsDesComptesRetires) {
  json snap = test::snapshotTest();
  snap["comptes"][2]["actif"] = false;  // serveur
  snap["comptes"].erase(1);             // gerant
  appliquerSnapshot(etat_, snap);
  {
    test::Verrou verrou(etat_);
    EXPECT_EQ(traiterSousVerrou(Route::Snapshot, verrou.v, Requete{.jeton = jetons_["serveur"]}, *env_).statut, 401);
    EXPECT_EQ(
        json::parse(
            traiterSousVerrou(Route::Snapshot, verrou.v, Requete{.jeton = jetons_["gerant"]}, *env_).corps)["erreur"],
        "Session révoquée par le Propriétaire.");
  }
  EXPECT_EQ(copie("patron")["ok"], true);
  snap["comptes"] = json::array();
  appliquerSnapshot(etat_, snap);
  for (const auto& s : etat_.sessions) EXPECT_TRUE(s.revoquee);
}

TEST_F(CollabSynchronisation, CopieDuCollaborateurSuitLaRevision) {
  const json c = copie("lecteur1");
  EXPECT_EQ(c["revision"], etat_.revision);
  EXPECT_EQ(c["compte"]["identifiant"], "lecteur1");
  EXPECT_FALSE(c["compte"].contains("pin_hash_hex"));
  EXPECT_FALSE(c.contains("comptes"));
  EXPECT_FALSE(c.contains("sessions"));
  EXPECT_EQ(c["tables"], etat_.tables);
  EXPECT_EQ(c["tombstones"], json::array());
  // Every change is seen at the next read, never a stale cached table.
  ASSERT_EQ(muter("gerant", upsert("op-x", {{"id", "r2"}})).statut, 200);
  EXPECT_EQ(copie("lecteur1")["tables"]["evenements_devis"].size(), 2u);
  ASSERT_EQ(
      muter("gerant", {{"op_uuid", "op-y"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", "r2"}}).statut,
      200);
  EXPECT_EQ(copie("lecteur1")["tombstones"].size(), 1u);
  appliquerSnapshot(etat_, {{"tables", {{"module3", json::array()}}}});
  EXPECT_EQ(copie("serveur")["tables"],
            json({{"evenements_devis", json::array()}, {"module3", json::array()}}));  // queue replayed
  EXPECT_EQ(copie("serveur")["revision"], etat_.revision);
}

// The owner's account carries more than the server reads: the collaborator gets all of it back, at sign-in and in
// every copy, first access included, and the owner is sent only what the server set.
TEST_F(CollabSynchronisation, LeCompteDuCollaborateurRevientEntier) {
  json snap = test::snapshotTest();
  const json enPlus = {{"nom_affiche", "Nouveau N."},
                       {"telephone_whatsapp", "+225 07 00 00 00"},
                       {"cree_le", "2024-03-01T08:00:00.000Z"},
                       {"preferences", {{"theme", "sombre"}, {"modules", {1, 2}}}}};
  snap["comptes"][5].update(enPlus);
  appliquerSnapshot(etat_, snap);
  Requete premier;
  premier.corps = json({{"identifiant", "nouveau"},
                        {"pin_hash_hex", test::pin()},
                        {"mot_de_passe_hash_hex", test::mdp()},
                        {"nouveau_sel_hex", "s"},
                        {"nouveau_pin_hash_hex", "p"},
                        {"nouveau_mdp_hash_hex", "m"}})
                      .dump();
  const auto r = ouvrirSession(etat_, premier, *env_);
  ASSERT_EQ(r.statut, 200) << r.corps;
  json attendu = snap["comptes"][5];
  for (const char* cle : {"sel_hex", "pin_hash_hex", "mot_de_passe_hash_hex"}) attendu.erase(cle);
  attendu["premier_acces"] = false;
  EXPECT_EQ(json::parse(r.corps)["compte"], attendu);
  jetons_["nouveau"] = json::parse(r.corps)["token"];
  EXPECT_EQ(copie("nouveau")["compte"], attendu);
  EXPECT_EQ(tirerMutations(etat_, horloge_())["comptes_maj"],
            json::parse(R"([{"id":"c-new","sel_hex":"s","pin_hash_hex":"p","mot_de_passe_hash_hex":"m",
                             "premier_acces":false}])"));
}

TEST_F(CollabSynchronisation, UnUpsertRemplaceToujoursLaBonneFiche) {
  // Positions move with every publication and deletion; an upsert must still land on its own record.
  appliquerSnapshot(
      etat_, {{"tables",
               {{"evenements_devis",
                 {{{"id", "a"}, {"version_enregistrement", 1}}, {{"id", "b"}, {"version_enregistrement", 5}}}}}}});
  ASSERT_EQ(muter("gerant", upsert("i1", {{"id", "b"}}, 5)).statut, 200);
  appliquerSnapshot(etat_, {{"tables",
                             {{"evenements_devis",
                               {{{"id", "c"}},
                                {{"id", "b"}, {"version_enregistrement", 6}},
                                {{"id", "a"}, {"version_enregistrement", 2}}}}}}});
  ASSERT_EQ(muter("gerant", upsert("i2", {{"id", "a"}, {"n", 1}}, 2)).statut, 200);
  ASSERT_EQ(muter("gerant", {{"op_uuid", "i3"}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", "c"}}).statut,
            200);
  ASSERT_EQ(muter("gerant", upsert("i4", {{"id", "b"}, {"n", 2}}, 6)).statut, 200);
  ASSERT_EQ(muter("gerant", upsert("i5", {{"id", "d"}})).statut, 200);
  ASSERT_EQ(muter("gerant", upsert("i6", {{"id", "d"}, {"n", 3}}, 1)).statut, 200);
  const json& t = etat_.tables["evenements_devis"];
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0]["id"], "b");
  EXPECT_EQ(t[0]["n"], 2);
  EXPECT_EQ(t[0]["version_enregistrement"], 7);
  EXPECT_EQ(t[1]["id"], "a");
  EXPECT_EQ(t[1]["version_enregistrement"], 3);
  EXPECT_EQ(t[2]["id"], "d");
  EXPECT_EQ(t[2]["version_enregistrement"], 2);
}

namespace {
// A table's records by id: a partial publication appends what is new where a full one keeps the owner's order.
std::map<std::string, json> parId(const json& lignes) {
  std::map<std::string, json> r;
  for (const auto& l : lignes) r[l["id"].get<std::string>()] = l;
  return r;
}
}  // namespace

// What the owner sends after its first publication is only what changed; the server's copy, and so every phone's,
// must end exactly as a full publication of the same data would have left it, unpulled staff changes included.
TEST_F(CollabSynchronisation, PublicationPartielleEgaleLaComplete) {
  const auto base = etat_.revisionPubliee;
  ASSERT_TRUE(base);
  // Two staff changes the owner has not pulled: one on a record the owner also changes, one on a record of its own.
  ASSERT_EQ(muter("serveur", upsert("op-1", {{"id", "r1"}, {"nom", "Collab"}}, 3)).statut, 200);
  ASSERT_EQ(muter("serveur", upsert("op-2", {{"id", "r9"}, {"nom", "Neuf"}})).statut, 200);
  EXPECT_NE(etat_.revision, *base);  // staff changes move the revision, not the owner's base

  json partielle = {
      {"base", *base},
      {"changements",
       {{"evenements_devis",
         {{"fiches", {{{"id", "r1"}, {"nom", "Proprio"}}, {{"id", "r3"}, {"nom", "Gala"}}, {{"id", "x"}}}},
          {"retirees", json::array()}}},
        {"menus_production_cuisine", {{"fiches", {{{"id", "z"}}}}}}}},
      {"tombstones_changees", {{"ajoutees", {{{"table", "evenements_devis"}, {"id", "vieux"}}}}}}};
  ASSERT_TRUE(appliquerChangements(etat_, partielle));
  EXPECT_EQ(ligne("r1")["nom"], "Collab");  // not pulled yet: the staff change still wins, as in a full one
  partielle = {{"base", *etat_.revisionPubliee},
               {"comptes", test::snapshotTest()["comptes"]},
               {"changements", {{"evenements_devis", {{"retirees", {"x"}}}}}},
               {"tombstones_changees",
                {{"ajoutees", {{{"table", "evenements_devis"}, {"id", "x"}}}},
                 {"retirees", {{{"table", "evenements_devis"}, {"id", "vieux"}}}}}}};
  ASSERT_TRUE(appliquerChangements(etat_, partielle));
  const json tables = etat_.tables;
  const json tombstones = etat_.tombstones;
  EXPECT_EQ(copie("lecteur1")["tables"], tables);

  json complete = test::snapshotTest();
  complete["tables"] = {{"evenements_devis", {{{"id", "r1"}, {"nom", "Proprio"}}, {{"id", "r3"}, {"nom", "Gala"}}}},
                        {"menus_production_cuisine", {{{"id", "z"}}}}};
  complete["tombstones"] = {{{"table", "evenements_devis"}, {"id", "x"}}};
  appliquerSnapshot(etat_, complete);
  EXPECT_EQ(parId(tables["evenements_devis"]), parId(etat_.tables["evenements_devis"]));
  EXPECT_EQ(tables["menus_production_cuisine"], etat_.tables["menus_production_cuisine"]);
  EXPECT_EQ(tombstones, json(etat_.tombstones));
  EXPECT_EQ(ligne("r9")["nom"], "Neuf");
  // An upsert after partial publications still finds its record (positions moved under the index).
  ASSERT_EQ(muter("gerant", upsert("op-3", {{"id", "r3"}, {"nom", "Gala 2"}}, 1)).statut, 200);
  EXPECT_EQ(ligne("r3")["nom"], "Gala 2");
}

// A partial publication that does not start from this server's copy changes nothing: the owner then sends everything.
TEST_F(CollabSynchronisation, PublicationPartielleRefuseeHorsDeSaBase) {
  const std::uint64_t base = *etat_.revisionPubliee;
  const json ajout = {{"changements", {{"evenements_devis", {{"fiches", {{{"id", "r2"}}}}}}}}};
  auto partielle = [&](std::uint64_t b) {
    json p = ajout;
    p["base"] = b;
    return p;
  };
  const auto tables = etat_.tables;
  const auto revision = etat_.revision;
  json texte = ajout;
  texte["base"] = std::to_string(base);
  for (const json& p : {partielle(base + 1), partielle(base - 1), texte}) {
    EXPECT_TRUE(estPublicationPartielle(p));
    EXPECT_FALSE(appliquerChangements(etat_, p)) << p;
  }
  EXPECT_EQ(etat_.tables, tables);
  EXPECT_EQ(etat_.revision, revision);

  // Another publication in between: the base it replaced is stale.
  ASSERT_TRUE(appliquerChangements(etat_, partielle(base)));
  EXPECT_FALSE(appliquerChangements(etat_, partielle(base)));
  // A new process knows its revision from its state file, never the owner's last publication.
  EtatServeur redemarre;
  redemarre.revision = etat_.revision;
  EXPECT_FALSE(appliquerChangements(redemarre, partielle(etat_.revision)));
  EXPECT_FALSE(estPublicationPartielle(test::snapshotTest()));
}

// The owner's issued invoices and credit notes reach every staff role read-only, through a full publication and
// through a partial one that carries them only when they changed.
TEST_F(CollabSynchronisation, PiecesDeFacturationPublieesEnLecture) {
  const json facture = {{"numero", "FAC-2026-0001"}, {"genre", "facture"}, {"chiffrage", {{"total", 3000000}}}};
  const json avoir = {{"numero", "AV-2026-0001"}, {"genre", "avoir"}, {"factureReference", "FAC-2026-0001"}};
  EXPECT_EQ(copie("lecteur1")["pieces_facturation"], json::array());  // none published yet

  json complete = test::snapshotTest();
  complete["pieces_facturation"] = {facture};
  appliquerSnapshot(etat_, complete);
  for (const char* qui : {"lecteur1", "serveur", "gerant"})
    EXPECT_EQ(copie(qui)["pieces_facturation"], json({facture}));

  // A partial publication without them keeps them; one with them replaces the whole list.
  ASSERT_TRUE(appliquerChangements(etat_, {{"base", *etat_.revisionPubliee},
                                           {"changements", {{"evenements_devis", {{"fiches", {{{"id", "r5"}}}}}}}}}));
  EXPECT_EQ(copie("lecteur1")["pieces_facturation"], json({facture}));
  const auto avant = copie("lecteur1")["revision"].get<std::uint64_t>();
  ASSERT_TRUE(
      appliquerChangements(etat_, {{"base", *etat_.revisionPubliee}, {"pieces_facturation", {facture, avoir}}}));
  const json c = copie("lecteur1");
  EXPECT_EQ(c["pieces_facturation"], json({facture, avoir}));
  EXPECT_GT(c["revision"].get<std::uint64_t>(), avant);  // a change to the copy, like any other
  // One that does not start from this copy changes nothing, pieces included.
  EXPECT_FALSE(
      appliquerChangements(etat_, {{"base", *etat_.revisionPubliee + 7}, {"pieces_facturation", json::array()}}));
  EXPECT_EQ(copie("lecteur1")["pieces_facturation"].size(), 2u);

  // Staff cannot write them: only module tables take changes.
  const auto r =
      muter("gerant", {{"op_uuid", "op-p"},
                       {"type", "upsert"},
                       {"table", "pieces_facturation"},
                       {"record", {{"id", "FAC-2026-0002"}, {"version_enregistrement", 1}, {"op_uuid", "op-p"}}}});
  EXPECT_EQ(r.statut, 400);
  EXPECT_EQ(copie("gerant")["pieces_facturation"].size(), 2u);
}

// The owner's pull through its host command, with changes sent by a phone over loopback: the server forgets a change
// only once the principal confirms it holds it, and the queue journal on disk follows.
using CollabTirage = test::ServeurCollab;

TEST_F(CollabTirage, LeTirageNOublieQueCeQuiEstConfirme) {
  port_ = demarrer(0);
  const json identifiants = {
      {"identifiant", "serveur"}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}};
  auto login = requete("POST", "/api/wifi/login", identifiants.dump());
  ASSERT_EQ(login.statut, 200) << login.corps;
  const std::string jeton = json::parse(login.corps)["token"];
  auto accepter = [&](const std::string& op) {
    const json m = {{"op_uuid", op}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", {{"id", op}}}};
    ASSERT_EQ(requete("POST", "/api/wifi/mutate", m.dump(), jeton).statut, 200);
  };
  auto ops = [](const json& tirage) {
    std::vector<std::string> r;
    for (const auto& e : tirage["mutations"]) r.push_back(e["op_uuid"]);
    return r;
  };
  // What a restart would find in the journal.
  auto journal = [&] {
    collab::EtatServeur relu;
    relu.identifiant_paquet = test::snapshotTest()["identifiant_paquet"];
    collab::chargerFile(relu, *env_);
    std::vector<std::string> r;
    for (const auto& e : relu.file_mutations) r.push_back(e.op_uuid);
    return r;
  };
  using V = std::vector<std::string>;

  for (const char* op : {"a", "b", "c"}) accepter(op);
  const json premier = commande("tirer_mutations_wifi");
  EXPECT_EQ(ops(premier), (V{"a", "b", "c"}));
  EXPECT_EQ(premier["jusqua"], "c");
  // Never confirmed (the principal lost power before storing them): the same changes come again.
  EXPECT_EQ(commande("tirer_mutations_wifi"), premier);
  EXPECT_EQ(journal(), (V{"a", "b", "c"}));

  // A change accepted between the pull and its confirmation survives it; the confirmed prefix leaves memory and disk.
  accepter("d");
  const json second = commande("tirer_mutations_wifi", {{"confirme_jusqua", "b"}});
  EXPECT_EQ(ops(second), (V{"c", "d"}));
  EXPECT_EQ(second["jusqua"], "d");
  EXPECT_EQ(journal(), (V{"c", "d"}));

  // A confirmation already applied, or of an entry never queued, drops nothing.
  for (const char* ancien : {"b", "inconnu", ""})
    EXPECT_EQ(ops(commande("tirer_mutations_wifi", {{"confirme_jusqua", ancien}})), (V{"c", "d"})) << ancien;
  EXPECT_EQ(journal(), (V{"c", "d"}));
  EXPECT_FALSE(table_.executer("tirer_mutations_wifi", {{"confirme_jusqua", 3}}).ok);

  const json dernier = commande("tirer_mutations_wifi", {{"confirme_jusqua", "d"}});
  EXPECT_TRUE(dernier["mutations"].empty());
  EXPECT_TRUE(dernier["jusqua"].is_null());
  EXPECT_EQ(journal(), V{});
  accepter("e");  // appended to the rewritten journal
  EXPECT_EQ(journal(), V{"e"});
}
