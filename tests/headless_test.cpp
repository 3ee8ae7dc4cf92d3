#include "shell/headless.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "support/client_http.hpp"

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
      shell::servirHeadless({0, jeton_}, pont_, arret_, [&p](std::uint16_t port) { p.set_value(port); });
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

  bridge::Pont pont_;
  std::atomic<bool> arret_{false};
  std::string jeton_ = std::string(32, 'a') + std::string(32, '0');
  std::thread thread_;
  std::uint16_t port_ = 0;
};
}  // namespace

TEST_F(ServeurHeadless, PageAvecJetonEtCheminsInconnus) {
  for (const char* chemin : {"/", "/index.html", "/module/inconnu?x=1"}) {
    auto r = get(chemin, hote());
    EXPECT_EQ(r.statut, 200) << chemin;
    EXPECT_EQ(r.entetes["content-type"], "text/html; charset=utf-8");
    EXPECT_NE(r.corps.find("<meta name=\"korval-host-bridge\" content=\"" + jeton_ + "\" />"), std::string::npos);
    EXPECT_NE(r.entetes["content-security-policy"].find("default-src 'self'"), std::string::npos);
  }
  auto js = get("/assets/app.js", hote());
  EXPECT_EQ(js.corps, "console.log('app');");
  EXPECT_EQ(test::envoyer(port_, "DELETE / HTTP/1.1\r\n" + hote() + "\r\n").statut, 405);
}

// A name pointed at 127.0.0.1 by another site (DNS rebinding) gets the interface as any browser would, never the
// bridge's token.
TEST_F(ServeurHeadless, HoteVerifie) {
  const std::string p = std::to_string(port_);
  const std::pair<std::string, bool> cas[] = {
      {"Host: 127.0.0.1:" + p + "\r\n", true},
      {"Host: localhost:" + p + "\r\n", true},
      {"Host: LocalHost:" + p + "\r\n", true},
      {"Host: evil.example:" + p + "\r\n", false},
      {"Host: 127.0.0.1\r\n", false},
      {"Host: 127.0.0.1:" + p + "0\r\n", false},
      {"", false},
      {"Host: localhost.evil.example:" + p + "\r\n", false},
  };
  for (const auto& [entetes, avecPont] : cas) {
    auto r = get("/", entetes);
    EXPECT_EQ(r.statut, 200) << entetes;
    EXPECT_NE(r.corps.find("accueil"), std::string::npos) << entetes;
    EXPECT_EQ(r.corps.find(jeton_) != std::string::npos, avecPont) << entetes;
    EXPECT_EQ(r.corps.find("korvalHote") != std::string::npos, avecPont) << entetes;
  }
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
