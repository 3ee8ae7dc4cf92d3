#pragma once
// Shared pieces of the collaboration server's suites: a clock the test moves by hand, a throw-away state folder,
// and a published state with one account per role.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "collab/contexte.hpp"

namespace korval::test {

// The handle a server thread would hold, around a state that only this test sees.
struct Verrou {
  explicit Verrou(collab::EtatServeur& etat) : v(m, etat) {}
  std::mutex m;
  collab::Verrouille<collab::EtatServeur> v;
};

struct HorlogeManuelle {
  std::shared_ptr<std::atomic<std::int64_t>> ms = std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'000);
  void avancer(std::int64_t d) { *ms += d; }
  std::int64_t operator()() const { return ms->load(); }
};

class DossierTemporaire {
 public:
  DossierTemporaire() {
    std::random_device rd;
    chemin_ = std::filesystem::temp_directory_path() / ("korval-collab-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(chemin_);
  }
  ~DossierTemporaire() {
    std::error_code ec;
    std::filesystem::remove_all(chemin_, ec);
  }
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Environment pointing at the folder (state files in <dossier>/<package>) with the manual clock; no LAN probe.
inline std::shared_ptr<collab::Environnement> environnementTest(const HorlogeManuelle& h,
                                                                const std::filesystem::path& dossier) {
  auto e = std::make_shared<collab::Environnement>();
  e->maintenantMs = [h] { return h(); };
  e->dossierEtat = [dossier](const std::string& paquet) -> std::optional<std::filesystem::path> {
    return dossier / paquet;
  };
  e->candidatsLan = {};
  e->dossierSecours = dossier / "dist";
  return e;
}

inline nlohmann::json compteTest(const std::string& id, const std::string& identifiant, const std::string& role,
                                 bool actif = true, bool premierAcces = false, bool motDePasse = true) {
  nlohmann::json c = {{"id", id},       {"identifiant", identifiant},      {"nom_complet", "Nom " + identifiant},
                      {"role", role},   {"sel_hex", std::string(32, 'a')}, {"pin_hash_hex", std::string(64, '1')},
                      {"actif", actif}, {"premier_acces", premierAcces}};
  if (motDePasse) c["mot_de_passe_hash_hex"] = std::string(64, '2');
  return c;
}

inline nlohmann::json snapshotTest() {
  return {{"app_nom", "KORVAL Festivo Pro"},
          {"app_version", "1.0.1"},
          {"identifiant_paquet", "com.korval.festivo"},
          {"structure", {{"nomOrganisme", "Traiteur Test"}}},
          {"comptes",
           {compteTest("c-prop", "Patron", "proprietaire", true, false, false),
            compteTest("c-gest", "gerant", "gestionnaire"), compteTest("c-op", "serveur", "operateur"),
            compteTest("c-lect", "lecteur1", "lecteur"), compteTest("c-off", "parti", "operateur", false),
            compteTest("c-new", "nouveau", "operateur", true, true)}},
          {"invitations",
           {{{"code", "123456"},
             {"collaborateur_id", "c-new"},
             {"identifiant", "nouveau"},
             {"statut", "active"},
             {"expire_le_ms", 1'700'000'900'000}}}},
          {"tables",
           {{"evenements_devis",
             {{{"id", "r1"},
               {"nom", "Mariage"},
               {"version_enregistrement", 3},
               {"cree_le", "2024-01-01T00:00:00.000Z"}}}}}},
          {"tombstones", nlohmann::json::array()}};
}

inline std::string pin() { return std::string(64, '1'); }
inline std::string mdp() { return std::string(64, '2'); }

}  // namespace korval::test
