// enregistrer_fichier_local end to end on a throw-away documents root: where the file lands, what it holds, and
// what is left on disk when something goes wrong.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files/commandes.hpp"
#include "files/ecriture.hpp"
#include "platform/documents.hpp"
#include "platform/fichier.hpp"

namespace fs = std::filesystem;
using namespace korval;
using nlohmann::json;

namespace {
// Points HOME, XDG_DATA_HOME and TMPDIR at folders of a fresh temporary tree, restoring them afterwards.
class DossierTemporaire : public ::testing::Test {
 protected:
  // The template is built before TMPDIR is redirected, so the tree lands in the real temporary
  // folder. Each variable's previous value is saved before it is overwritten, so that TearDown can
  // put back exactly what was there.
  void SetUp() override {
    std::string modele = (fs::temp_directory_path() / "korval-fichiers-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place in the string's own buffer, so afterwards modele holds
    // the path of the folder it created.
    ASSERT_NE(::mkdtemp(modele.data()), nullptr);
    racine_ = modele;
    for (const char* nom : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
      const char* v = std::getenv(nom);
      // The optional separates a variable that was unset from one set to an empty string, so
      // TearDown can unset the first kind instead of setting it to "".
      sauves_[nom] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    definir("HOME", racine_ / "home");
    definir("XDG_DATA_HOME", racine_ / "donnees");
    definir("TMPDIR", racine_ / "tmp");
    // Only tmp is created. home and donnees stay absent, so the tests can see which folders the
    // command creates itself, and can check that a refused write created none.
    fs::create_directories(racine_ / "tmp");
  }
  void TearDown() override {
    // A variable that was absent before the test is unset again, not set empty. remove_all takes
    // an error_code, so a failed cleanup does not throw out of TearDown.
    for (const auto& [nom, v] : sauves_) v ? ::setenv(nom.c_str(), v->c_str(), 1) : ::unsetenv(nom.c_str());
    std::error_code ec;
    fs::remove_all(racine_, ec);
  }
  static void definir(const char* nom, const fs::path& p) { ::setenv(nom, p.c_str(), 1); }

  // The four arguments go to the command under the names the interface sends. The Resultat carries
  // ok, and then either the saved path in valeur or the message in erreur.
  bridge::Resultat enregistrer(const std::string& dossier, const std::string& fichier, const std::string& base64,
                               bool ouvrir = false) {
    return table_.executer(
        "enregistrer_fichier_local",
        {{"dossierApp", dossier}, {"nomFichier", fichier}, {"contenuBase64", base64}, {"ouvrirApres", ouvrir}});
  }

  // Every regular file under the temporary tree.
  std::vector<fs::path> fichiers() const {
    // Only regular files are collected, so folders the command made do not count. Every comparison
    // with this list uses an empty or one-element vector, so the iteration order never matters.
    std::vector<fs::path> r;
    for (const auto& e : fs::recursive_directory_iterator(racine_))
      if (e.is_regular_file()) r.push_back(e.path());
    return r;
  }

  // The file is opened in binary mode so the bytes compare exactly, with no newline translation.
  static std::string lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  fs::path racine_;
  std::map<std::string, std::optional<std::string>> sauves_;
  std::vector<std::string> ouverts_;
  std::optional<std::string> echecOuverture_;
  // The command table is built in the member initializer. The opener it receives records each
  // target in ouverts_ and returns echecOuverture_: nullopt stands for a launch that worked, and a
  // string for the system's error. Both are read at call time, so a test can change
  // echecOuverture_ between calls.
  bridge::TableCommandes table_ = [this] {
    bridge::TableCommandes t;
    files::enregistrerCommandes(t, [this](const std::string& cible) {
      ouverts_.push_back(cible);
      return echecOuverture_;
    });
    return t;
  }();
};
}  // namespace

// The documents root is looked up in order: HOME/Documents first, then XDG_DATA_HOME, then TMPDIR.
// An empty HOME is treated like an unset one.
TEST_F(DossierTemporaire, RacineDesDocumentsDansLOrdre) {
  EXPECT_EQ(platform::racineDocuments(), racine_ / "home" / "Documents");
  definir("HOME", "");
  EXPECT_EQ(platform::racineDocuments(), racine_ / "donnees");  // an empty HOME is no home
  ::unsetenv("HOME");
  EXPECT_EQ(platform::racineDocuments(), racine_ / "donnees");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(platform::racineDocuments(), racine_ / "tmp");

  // Without HOME the file goes to the data folder, joined with the application folder.
  definir("XDG_DATA_HOME", racine_ / "donnees");
  // "SGVsbG8=" decodes to the five bytes "Hello".
  const auto r = enregistrer("KORVAL Festivo Pro", "a.pdf", "SGVsbG8=");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.valeur, (racine_ / "donnees" / "KORVAL Festivo Pro" / "a.pdf").string());
}

TEST_F(DossierTemporaire, EnregistreSousLeNomAssainiEtRemplaceEntierement) {
  const fs::path dossier = racine_ / "home" / "Documents" / "KORVAL Festivo Pro";
  // The space inside the Base64 is skipped by the decoder. "°" and "—" are multibyte in UTF-8, and
  // each becomes a single underscore, so "N°12 — " turns into "N_12 _ ".
  auto r = enregistrer("KORVAL Festivo Pro", "Devis N°12 — Mariage.pdf", "SGVs bG8=");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.valeur, (dossier / "Devis N_12 _ Mariage.pdf").string());
  EXPECT_EQ(lire(r.valeur.get<std::string>()), "Hello");

