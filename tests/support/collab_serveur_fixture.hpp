#pragma once
// A real collaboration server for a test: started through its host commands, on a throw-away state folder with a
// hand-moved clock, spoken to over loopback sockets.
#include <gtest/gtest.h>

#include <string>

#include "collab/commandes.hpp"
#include "support/client_http.hpp"
#include "support/collab_fixture.hpp"

namespace korval::test {

class ServeurCollab : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_.env = env_;
    collab::enregistrerCommandes(table_, runtime_);
  }
  void TearDown() override { table_.executer("arreter_serveur_wifi", nlohmann::json::object()); }

  nlohmann::json commande(const std::string& nom, const nlohmann::json& args = nlohmann::json::object()) {
    auto r = table_.executer(nom, args);
    EXPECT_TRUE(r.ok) << nom << " : " << r.erreur;
    return r.valeur.is_string() ? nlohmann::json::parse(r.valeur.get<std::string>()) : r.valeur;
  }
  std::uint16_t demarrer(std::uint16_t port, const std::string& snapshot = snapshotTest().dump()) {
    const nlohmann::json s = commande("demarrer_serveur_wifi", {{"port", port}, {"snapshotJson", snapshot}});
    return s.value("port", 0);
  }
  ReponseClient requete(const std::string& methode, const std::string& cible, const std::string& corps = "",
                        const std::string& jeton = "") {
    std::string r = methode + " " + cible + " HTTP/1.1\r\nHost: traiteur.lan\r\n";
    if (!jeton.empty()) r += "Authorization: Bearer " + jeton + "\r\n";
    if (!corps.empty())
      r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n";
    return envoyer(port_, r + "\r\n" + corps);
  }

  HorlogeManuelle horloge_;
  DossierTemporaire dossier_;
  std::shared_ptr<collab::Environnement> env_ = environnementTest(horloge_, dossier_.chemin());
  collab::ContexteCollaboration runtime_;
  bridge::TableCommandes table_;
  std::uint16_t port_ = 0;
};

}  // namespace korval::test
