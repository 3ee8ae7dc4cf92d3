// The automatic backups' host commands on a throw-away tree: which names they accept, where files land and in what
// state, what they refuse to touch, and the key file's life (private mode, sealed content, forgotten for good).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "files/base64.hpp"
#include "files/sauvegardes_auto.hpp"
#include "platform/fichier.hpp"

namespace fs = std::filesystem;
using namespace korval;
using nlohmann::json;

namespace {
class SauvegardesAuto : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "korval-sauvegardes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modele.data()), nullptr);
    racine_ = modele;
    files::enregistrerCommandesSauvegardes(table_, [this] {
      return files::LieuxSauvegardes{racine_ / "Documents", racine_ / "etat"};
    });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(racine_, ec);
  }

  bridge::Resultat appeler(const std::string& commande, json args) {
    if (commande.rfind("sauvegarde_auto_", 0) == 0 && commande.find("cle") == std::string::npos) {
      args["dossierApp"] = "KORVAL Festivo Pro";
      if (!args.contains("dossier")) args["dossier"] = "";
    }
    return table_.executer(commande, args);
  }
  bridge::Resultat ecrire(const std::string& nom, const std::string& octets, const std::string& dossier = "") {
    return appeler("sauvegarde_auto_ecrire",
                   {{"nomFichier", nom}, {"contenuBase64", files::encoderBase64(octets)}, {"dossier", dossier}});
  }
  fs::path principal() const { return racine_ / "Documents" / "KORVAL Festivo Pro" / "Sauvegardes"; }
  static void poser(const fs::path& p, const std::string& texte) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << texte;
  }

  fs::path racine_;
  bridge::TableCommandes table_;
};

TEST(NomSauvegardeAuto, SeulsLesNomsDeCetteFonction) {
  for (const char* nom : {"fsv-sauvegarde-1796128379482-auto.korval.json", "fsv-sauvegarde-1-securite.korval.json"})
    EXPECT_TRUE(files::nomSauvegardeAuto(nom)) << nom;
  for (const char* nom :
       {"fsv-sauvegarde-1796128379482.korval.json",  // a manual backup: the owner's, never rotated away
        "fsv-sauvegarde--auto.korval.json", "fsv-sauvegarde-1234567890123456-auto.korval.json",
        "fsv-sauvegarde-12-auto.korval.json.tmp", ".fsv-sauvegarde-12-auto.korval.json",
        "fsv-sauvegarde-12-auto.korval.json/..", "../fsv-sauvegarde-12-auto.korval.json",
        "x/fsv-sauvegarde-12-auto.korval.json", "fsv-sauvegarde-12-auto\\..\\x.korval.json",
        "fsv-sauvegarde-12-Auto.korval.json", "fsv-sauvegarde-+12-auto.korval.json", ""})
    EXPECT_FALSE(files::nomSauvegardeAuto(nom)) << nom;
}

TEST_F(SauvegardesAuto, EcritListeLitEtSupprimeDansSonDossier) {
  const std::string nom = "fsv-sauvegarde-1700000000000-auto.korval.json";
  auto r = ecrire(nom, "{\"version\": 1}");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(fs::path(r.valeur.get<std::string>()), principal() / nom);
  // Written whole through a temporary name: nothing else is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(principal()), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::status(principal() / nom).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Files of ours, and one the owner put there by hand: only ours are listed.
  poser(principal() / "fsv-sauvegarde-1700000000001.korval.json", "manuelle");
  poser(principal() / "notes.txt", "x");
  fs::create_directories(principal() / "fsv-sauvegarde-5-auto.korval.json");  // a folder under our name
  auto liste = appeler("sauvegarde_auto_lister", json::object());
  ASSERT_TRUE(liste.ok) << liste.erreur;
  ASSERT_EQ(liste.valeur.size(), 1u) << liste.valeur.dump();
  EXPECT_EQ(liste.valeur[0]["nom"], nom);
  EXPECT_EQ(liste.valeur[0]["octets"], 14);

  auto lu = appeler("sauvegarde_auto_lire", {{"nom", nom}});
  ASSERT_TRUE(lu.ok) << lu.erreur;
  EXPECT_EQ(lu.valeur, "{\"version\": 1}");
  // A range at a time, as a file too large for one answer is read: short at the end, empty past it.
  for (const auto& [position, longueur, attendu] :
       {std::tuple{0, 5, "{\"ver"}, std::tuple{5, 5, "sion\""}, std::tuple{10, 5, ": 1}"}, std::tuple{14, 5, ""}}) {
    auto plage = appeler("sauvegarde_auto_lire", {{"nom", nom}, {"position", position}, {"longueur", longueur}});
    ASSERT_TRUE(plage.ok) << plage.erreur;
    EXPECT_EQ(plage.valeur, attendu) << position;
  }
  for (const nlohmann::json& mauvais :
       {nlohmann::json{{"position", -1}, {"longueur", 5}}, nlohmann::json{{"position", 0}},
        nlohmann::json{{"position", 0}, {"longueur", 17 * 1024 * 1024}}}) {
    auto args = mauvais;
    args["nom"] = nom;
    EXPECT_FALSE(appeler("sauvegarde_auto_lire", args).ok) << mauvais.dump();
  }

  ASSERT_TRUE(appeler("sauvegarde_auto_supprimer", {{"nom", nom}}).ok);
  EXPECT_FALSE(fs::exists(principal() / nom));
  EXPECT_TRUE(fs::exists(principal() / "fsv-sauvegarde-1700000000001.korval.json"));
  EXPECT_TRUE(fs::is_directory(principal() / "fsv-sauvegarde-5-auto.korval.json"));
}

