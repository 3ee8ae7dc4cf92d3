// Windows-only: the platform layer through the real Windows file, environment and socket APIs (run under wine).
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "files/commandes.hpp"
#include "platform/documents.hpp"
#include "platform/dossier_etat.hpp"
#include "platform/fichier.hpp"
#include "platform/random.hpp"
#include "platform/socket.hpp"
#include "platform/texte_win.hpp"
#include "platform/udp.hpp"

namespace fs = std::filesystem;
using namespace korval;
using platform::cheminUtf8;
using platform::versUtf16;

namespace {

// A throw-away folder with an accented name, and USERPROFILE / LOCALAPPDATA restored afterwards.
class EnvironnementWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    racine_ = fs::temp_directory_path() / cheminUtf8("korval-win-Aïcha-" + std::to_string(rd()));
    fs::create_directories(racine_);
    for (const char* nom : {"USERPROFILE", "LOCALAPPDATA"})
      sauves_.emplace_back(nom, platform::variableEnvironnement(nom));
  }
  void TearDown() override {
    for (const auto& [nom, v] : sauves_)
      SetEnvironmentVariableW(versUtf16(nom).c_str(), v ? versUtf16(*v).c_str() : nullptr);
    std::error_code ec;
    fs::remove_all(racine_, ec);
  }
  static void definir(const char* nom, const std::optional<fs::path>& p) {
    SetEnvironmentVariableW(versUtf16(nom).c_str(), p ? p->c_str() : nullptr);
  }
  bridge::Resultat enregistrer(const std::string& fichier, const std::string& base64 = "SGVsbG8=") {
    bridge::TableCommandes table;
    files::enregistrerCommandes(table, [this](const std::string& cible) {
      ouverts_.push_back(cible);
      return std::optional<std::string>();
    });
    return table.executer("enregistrer_fichier_local", {{"dossierApp", "KORVAL Festivo Pro"},
                                                        {"nomFichier", fichier},
                                                        {"contenuBase64", base64},
                                                        {"ouvrirApres", true}});
  }
  static std::string lire(const fs::path& p) { return platform::lireFichier(p).value_or("<absent>"); }

  fs::path racine_;
  std::vector<std::pair<std::string, std::optional<std::string>>> sauves_;
  std::vector<std::string> ouverts_;
};

TEST_F(EnvironnementWindows, DossierDesDocumentsSelonLesVariables) {
  // "ŋ" (Wolof) is outside the ANSI code page: only the wide API can reach this folder.
  const fs::path profil = racine_ / cheminUtf8("Aïcha Ŋom");
  const fs::path local = racine_ / L"AppData" / L"Local";
  struct Cas {
    std::optional<fs::path> userprofile, localappdata;
    fs::path attendu;
  };
  for (const Cas& c : {Cas{profil, local, profil / L"Documents"}, Cas{std::nullopt, local, local},
                       Cas{fs::path(), local, local}, Cas{std::nullopt, std::nullopt, fs::temp_directory_path()}}) {
    definir("USERPROFILE", c.userprofile);
    definir("LOCALAPPDATA", c.localappdata);
    const auto r = enregistrer("Devis N°12 — Mariage.pdf");
    ASSERT_TRUE(r.ok) << r.erreur;
    const fs::path fichier = c.attendu / L"KORVAL Festivo Pro" / L"Devis N_12 _ Mariage.pdf";
    EXPECT_EQ(r.valeur.get<std::string>(), platform::versUtf8(fichier.wstring()));
    EXPECT_EQ(lire(fichier), "Hello");
    ASSERT_FALSE(ouverts_.empty());
    EXPECT_EQ(ouverts_.back(), r.valeur.get<std::string>());  // the opener gets the same UTF-8 path
    fs::remove(fichier);
  }
}

TEST_F(EnvironnementWindows, DossierEtatSousLocalAppData) {
  definir("LOCALAPPDATA", racine_ / cheminUtf8("Ségolène"));
  EXPECT_EQ(platform::dossierEtatCollab("com.korval.festivo"),
            racine_ / cheminUtf8("Ségolène") / L"KORVAL" / L"com.korval.festivo");
  definir("LOCALAPPDATA", std::nullopt);
  EXPECT_FALSE(platform::dossierEtatCollab("com.korval.festivo"));
}

