// A full or failing disk under the real collaboration server: its writes and flushes fail on demand through the
// file layer's injector, and every change a phone was told "accepted" must be in the queue journal exactly once.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "collab/ecrivain.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/panne_disque.hpp"
#include "platform/fichier.hpp"
#include "support/collab_serveur_fixture.hpp"

namespace korval {
namespace {

using json = nlohmann::json;
using platform::AccesDisque;

constexpr const char* kFile = "wifi_queue.json";
#ifdef EDQUOT
constexpr int kQuotaAtteint = EDQUOT;
#else
constexpr int kQuotaAtteint = ENOSPC;  // no such error on Windows: a quota there reports a full disk
#endif

// Fails the given access to files of that name while it lives.
class Panne {
 public:
  Panne(AccesDisque acces, int code, std::string nom = kFile, std::size_t octetsAvant = 0) {
    platform::injecterPannes([=](AccesDisque a, const std::filesystem::path& p) {
      return a == acces && p.filename() == nom ? platform::PanneInjectee{code, octetsAvant} : platform::PanneInjectee{};
    });
  }
  ~Panne() { platform::injecterPannes({}); }
};

class CollabDisque : public test::ServeurCollab {
 protected:
  void SetUp() override {
    ServeurCollab::SetUp();
    port_ = demarrer(0);
    const json corps = {
        {"identifiant", "gerant"}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}};
    jeton_ = json::parse(requete("POST", "/api/wifi/login", corps.dump()).corps).value("token", "");
    ASSERT_FALSE(jeton_.empty());
  }
  test::ReponseClient envoyer(const json& mutation) {
    return requete("POST", "/api/wifi/mutate", mutation.dump(), jeton_);
  }
  json copie() { return json::parse(requete("GET", "/api/wifi/snapshot", "", jeton_).corps); }
  std::filesystem::path dossierEtat() const { return dossier_.chemin() / "com.korval.festivo"; }
  std::string journal() const { return platform::lireFichier(dossierEtat() / kFile).value_or(""); }
  // What a new process would find in the journal, by operation.
  std::map<std::string, int> relu() const {
    std::map<std::string, int> n;
    if (auto f = collab::lireDossier(dossierEtat()).file)
      for (const auto& e : f->entrees) ++n[e.op_uuid];
    return n;
  }
  std::string jeton_;
};

json upsert(const std::string& op, const std::string& id, const std::string& nom, int base = 0) {
  json m = {{"op_uuid", op}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", {{"id", id}, {"nom", nom}}}};
  if (base) m["base_version"] = base;
  return m;
}
json suppression(const std::string& op, const std::string& id) {
  return {{"op_uuid", op}, {"type", "delete"}, {"table", "evenements_devis"}, {"id", id}};
}

struct Cas {
  const char* nom;
  AccesDisque acces;
  int code;
  std::size_t octetsAvant;
  json mutation;
};

// Each failure refuses the change with the status phones keep and retry, leaves memory as it was (the state phones
// read, the queue the owner pulls) and the journal without a piece of it; the owner is told; sent again once the
// disk takes it, the change is accepted and found exactly once by a new process.
TEST_F(CollabDisque, UneEcritureRefuseeRefuseLaModificationSansRienEnGarder) {
  // A first change on disk: the journal and the state then have something to keep intact.
  ASSERT_EQ(envoyer(upsert("op-avant", "r0", "Anniversaire")).statut, 200);
  const std::vector<Cas> cas = {
      {"ajout, disque plein au milieu de la ligne", AccesDisque::Ecriture, ENOSPC, 40,
       upsert("op-a", "r1", "Baptême", 3)},
      {"ajout, quota atteint", AccesDisque::Ecriture, kQuotaAtteint, 0, upsert("op-b", "r-neuf", "Gala")},
      {"ajout, périphérique en panne", AccesDisque::Ecriture, EIO, 0, suppression("op-c", "r1")},
      {"vidage, disque plein", AccesDisque::Vidage, ENOSPC, 0, upsert("op-d", "r1", "Baptême", 3)},
      {"vidage, périphérique en panne", AccesDisque::Vidage, EIO, 0, suppression("op-e", "r1")},
      {"vidage d'une nouvelle fiche", AccesDisque::Vidage, EIO, 0, upsert("op-f", "r-neuf", "Gala")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const bool plein = c.code != EIO;
    const json avant = copie();
    const std::string journalAvant = journal();
    {
      Panne panne(c.acces, c.code, kFile, c.octetsAvant);
      const auto r = envoyer(c.mutation);
      EXPECT_EQ(r.statut, collab::kStatutDisque) << r.corps;
      EXPECT_EQ(r.brut.substr(0, 33), "HTTP/1.1 503 Service Unavailable\r");
      EXPECT_EQ(r.entetes.at("retry-after"), "10");
      EXPECT_EQ(json::parse(r.corps)["erreur"], plein ? collab::kMessageDisquePlein : collab::kMessageDisqueEnPanne);
      const json apres = copie();
      EXPECT_EQ(apres["tables"], avant["tables"]);
      EXPECT_EQ(apres["tombstones"], avant["tombstones"]);
      // A change nobody saw keeps the revision; one taken back after others could see it moves it on, so that
      // they fetch the state again.
      if (c.acces == AccesDisque::Ecriture) {
        EXPECT_EQ(apres["revision"], avant["revision"]);
        EXPECT_EQ(journal(), journalAvant);
      }
      const json tirage = commande("tirer_mutations_wifi");
      EXPECT_EQ(tirage["panne_disque"], plein ? "plein" : "ecriture");
      EXPECT_EQ(commande("etat_serveur_wifi")["panne_disque"], plein ? "plein" : "ecriture");
      for (const auto& e : tirage["mutations"]) EXPECT_NE(e["op_uuid"], c.mutation["op_uuid"]);
      // Still refused while the disk refuses.
      EXPECT_EQ(envoyer(c.mutation).statut, collab::kStatutDisque);
    }
    const auto r = envoyer(c.mutation);
    EXPECT_EQ(r.statut, 200) << r.corps;
    EXPECT_FALSE(commande("etat_serveur_wifi").contains("panne_disque"));
    EXPECT_FALSE(commande("tirer_mutations_wifi").contains("panne_disque"));
    const auto lus = relu();
    EXPECT_EQ(lus.at(c.mutation["op_uuid"]), 1);
    EXPECT_EQ(lus.at("op-avant"), 1);
    // Put back as it was for the next case: a deletion comes back as the record, a new record goes.
    const auto id = c.mutation["type"] == "delete" ? c.mutation["id"] : c.mutation["record"]["id"];
    auto etat = runtime_.etat->verrouiller();
    auto& lignes = etat->tables["evenements_devis"];
    json gardees = json::array();
    for (const auto& l : lignes)
      if (l["id"] != id) gardees.push_back(l);
    if (id == "r1") gardees.push_back(test::snapshotTest()["tables"]["evenements_devis"][0]);
    lignes = std::move(gardees);
    etat->tombstones.clear();
    collab::changerDerivees(*etat);
  }
  // No temporary file left behind by the failed replacements.
  for (const auto& f : std::filesystem::directory_iterator(dossierEtat()))
    EXPECT_NE(f.path().extension(), ".tmp") << f.path();
}

// Phones sending at once while flushes fail: none is told "accepted" and none of their changes stays, in memory or
// in the journal; all go through once the disk takes them again.
TEST_F(CollabDisque, DesEnvoisSimultanesPerdusSontTousRepris) {
  const json avant = copie();
  constexpr int kTelephones = 6;
  auto envoyerTous = [&](std::vector<int>& statuts) {
    std::vector<std::thread> fils;
    for (int t = 0; t < kTelephones; ++t)
      fils.emplace_back([&, t] {
        statuts[t] =
            envoyer(upsert("op-" + std::to_string(t), "r-" + std::to_string(t), "Tél. " + std::to_string(t))).statut;
      });
    for (auto& f : fils) f.join();
  };
  {
    Panne panne(AccesDisque::Vidage, EIO);
    std::vector<int> statuts(kTelephones);
    envoyerTous(statuts);
    for (int s : statuts) EXPECT_EQ(s, collab::kStatutDisque);
    EXPECT_EQ(copie()["tables"], avant["tables"]);
    EXPECT_TRUE(commande("tirer_mutations_wifi")["mutations"].empty());
  }
  std::vector<int> statuts(kTelephones);
  envoyerTous(statuts);
  for (int s : statuts) EXPECT_EQ(s, 200);
  const auto lus = relu();
  EXPECT_EQ(lus.size(), static_cast<std::size_t>(kTelephones));
  for (const auto& [op, n] : lus) EXPECT_EQ(n, 1) << op;
  EXPECT_EQ(copie()["tables"]["evenements_devis"].size(), avant["tables"]["evenements_devis"].size() + kTelephones);
}

// A state file the disk refuses keeps the previous one whole, and is written once the disk takes it again.
TEST(EcrivainDiffere, UnRemplacementRefuseEstRetenteSansToucherAuPrecedent) {
  test::DossierTemporaire dossier;
  const auto fichier = dossier.chemin() / "wifi_state.json";
  ASSERT_TRUE(platform::ecrireFichierAtomique(fichier, "ancien"));
  auto ecrivain = std::make_shared<collab::EcrivainDiffere>();
  {
    Panne panne(AccesDisque::Ecriture, ENOSPC, "wifi_state.json", 3);
    ecrivain->deposer(fichier, "nouveau");
    ecrivain->attendre();
    EXPECT_EQ(platform::lireFichier(fichier), "ancien");
  }
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (platform::lireFichier(fichier) != "nouveau" && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(platform::lireFichier(fichier), "nouveau");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()), {}), 1);
}

}  // namespace
}  // namespace korval
