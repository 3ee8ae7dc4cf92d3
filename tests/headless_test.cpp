#include "shell/headless.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/fichier.hpp"
#include "support/client_http.hpp"
#include "support/collab_fixture.hpp"

using namespace korval;

namespace {
class ServeurHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    auto table = std::make_shared<bridge::TableCommandes>();
    table->ajouter("ping", {{"texte", bridge::TypeArgument::Texte}}, [](const nlohmann::json& a) {
      return bridge::Resultat::succes("pong " + a["texte"].get<std::string>());
    });
    pont_.table = table;
    std::promise<std::uint16_t> pret;
    auto futur = pret.get_future();
    thread_ = std::thread([this, p = std::move(pret)]() mutable {
      shell::servirHeadless({0, jeton_, dossier_.chemin() / "etat"}, pont_, arret_,
                            [&p](std::uint16_t port) { p.set_value(port); });
    });
    ASSERT_EQ(futur.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    port_ = futur.get();
  }
  void TearDown() override {
    arret_ = true;
    thread_.join();
  }

  std::string hote() const { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
  std::string origine() const { return "http://127.0.0.1:" + std::to_string(port_); }
  test::ReponseClient get(const std::string& cible, const std::string& entetes) {
    return test::envoyer(port_, "GET " + cible + " HTTP/1.1\r\n" + entetes + "\r\n");
  }
  // The page's own call: its Host, its Origin and the token, unless the case says otherwise.
  test::ReponseClient invoquer(const std::string& entetes, const std::string& corps) {
    return test::envoyer(port_, "POST /__hote/invoke HTTP/1.1\r\nContent-Type: application/json\r\n" + entetes +
                                    "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps);
  }
  std::string normal() const { return hote() + "Origin: " + origine() + "\r\nX-Korval-Bridge: " + jeton_ + "\r\n"; }

  test::DossierTemporaire dossier_;
  bridge::Pont pont_;
  std::atomic<bool> arret_{false};
  std::string jeton_ = std::string(32, 'a') + std::string(32, '0');
  std::thread thread_;
  std::uint16_t port_ = 0;
};
}  // namespace

// Any process of any account can ask: the page never carries the token, under whatever name it is asked for, and
// every answer carries the policy that keeps scripts to the application's own files.
TEST_F(ServeurHeadless, PageSansJetonQuelQueSoitLeNom) {
  const std::string p = std::to_string(port_);
  for (const std::string entetes :
       {hote(), "Host: localhost:" + p + "\r\n", "Host: evil.example:" + p + "\r\n", std::string()}) {
    for (const char* chemin : {"/", "/index.html", "/module/inconnu?x=1", "/?pont=" /* the access file's address */}) {
      auto r = get(chemin, entetes);
      EXPECT_EQ(r.statut, 200) << chemin << entetes;
      EXPECT_EQ(r.entetes["content-type"], "text/html; charset=utf-8");
      EXPECT_NE(r.corps.find("accueil"), std::string::npos);
      EXPECT_EQ(r.brut.find(jeton_), std::string::npos) << chemin << entetes;
      EXPECT_EQ(r.corps.find("korval-host-bridge"), std::string::npos) << chemin << entetes;
    }
  }
  auto js = get("/assets/app.js", hote());
  EXPECT_EQ(js.corps, "console.log('app');");
  for (auto r : {get("/", hote()), js, invoquer(hote(), "{}")}) {
    EXPECT_NE(r.entetes["content-security-policy"].find("script-src 'self';"), std::string::npos);
    EXPECT_EQ(r.entetes["content-security-policy"].find("unsafe-eval"), std::string::npos);
    EXPECT_NE(r.entetes["content-security-policy"].find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(r.entetes["x-content-type-options"], "nosniff");
  }
  EXPECT_EQ(test::envoyer(port_, "DELETE / HTTP/1.1\r\n" + hote() + "\r\n").statut, 405);
}

// The token reaches the person through a file only their account reads, written once the port is known and gone
// with the process.
TEST_F(ServeurHeadless, FichierAccesPriveEtRetireALArret) {
  const auto fichier = dossier_.chemin() / "etat" / ("acces-interface-" + std::to_string(port_) + ".txt");
  const auto contenu = platform::lireFichier(fichier);
  ASSERT_TRUE(contenu);
  EXPECT_EQ(*contenu, "http://127.0.0.1:" + std::to_string(port_) + "/?pont=" + jeton_ + "\n");
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(fichier).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
  arret_ = true;
  thread_.join();
  EXPECT_FALSE(std::filesystem::exists(fichier));
  arret_ = false;
  thread_ = std::thread([] {});  // TearDown joins it
}

TEST(Headless, SansDossierPourLeFichierAccesLeDemarrageEchoue) {
  std::atomic<bool> arret{false};
  bool pret = false;
  const auto erreur =
      shell::servirHeadless({0, std::string(64, 'a'), std::nullopt}, {}, arret, [&](std::uint16_t) { pret = true; });
  EXPECT_EQ(erreur, "Aucun dossier de données pour le fichier d'accès à l'interface.");
  EXPECT_FALSE(pret);
}

TEST_F(ServeurHeadless, RefusDuPont) {
  const std::string corps = R"({"commande":"ping","args":{"texte":"a"}})";
  const std::string jeton = "X-Korval-Bridge: " + jeton_ + "\r\n";
  const std::string p = std::to_string(port_);
  struct Cas {
    std::string entetes;
    int statut;
  };
  const Cas cas[] = {
      {hote() + "Origin: " + origine() + "\r\n", 403},  // no token
      {hote() + "Origin: " + origine() + "\r\nX-Korval-Bridge: " + std::string(64, 'f') + "\r\n", 403},
      {hote() + jeton, 403},                                      // no Origin
      {hote() + "Origin: http://evil.example\r\n" + jeton, 403},  // foreign origin
      {hote() + "Origin: http://localhost:1\r\n" + jeton, 403},
      {hote() + "Origin: null\r\n" + jeton, 403},
      {"Host: evil.example\r\nOrigin: " + origine() + "\r\n" + jeton, 403},
      {normal(), 200},
      {hote() + "Origin: http://localhost:" + p + "\r\n" + jeton, 200},  // the other loopback spelling
      {hote() + "Origin: " + origine() + "\r\nx-korval-bridge: " + jeton_ + "\r\n", 200},  // names are case-insensitive
  };
  for (const auto& c : cas) EXPECT_EQ(invoquer(c.entetes, corps).statut, c.statut) << c.entetes;
  auto ok = invoquer(normal(), corps);
  EXPECT_EQ(nlohmann::json::parse(ok.corps), nlohmann::json({{"ok", true}, {"resultat", "pong a"}}));
  auto inconnu = invoquer(normal(), R"({"commande":"rien","args":{}})");
  EXPECT_EQ(inconnu.statut, 200);
  EXPECT_EQ(nlohmann::json::parse(inconnu.corps)["erreur"], "Commande inconnue : rien");
  EXPECT_EQ(test::envoyer(port_, "GET /__hote/invoke HTTP/1.1\r\n" + hote() + "\r\n").statut, 405);
}

// Arguments nested two million deep once killed the host when the parsed value was copied.
TEST_F(ServeurHeadless, ImbricationProfondeRefuseeHoteVivant) {
  const std::size_t n = 2'000'000;
  const std::string corps = R"({"commande":"ping","args":)" + std::string(n, '[') + std::string(n, ']') + "}";
  auto r = invoquer(normal(), corps);
  ASSERT_EQ(r.statut, 200);
  EXPECT_EQ(nlohmann::json::parse(r.corps),
            nlohmann::json({{"ok", false}, {"erreur", "Requête du pont illisible : JSON attendu."}}));
  EXPECT_EQ(nlohmann::json::parse(invoquer(normal(), R"({"commande":"ping","args":{"texte":"b"}})").corps)["resultat"],
            "pong b");
}

TEST_F(ServeurHeadless, RequetesMalformeesNeFontPasTomber) {
  EXPECT_EQ(test::envoyer(port_, "n'importe quoi\r\n\r\n").statut, 400);
  EXPECT_EQ(test::envoyer(port_, "POST /__hote/invoke HTTP/1.1\r\n" + normal() + "Content-Length: abc\r\n\r\n").statut,
            400);
  EXPECT_EQ(test::envoyer(port_, std::string(70000, 'A')).statut, 400);
  EXPECT_EQ(get("/", hote()).statut, 200);
}