  // A shorter second content replaces the first completely: nothing of the old tail remains.
  r = enregistrer("KORVAL Festivo Pro", "Devis N°12 — Mariage.pdf", "T0s=");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(lire(r.valeur.get<std::string>()), "OK");
  // The only file left is the target, so the replacement went through a temporary name that no
  // longer exists.
  EXPECT_EQ(fichiers(), std::vector<fs::path>{dossier / "Devis N_12 _ Mariage.pdf"});  // no temporary left

  // An empty folder name falls back to "KORVAL", "...." falls back to "document-korval.pdf", and
  // empty Base64 gives an empty file. Without octetsAttendus, zero bytes is accepted.
  r = enregistrer("", "....", "");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.valeur, (racine_ / "home" / "Documents" / "KORVAL" / "document-korval.pdf").string());
  EXPECT_EQ(lire(r.valeur.get<std::string>()), "");
  EXPECT_TRUE(ouverts_.empty());
}

// The '*' is refused while decoding, before any folder is made. Even Documents is missing
// afterwards, because SetUp never created home.
TEST_F(DossierTemporaire, Base64InvalideNeToucheRienAuDisque) {
  const auto r = enregistrer("KORVAL Festivo Pro", "a.pdf", "SGVs*bG8=");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, "Caractère base64 invalide");
  EXPECT_FALSE(fs::exists(racine_ / "home" / "Documents"));
}

// A page that could not build the whole text sends an empty or cut one: with the length it expects, nothing is
// written, and the previous file of that name stays as it was.
TEST_F(DossierTemporaire, ContenuDUneAutreLongueurQueLAttendueNEstPasEcrit) {
  const fs::path fichier = racine_ / "home" / "Documents" / "KORVAL Festivo Pro" / "s.korval.json";
  auto avec = [&](const std::string& base64, json attendus) {
    return table_.executer("enregistrer_fichier_local", {{"dossierApp", "KORVAL Festivo Pro"},
                                                         {"nomFichier", "s.korval.json"},
                                                         {"contenuBase64", base64},
                                                         {"ouvrirApres", false},
                                                         {"octetsAttendus", attendus}});
  };
  // This first call writes "Hello" with the matching length of 5, so the file exists and each
  // later refusal can be checked against it.
  ASSERT_TRUE(avec("SGVsbG8=", 5).ok);
  const struct {
    const char* base64;
    json attendus;
    const char* erreur;
  } cas[] = {
      {"", 5, "Contenu incomplet : 0 octets reçus sur 5 attendus, rien n'a été écrit"},
      {"SGVs", 5, "Contenu incomplet : 3 octets reçus sur 5 attendus, rien n'a été écrit"},
      {"SGVsbG8=", 4, "Contenu incomplet : 5 octets reçus sur 4 attendus, rien n'a été écrit"},
      {"SGVsbG8=", -5, "Argument invalide : octetsAttendus (attendu : entier positif)"},
      {"SGVsbG8=", "5", "Argument invalide : octetsAttendus (attendu : entier positif)"},
  };
  // "" decodes to 0 bytes and "SGVs" to 3 bytes ("Hel"). Too many bytes is refused as well: 5
  // against 4. A negative value or a string for octetsAttendus fails the argument check, with its
  // own message.
  for (const auto& c : cas) {
    const auto r = avec(c.base64, c.attendus);
    EXPECT_FALSE(r.ok) << c.base64;
    EXPECT_EQ(r.erreur, c.erreur);
  }
  EXPECT_EQ(lire(fichier), "Hello");
  EXPECT_EQ(fichiers(), std::vector<fs::path>{fichier});
}