TEST_F(SauvegardesAuto, RefuseToutAutreNomOuChemin) {
  poser(racine_ / "victime.korval.json", "garde-moi");
  poser(principal() / "fsv-sauvegarde-1.korval.json", "manuelle");
  for (const std::string nom : {"../../../victime.korval.json", "fsv-sauvegarde-1.korval.json",
                                "../fsv-sauvegarde-1-auto.korval.json", "/tmp/fsv-sauvegarde-1-auto.korval.json"}) {
    for (const char* commande : {"sauvegarde_auto_supprimer", "sauvegarde_auto_lire"}) {
      auto r = appeler(commande, {{"nom", nom}});
      EXPECT_FALSE(r.ok) << commande << " " << nom;
      EXPECT_EQ(r.erreur.rfind("Nom de sauvegarde refusé", 0), 0u) << r.erreur;
    }
    EXPECT_FALSE(ecrire(nom, "x").ok) << nom;
  }
  EXPECT_EQ(platform::lireFichier(racine_ / "victime.korval.json"), "garde-moi");
  EXPECT_TRUE(fs::exists(principal() / "fsv-sauvegarde-1.korval.json"));
  // A second folder must be an absolute, existing folder: never made, never relative to wherever the host runs.
  for (const std::string& dossier : {std::string("relatif"), (racine_ / "cle-usb-absente").string()}) {
    auto r = ecrire("fsv-sauvegarde-2-auto.korval.json", "x", dossier);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreur, "Dossier de sauvegarde introuvable : " + dossier);
    EXPECT_FALSE(appeler("sauvegarde_auto_lister", {{"dossier", dossier}}).ok);
  }
  EXPECT_FALSE(fs::exists(racine_ / "cle-usb-absente"));
  // Once the key is there, the same call succeeds, straight into the chosen folder.
  fs::create_directories(racine_ / "cle-usb-absente");
  auto r = ecrire("fsv-sauvegarde-2-auto.korval.json", "x", (racine_ / "cle-usb-absente").string());
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_TRUE(fs::exists(racine_ / "cle-usb-absente" / "fsv-sauvegarde-2-auto.korval.json"));
}

TEST_F(SauvegardesAuto, UnEchecDEcritureNeLaissePasDeFichier) {
  // A disk that fills up half-way (a file size limit stands in for it, whoever runs the test): the failure is said,
  // the previous backup of the same name stays whole, and no temporary file is left beside it.
  const std::string nom = "fsv-sauvegarde-3-auto.korval.json";
  ASSERT_TRUE(ecrire(nom, "ancienne sauvegarde complete").ok);
  const std::string gros(64 * 1024, 'x');
  struct sigaction ignorer {
  }, avant{};
  ignorer.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignorer, &avant);
  rlimit limite{}, sauve{};
  ::getrlimit(RLIMIT_FSIZE, &sauve);
  limite = sauve;
  limite.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  auto r = ecrire(nom, gros);
  ::setrlimit(RLIMIT_FSIZE, &sauve);
  ::sigaction(SIGXFSZ, &avant, nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur.rfind("Écriture fichier impossible : ", 0), 0u) << r.erreur;
  EXPECT_EQ(platform::lireFichier(principal() / nom), "ancienne sauvegarde complete");
  EXPECT_EQ(std::distance(fs::directory_iterator(principal()), fs::directory_iterator()), 1);
}

