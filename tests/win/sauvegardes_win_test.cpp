// Windows-only: the automatic backups' key sealed by DPAPI, and the commands under an accented profile path.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/base64.hpp"
#include "files/sauvegardes_auto.hpp"
#include "platform/fichier.hpp"
#include "platform/secret.hpp"
#include "platform/texte_win.hpp"

namespace fs = std::filesystem;
using namespace korval;
using nlohmann::json;

namespace {

// Seals a 32-byte key, checks that the clear bytes do not appear in the sealed result, then
// unseals it and expects the same bytes back.
TEST(SecretWindows, ScelleParDpapiEtRelu) {
  const std::string cle(32, '\x5c');
  const auto scelle = platform::scellerSecret(cle);
  ASSERT_TRUE(scelle);
  EXPECT_EQ(scelle->find(cle), std::string::npos);  // the clear key is nowhere in what goes to disk
  EXPECT_EQ(platform::desceller(*scelle), cle);
}

TEST(SauvegardesAutoWindows, CleEtFichierSousUnProfilAccentue) {
  std::random_device rd;
  // The random suffix keeps runs apart, and the accented name is turned from UTF-8 into a path so
  // the commands are exercised under a non-ASCII profile folder.
  const fs::path racine = fs::temp_directory_path() / platform::cheminUtf8("korval-sauv-Aïcha-" + std::to_string(rd()));
  bridge::TableCommandes table;
  // Every command resolves its locations through this callback, so all files land under the
  // temporary root.
  files::enregistrerCommandesSauvegardes(table, [&] {
    return files::LieuxSauvegardes{racine / L"Documents", racine / L"etat"};
  });
  const std::string cle(32, '\x01'), sel(16, '\x02');
  ASSERT_TRUE(table
                  .executer("sauvegarde_auto_retenir_cle",
                            {{"cle", files::encoderBase64(cle)}, {"sel", files::encoderBase64(sel)}})
                  .ok);
  const auto brut = platform::lireFichier(racine / L"etat" / L"sauvegarde_auto_cle.json");
  ASSERT_TRUE(brut);
  // The stored key file must not hold the key's Base64 text in clear; reading it back through the
  // command must still return it.
  EXPECT_EQ(brut->find(files::encoderBase64(cle)), std::string::npos);
  auto rendue = table.executer("sauvegarde_auto_cle", json::object());
  ASSERT_TRUE(rendue.ok) << rendue.erreur;
  EXPECT_EQ(rendue.valeur["cle"], files::encoderBase64(cle));

  // With an empty "dossier", the file is expected at Documents / dossierApp / Sauvegardes /
  // nomFichier, as checked below.
  auto r = table.executer("sauvegarde_auto_ecrire", {{"dossierApp", "KORVAL Festivo Pro"},
                                                     {"dossier", ""},
                                                     {"nomFichier", "fsv-sauvegarde-9-auto.korval.json"},
                                                     {"contenuBase64", files::encoderBase64("{}")}});
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_TRUE(fs::exists(racine / L"Documents" / L"KORVAL Festivo Pro" / L"Sauvegardes" /
                         L"fsv-sauvegarde-9-auto.korval.json"));
  ASSERT_TRUE(table.executer("sauvegarde_auto_oublier_cle", json::object()).ok);
  // Once the key is forgotten, the key command still succeeds but returns a null value.
  EXPECT_TRUE(table.executer("sauvegarde_auto_cle", json::object()).valeur.is_null());
  std::error_code ec;
  // The error_code overload keeps a failed cleanup from throwing.
  fs::remove_all(racine, ec);
}

}  // namespace