// A file in pieces lands where the same names would put it in one call, and replaces that file whole.
TEST_F(DossierTemporaire, EnMorceauxSousLeMemeNomAssaini) {
  // Both names begin with "../", and neither is used as given. The whole call, and each piece, go
  // through the same sanitizing. "YW5jaWVu" decodes to "ancien".
  const std::string dossier = "../Élan/Équipe", nom = "../../Sauvegarde*?.korval.json";
  const auto entier = enregistrer(dossier, nom, "YW5jaWVu");
  ASSERT_TRUE(entier.ok) << entier.erreur;
  auto morceau = [&](const std::string& base64, int position) {
    return table_.executer("enregistrer_fichier_local_morceau", {{"dossierApp", dossier},
                                                                 {"nomFichier", nom},
                                                                 {"contenuBase64", base64},
                                                                 {"position", position},
                                                                 {"octetsAttendus", 5}});
  };
  // "SGVs" is the bytes "Hel" at offset 0, out of 5 announced. The target still reads "ancien"
  // afterwards, so a piece that is not the last never touches the file under its name.
  auto r = morceau("SGVs", 0);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(lire(entier.valeur.get<std::string>()), "ancien");
  // "bG8=" is "lo" and starts at offset 3, right after "Hel". It reaches the announced 5 bytes, so
  // the file is completed and returned under the same path as the single call.
  r = morceau("bG8=", 3);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.valeur, entier.valeur);
  EXPECT_EQ(lire(entier.valeur.get<std::string>()), "Hello");
  EXPECT_EQ(fichiers(), std::vector<fs::path>{entier.valeur.get<std::string>()});
}

TEST_F(DossierTemporaire, NomsHostilesRestentDansLeDossierDeLApplication) {
  const fs::path documents = racine_ / "home" / "Documents";
  const std::string dossiers[] = {"../../..", "/", "..", "Élan/Équipe", "C:\\Windows"};
  const std::string noms[] = {"../../x",
                              "..\\..\\x",
                              "/etc/passwd",
                              "CON",
                              "~/.bashrc",
                              "a\nb\r\x1b[31m.pdf",
                              std::string(5000, 'z') + ".pdf",
                              "../" + std::string(300, '.') + "/x"};
  // Every folder name is paired with every file name. Many pairs collapse to the same sanitized
  // path, which is harmless because the content is always "Hello".
  for (const auto& d : dossiers)
    for (const auto& n : noms) {
      const auto r = enregistrer(d, n, "SGVsbG8=");
      ASSERT_TRUE(r.ok) << d << " | " << n << " : " << r.erreur;
      const fs::path p = r.valeur.get<std::string>();
      // The grandparent has to be Documents itself, so the result sits exactly one folder level
      // below it, whatever the input held.
      EXPECT_EQ(p.parent_path().parent_path(), documents) << p;
      EXPECT_LE(p.filename().string().size(), 200u) << p;
      EXPECT_EQ(lire(p), "Hello");
    }
  for (const auto& f : fichiers()) {
    const auto rel = fs::relative(f, documents);
    // An empty relative path, or one starting with "..", would mean the file ended up outside
    // Documents.
    EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << f;
    EXPECT_EQ(std::distance(rel.begin(), rel.end()), 2) << f;  // <dossier>/<fichier>, nothing deeper
  }
  // "Élan/Équipe" becomes "_lan__quipe": each É is one underscore and so is the slash. "CON" gets
  // a leading underscore because it is a reserved device name.
  EXPECT_TRUE(fs::exists(documents / "_lan__quipe" / "_CON"));
}