TEST_F(EnvironnementWindows, RemplacementAtomiqueSurUnFichierOuvertEtAjoutsConcurrents) {
  const fs::path f = racine_ / L"sous" / L"wifi_state.json";
  ASSERT_TRUE(platform::ecrireFichierAtomique(f, "ancien"));  // creates the missing folder
  // A reader (or a virus scanner) holding the file for a moment delays the replacement; it does not lose it.
  HANDLE lecteur = CreateFileW(f.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lecteur, INVALID_HANDLE_VALUE);
  std::thread relache([lecteur] {
    Sleep(50);
    CloseHandle(lecteur);
  });
  EXPECT_TRUE(platform::ecrireFichierAtomique(f, "nouveau"));
  relache.join();
  EXPECT_EQ(lire(f), "nouveau");
  for (const auto& e : fs::directory_iterator(f.parent_path())) EXPECT_EQ(e.path().filename(), L"wifi_state.json");

  const fs::path file = racine_ / L"wifi_queue.json";
  std::vector<std::thread> ecrivains;
  for (int t = 0; t < 4; ++t)
    ecrivains.emplace_back([&file, t] {
      for (int i = 0; i < 50; ++i)
        platform::ajouterAuFichier(file, std::string(1, static_cast<char>('a' + t)) + "0123456789\n");
    });
  for (auto& e : ecrivains) e.join();
  const std::string tout = lire(file);
  EXPECT_EQ(tout.size(), 4u * 50u * 12u);  // every append whole, none lost
  for (std::size_t i = 0; i < tout.size(); i += 12) EXPECT_EQ(tout.substr(i + 1, 11), "0123456789\n");
}

// Names that the Windows file API treats specially (device names, trailing dots and spaces, paths past MAX_PATH):
// a save either lands in a real file under the path it reports, or fails with its French text.
TEST_F(EnvironnementWindows, NomsQueWindowsTraiteAPart) {
  definir("USERPROFILE", racine_);
  for (const std::string& nom :
       std::vector<std::string>{"CON", "nul.pdf", "COM1.csv", "aux", "a. ", std::string(240, 'x') + ".pdf"}) {
    const auto r = enregistrer(nom);
    if (!r.ok) {
      EXPECT_TRUE(r.erreur.starts_with("Écriture fichier impossible : ") ||
                  r.erreur.starts_with("Création dossier impossible : "))
          << nom << " : " << r.erreur;
      continue;
    }
    EXPECT_EQ(lire(cheminUtf8(r.valeur.get<std::string>())), "Hello") << nom;
  }
}

TEST(SocketsWindows, ServeurWinsockSurLaBoucleLocale) {
  auto ecoute = platform::ecouterTcp("127.0.0.1", 0);
  ASSERT_TRUE(ecoute.socket.valide()) << ecoute.erreur;
  const auto port = platform::portLocal(ecoute.socket);
  ASSERT_TRUE(port);
  // The port is taken: a second listener must fail, or the server's port fallback would never move on.
  EXPECT_FALSE(platform::ecouterTcp("0.0.0.0", *port).socket.valide());
  EXPECT_FALSE(platform::ecouterTcp("127.0.0.1", *port).socket.valide());
  ASSERT_TRUE(platform::nonBloquant(ecoute.socket));
  EXPECT_EQ(platform::accepter(ecoute.socket).etat, platform::Acceptation::Rien);

  std::thread client([p = *port] {
    platform::demarrerWinsock();
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(p);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      Sleep(200);  // the server's first read must wait, not fail, on an accepted socket
      ::send(s, "ping", 4, 0);
      char tampon[16];
      const int n = ::recv(s, tampon, sizeof tampon, 0);
      if (n > 0) ::send(s, tampon, n, 0);
    }
    ::closesocket(s);
  });
  ASSERT_TRUE(platform::attendreLisible(ecoute.socket, 5000));
  auto a = platform::accepter(ecoute.socket);
  ASSERT_EQ(a.etat, platform::Acceptation::Connexion);
  ASSERT_TRUE(platform::delais(a.socket, 5000, 5000));
  char tampon[16];
  ASSERT_EQ(platform::lire(a.socket, tampon, sizeof tampon), 4);
  EXPECT_EQ(std::string(tampon, 4), "ping");
  const std::string_view morceaux[] = {"po", "", "ng"};
  ASSERT_TRUE(platform::ecrireMorceaux(a.socket, morceaux));
  ASSERT_EQ(platform::lire(a.socket, tampon, sizeof tampon), 4);
  EXPECT_EQ(std::string(tampon, 4), "pong");
  client.join();
  EXPECT_EQ(platform::lire(a.socket, tampon, sizeof tampon), 0);  // end of stream
}

TEST(SocketsWindows, AdresseLocaleEtAlea) {
  EXPECT_EQ(platform::adresseLocaleVers("127.0.0.1:80"), "127.0.0.1");
  for (const char* mauvais : {"192.168.1.1", "192.168.1.1:99999", "pas-une-adresse:80", "1.2.3.4:8x"})
    EXPECT_FALSE(platform::adresseLocaleVers(mauvais)) << mauvais;
  const std::string a = platform::hexAleatoire(32), b = platform::hexAleatoire(32);
  EXPECT_EQ(a.size(), 64u);
  EXPECT_NE(a, b);
}

}  // namespace
