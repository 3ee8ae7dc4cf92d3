#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "shell/headless.hpp"
#include "support/client_http.hpp"

using namespace korval;

namespace {
class ServeurHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.ajouter("ping", {{"texte", bridge::TypeArgument::Texte}},
                   [](const nlohmann::json& a) { return bridge::Resultat::succes("pong " + a["texte"].get<std::string>()); });
    std::promise<std::uint16_t> pret;
    auto futur = pret.get_future();
    thread_ = std::thread([this, p = std::move(pret)]() mutable {
      shell::servirHeadless({0, jeton_}, table_, arret_, [&p](std::uint16_t port) { p.set_value(port); });
    });
    ASSERT_EQ(futur.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    port_ = futur.get();
  }
  void TearDown() override {
    arret_ = true;
    thread_.join();
  }

  test::ReponseClient invoquer(const std::string& entetesEnPlus, const std::string& corps) {
    return test::envoyer(port_, "POST /__hote/invoke HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                                    entetesEnPlus + "Content-Length: " + std::to_string(corps.size()) + "\r\n\r\n" + corps);
  }

  std::string origine() const { return "http://127.0.0.1:" + std::to_string(port_); }

  bridge::TableCommandes table_;
  std::atomic<bool> arret_{false};
  std::string jeton_ = std::string(32, 'a') + std::string(32, '0');
  std::thread thread_;
  std::uint16_t port_ = 0;
};
}  // namespace

TEST_F(ServeurHeadless, PageAvecJetonEtCheminsInconnus) {
  for (const char* chemin : {"/", "/index.html", "/module/inconnu?x=1"}) {
    auto r = test::envoyer(port_, std::string("GET ") + chemin + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(r.statut, 200) << chemin;
    EXPECT_EQ(r.entetes["content-type"], "text/html; charset=utf-8");
    EXPECT_NE(r.corps.find("<meta name=\"korval-host-bridge\" content=\"" + jeton_ + "\" />"), std::string::npos);
    EXPECT_NE(r.entetes["content-security-policy"].find("default-src 'self'"), std::string::npos);
  }
  auto js = test::envoyer(port_, "GET /assets/app.js HTTP/1.1\r\n\r\n");
  EXPECT_EQ(js.corps, "console.log('app');");
  EXPECT_EQ(test::envoyer(port_, "DELETE / HTTP/1.1\r\n\r\n").statut, 405);
}

TEST_F(ServeurHeadless, RefusDuPont) {
  const std::string corps = R"({"commande":"ping","args":{"texte":"a"}})";
  struct Cas {
    std::string entetes;
    int statut;
  };
  const Cas cas[] = {
      {"", 403},                                                                        // no token
      {"X-Korval-Bridge: " + std::string(64, 'f') + "\r\n", 403},                       // wrong token
      {"X-Korval-Bridge: " + jeton_ + "\r\nOrigin: http://evil.example\r\n", 403},      // foreign origin
      {"X-Korval-Bridge: " + jeton_ + "\r\nOrigin: http://localhost:1\r\n", 403},
      {"X-Korval-Bridge: " + jeton_ + "\r\nOrigin: " + origine() + "\r\n", 200},
      {"x-korval-bridge: " + jeton_ + "\r\n", 200},  // header names are case-insensitive
  };
  for (const auto& c : cas) EXPECT_EQ(invoquer(c.entetes, corps).statut, c.statut) << c.entetes;
  auto ok = invoquer("X-Korval-Bridge: " + jeton_ + "\r\n", corps);
  EXPECT_EQ(nlohmann::json::parse(ok.corps), nlohmann::json({{"ok", true}, {"resultat", "pong a"}}));
  auto inconnu = invoquer("X-Korval-Bridge: " + jeton_ + "\r\n", R"({"commande":"rien","args":{}})");
  EXPECT_EQ(inconnu.statut, 200);
  EXPECT_EQ(nlohmann::json::parse(inconnu.corps)["erreur"], "Commande inconnue : rien");
  EXPECT_EQ(test::envoyer(port_, "GET /__hote/invoke HTTP/1.1\r\n\r\n").statut, 405);
}

TEST_F(ServeurHeadless, RequetesMalformeesNeFontPasTomber) {
  EXPECT_EQ(test::envoyer(port_, "n'importe quoi\r\n\r\n").statut, 400);
  EXPECT_EQ(test::envoyer(port_, "POST /__hote/invoke HTTP/1.1\r\nContent-Length: abc\r\n\r\n").statut, 400);
  EXPECT_EQ(test::envoyer(port_, std::string(70000, 'A')).statut, 400);
  EXPECT_EQ(test::envoyer(port_, "GET / HTTP/1.1\r\n\r\n").statut, 200);
}