// An empty text where a whole backup was expected is refused before the disk is touched: a file of ours left empty
// would count as a day's backup when rotation chooses which older ones to remove.
TEST_F(SauvegardesAuto, UneSauvegardeIncompleteNEstPasEcrite) {
  const std::string nom = "fsv-sauvegarde-1700000000000-auto.korval.json";
  auto r = appeler("sauvegarde_auto_ecrire", {{"nomFichier", nom}, {"contenuBase64", ""}, {"octetsAttendus", 568}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, "Contenu incomplet : 0 octets reçus sur 568 attendus, rien n'a été écrit");
  EXPECT_FALSE(fs::exists(principal()));
  r = appeler("sauvegarde_auto_ecrire",
              {{"nomFichier", nom}, {"contenuBase64", files::encoderBase64("{}")}, {"octetsAttendus", 2}});
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(platform::lireFichier(principal() / nom), "{}");
}

// A backup too large for one call: pieces in order make the file under its name with the last one; a piece out of
// place or past the announced length drops what came before and leaves the previous file of that name alone.
TEST_F(SauvegardesAuto, UnGrandFichierArriveEnMorceauxDansLOrdre) {
  const std::string nom = "fsv-sauvegarde-1700000000000-auto.korval.json";
  auto morceau = [&](const std::string& octets, int position, int total, const std::string& n = "") {
    return appeler("sauvegarde_auto_ecrire_morceau", {{"nomFichier", n.empty() ? nom : n},
                                                      {"contenuBase64", files::encoderBase64(octets)},
                                                      {"position", position},
                                                      {"octetsAttendus", total}});
  };
  ASSERT_TRUE(morceau("vieux", 0, 5).ok);
  ASSERT_TRUE(morceau("abc", 0, 8).ok);
  EXPECT_EQ(platform::lireFichier(principal() / nom), "vieux");  // nothing under the name before the last piece
  ASSERT_TRUE(morceau("abc", 0, 8).ok);                          // a save started again drops the leftover
  auto r = morceau("defg", 3, 8);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_TRUE(r.valeur.is_null());
  r = morceau("h", 7, 8);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(fs::path(r.valeur.get<std::string>()), principal() / nom);
  EXPECT_EQ(platform::lireFichier(principal() / nom), "abcdefgh");
  EXPECT_EQ(fs::status(principal() / nom).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(principal()), fs::directory_iterator()), 1);

  const struct {
    const char* octets;
    int position;
    const char* erreur;
  } fautes[] = {
      {"defg", 2, "Morceau inattendu : il commence à l'octet 2, le fichier en a 3, rien n'a été écrit"},
      {"defg", 4, "Morceau inattendu : il commence à l'octet 4, le fichier en a 3, rien n'a été écrit"},
      {"defghi", 3, "Contenu trop long : 9 octets reçus sur 8 attendus, rien n'a été écrit"},
  };
  for (const auto& f : fautes) {
    ASSERT_TRUE(morceau("ABC", 0, 8).ok);
    r = morceau(f.octets, f.position, 8);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreur, f.erreur);
    EXPECT_EQ(std::distance(fs::directory_iterator(principal()), fs::directory_iterator()), 1);
    EXPECT_EQ(platform::lireFichier(principal() / nom), "abcdefgh");
  }
  EXPECT_EQ(morceau("d", 3, 8).erreur,
            "Morceau inattendu : il commence à l'octet 3, le fichier en a 0, rien n'a été écrit");
  EXPECT_EQ(morceau("x", 0, 1, "../fsv-sauvegarde-1-auto.korval.json").erreur,
            "Nom de sauvegarde refusé : ../fsv-sauvegarde-1-auto.korval.json");
}

TEST_F(SauvegardesAuto, CleGardeeEnPriveRenduePuisOubliee) {
  EXPECT_TRUE(appeler("sauvegarde_auto_cle", json::object()).valeur.is_null());
  const std::string cle(32, '\x07'), sel(16, '\x2a');
  for (const auto& [c, s] : {std::pair{std::string(31, 'a'), sel}, std::pair{cle, std::string(15, 'b')}})
    EXPECT_FALSE(
        appeler("sauvegarde_auto_retenir_cle", {{"cle", files::encoderBase64(c)}, {"sel", files::encoderBase64(s)}})
            .ok);
  ASSERT_TRUE(
      appeler("sauvegarde_auto_retenir_cle", {{"cle", files::encoderBase64(cle)}, {"sel", files::encoderBase64(sel)}})
          .ok);
  const fs::path fichier = racine_ / "etat" / "sauvegarde_auto_cle.json";
  struct stat s {};
  ASSERT_EQ(::stat(fichier.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);  // another account on this machine cannot read it
  const auto texte = platform::lireFichier(fichier);
  ASSERT_TRUE(texte);
  EXPECT_EQ(texte->find("phrase"), std::string::npos);
  auto rendue = appeler("sauvegarde_auto_cle", json::object());
  ASSERT_TRUE(rendue.ok) << rendue.erreur;
  EXPECT_EQ(rendue.valeur, json({{"cle", files::encoderBase64(cle)}, {"sel", files::encoderBase64(sel)}}));

  ASSERT_TRUE(appeler("sauvegarde_auto_oublier_cle", json::object()).ok);
  EXPECT_FALSE(fs::exists(fichier));
  EXPECT_TRUE(appeler("sauvegarde_auto_cle", json::object()).valeur.is_null());
  EXPECT_TRUE(appeler("sauvegarde_auto_oublier_cle", json::object()).ok);  // forgetting twice is no error

  poser(fichier, "{\"cle\": \"abc\"}");
  EXPECT_FALSE(appeler("sauvegarde_auto_cle", json::object()).ok);
}

TEST(Base64, EncodageRelu) {
  for (const std::string octets :
       {std::string(), std::string("a"), std::string("ab"), std::string("abc"), std::string("\x00\xff\x10\x80", 4)})
    EXPECT_EQ(files::decoderBase64Souple(files::encoderBase64(octets)), octets);
  EXPECT_EQ(files::encoderBase64("ab"), "YWI=");
}
}  // namespace