TEST_F(DossierTemporaire, EchecsDeCreationEtDEcriture) {
  fs::create_directories(racine_ / "home");
  // A regular file named Documents makes creating the folder fail.
  std::ofstream(racine_ / "home" / "Documents") << "un fichier, pas un dossier";
  auto r = enregistrer("KORVAL Festivo Pro", "a.pdf", "SGVsbG8=");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.erreur.starts_with("Création dossier impossible : ")) << r.erreur;
  // The message must go on past the prefix, so the system's reason is appended to it.
  EXPECT_GT(r.erreur.size(), std::string("Création dossier impossible : ").size());

  fs::remove(racine_ / "home" / "Documents");
  // This runs after the stray file was removed. A folder at the target path lets the folders be
  // created, but the final write under that name fails.
  fs::create_directories(racine_ / "home" / "Documents" / "K" / "a.pdf");  // a folder where the file should go
  r = enregistrer("K", "a.pdf", "SGVsbG8=");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.erreur.starts_with("Écriture fichier impossible : ")) << r.erreur;
  // The stray file at Documents was already removed, and folders are not counted, so an empty list
  // shows the temporary file was deleted.
  EXPECT_TRUE(fichiers().empty());  // the temporary copy went away with the failure
}

// A disk that fills up half-way: the previous file must survive whole, not as the start of the new one.
TEST_F(DossierTemporaire, EcritureInterrompueLaisseLAncienFichierIntact) {
  // The target lies outside home and is written through ecrireFichierAtomique directly, without
  // the command.
  const fs::path cible = racine_ / "devis.pdf";
  std::ofstream(cible, std::ios::binary) << "ancien contenu complet";
  const std::string gros(1 << 20, 'n');

  struct sigaction ignorer {
  }, avant{};
  // Going past RLIMIT_FSIZE raises SIGXFSZ, which would end the test process. Ignored, it makes
  // the write fail with an error instead.
  ignorer.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignorer, &avant);
  rlimit limite{}, sauve{};
  ::getrlimit(RLIMIT_FSIZE, &sauve);
  limite = sauve;
  // The soft limit of 4096 bytes is far below the 1 MiB content, so the write stops part of the
  // way through.
  limite.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  // The limit and the handler are put back right after the call, so the assertions and later
  // writes run without the limit.
  const auto ecriture = platform::ecrireFichierAtomique(cible, gros, {.prive = false});
  ::setrlimit(RLIMIT_FSIZE, &sauve);
  ::sigaction(SIGXFSZ, &avant, nullptr);

  ASSERT_FALSE(ecriture);
  EXPECT_EQ(lire(cible), "ancien contenu complet");
  EXPECT_EQ(fichiers(), std::vector<fs::path>{cible});

  // With no limit, the same call succeeds. This shows the earlier failure came from the size limit
  // alone.
  EXPECT_TRUE(platform::ecrireFichierAtomique(cible, gros, {.prive = false}));
  EXPECT_EQ(lire(cible), gros);
}

TEST_F(DossierTemporaire, OuvrirApresSansJamaisFaireEchouerLEnregistrement) {
  // The name full of shell characters is only sanitized, and it reaches the opener as the saved
  // path, in one piece.
  auto r = enregistrer("KORVAL Festivo Pro", "Menu; rm -rf ~ 'x'.pdf", "SGVsbG8=", true);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(ouverts_, std::vector<std::string>{r.valeur.get<std::string>()});

  // The opener now reports an error. The save still succeeds, and the opener is still called, so
  // the count reaches two.
  echecOuverture_ = "No such file or directory";
  r = enregistrer("KORVAL Festivo Pro", "b.pdf", "SGVsbG8=", true);
  EXPECT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(ouverts_.size(), 2u);

  // "*" is not valid Base64. Nothing is saved, so the opener is never called.
  r = enregistrer("KORVAL Festivo Pro", "c.pdf", "*", true);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(ouverts_.size(), 2u);  // nothing saved, nothing opened
}
