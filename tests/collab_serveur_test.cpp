// The collaboration server as phones meet it: started through its host commands, spoken to over loopback sockets.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "collab/commandes.hpp"
#include "collab/fichiers.hpp"
#include "collab/serveur.hpp"
#include "platform/socket.hpp"
#include "support/client_http.hpp"
#include "support/collab_fixture.hpp"
#include "support/collab_serveur_fixture.hpp"

using namespace korval;
using nlohmann::json;

namespace {
// Ten consecutive ports free right now (other suites may run in parallel, so never a fixed one).
std::uint16_t portsLibres(std::vector<platform::Socket>* garder = nullptr) {
  for (int essai = 0; essai < 200; ++essai) {
    auto libre = platform::ecouterTcp("0.0.0.0", 0);
    const auto base = platform::portLocal(libre.socket).value_or(0);
    libre.socket.fermer();
    if (base == 0 || base > 65000) continue;
    std::vector<platform::Socket> pris;
    for (int i = 0; i < 10; ++i) {
      auto s = platform::ecouterTcp("0.0.0.0", static_cast<std::uint16_t>(base + i));
      if (!s.socket.valide()) break;
      pris.push_back(std::move(s.socket));
    }
    if (pris.size() == 10) {
      if (garder) *garder = std::move(pris);
      return base;
    }
  }
  return 0;
}

using CollabServeur = test::ServeurCollab;
}  // namespace

TEST_F(CollabServeur, CycleDeVie) {
  EXPECT_EQ(commande("etat_serveur_wifi"), json({{"actif", false},
                                                 {"ip", "127.0.0.1"},
                                                 {"port", 47820},
                                                 {"url_base", ""},
                                                 {"sessions", json::array()},
                                                 {"revision", 0}}));
  const std::uint16_t libre = portsLibres();
  ASSERT_NE(libre, 0);
  // Not JSON: still starts, with the state as it was.
  const json s = commande("demarrer_serveur_wifi", {{"port", libre}, {"snapshotJson", "{pas du json"}});
  EXPECT_EQ(s, json({{"actif", true},
                     {"ip", "127.0.0.1"},
                     {"port", libre},
                     {"url_base", "http://127.0.0.1:" + std::to_string(libre)},
                     {"sessions", json::array()},
                     {"revision", 0}}));
  // A second start opens nothing and answers the running server, after applying the snapshot.
  const json encore = commande("demarrer_serveur_wifi", {{"port", 0}, {"snapshotJson", test::snapshotTest().dump()}});
  EXPECT_EQ(encore["port"], libre);
  EXPECT_EQ(encore["revision"], 1);
  commande("arreter_serveur_wifi");
  const json arrete = commande("etat_serveur_wifi");
  EXPECT_EQ(arrete["actif"], false);
  EXPECT_EQ(arrete["url_base"], "");
  EXPECT_EQ(arrete["port"], libre);
  EXPECT_EQ(arrete["revision"], 1);
  EXPECT_EQ(test::connecter(libre), -1);  // the port was let go
  EXPECT_EQ(demarrer(libre), libre);      // and is taken again at once
}

TEST_F(CollabServeur, ParcoursDesPortsEtPortGarde) {
  std::vector<platform::Socket> pris;
  const std::uint16_t base = portsLibres(&pris);
  ASSERT_NE(base, 0);
  const std::uint16_t choisi = demarrer(base);
  EXPECT_TRUE(choisi < base || choisi > base + 9) << choisi;  // ten ports taken: the system chose
  EXPECT_EQ(commande("etat_serveur_wifi")["url_base"], "http://127.0.0.1:" + std::to_string(choisi));
  commande("arreter_serveur_wifi");
  pris.erase(pris.begin() + 3, pris.end());  // base+3 is free again

  // The phones saved the last address: a restart takes that port again, whatever the walk would find first.
  EXPECT_EQ(demarrer(base), choisi);
  EXPECT_FALSE(commande("etat_serveur_wifi").contains("port_precedent"));
  commande("arreter_serveur_wifi");

  // Taken meanwhile by another program: the walk goes on, and the status says which port was lost.
  auto occupant = platform::ecouterTcp("0.0.0.0", choisi);
  ASSERT_TRUE(occupant.socket.valide());
  EXPECT_EQ(demarrer(base), base + 3);
  EXPECT_EQ(commande("etat_serveur_wifi")["port_precedent"], choisi);
  commande("arreter_serveur_wifi");
  EXPECT_FALSE(commande("etat_serveur_wifi").contains("port_precedent"));  // said while running only
  occupant.socket.fermer();
  EXPECT_EQ(demarrer(base), base + 3);  // the new port is the one remembered now
  EXPECT_FALSE(commande("etat_serveur_wifi").contains("port_precedent"));
  commande("arreter_serveur_wifi");

  // 65535 is never tried: the system chooses straight away.
  const auto haut = collab::lier(65535);
  ASSERT_TRUE(haut.socket.valide());
  EXPECT_NE(platform::portLocal(haut.socket), std::optional<std::uint16_t>(65535));
}

// A device revoked before the first start of a new process: the last run's other sessions survive it.
TEST_F(CollabServeur, RevocationAvantLePremierDemarrage) {
  port_ = demarrer(0);
  auto jeton = [&](const std::string& identifiant) {
    const json corps = {
        {"identifiant", identifiant}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}};
    return json::parse(requete("POST", "/api/wifi/login", corps.dump()).corps).value("token", "");
  };
  const std::string garde = jeton("serveur"), revoque = jeton("gerant");
  ASSERT_FALSE(garde.empty());
  commande("arreter_serveur_wifi");

  collab::ContexteCollaboration suivant;  // the next process, same folder
  suivant.env = env_;
  bridge::TableCommandes table;
  collab::enregistrerCommandes(table, suivant);
  ASSERT_TRUE(table.executer("revoquer_session_wifi", {{"token", revoque}}).ok);
  const auto r = table.executer("demarrer_serveur_wifi", {{"port", 0}, {"snapshotJson", test::snapshotTest().dump()}});
  ASSERT_TRUE(r.ok) << r.erreur;
  port_ = json::parse(r.valeur.get<std::string>()).value("port", 0);
  EXPECT_EQ(requete("GET", "/api/wifi/snapshot", "", garde).statut, 200);
  EXPECT_EQ(json::parse(requete("GET", "/api/wifi/snapshot", "", revoque).corps)["erreur"],
            "Session révoquée par le Propriétaire.");
  table.executer("arreter_serveur_wifi", json::object());
}

// Caps from the descriptor limit: within it less the reserve, never above the environment's own.
TEST(CollabPlafonds, DerivesDeLaLimite) {
  collab::Environnement env;  // 256 at once, 32 per address
  struct Cas {
    std::size_t limite, attente, simultanees, parAdresse;
  };
  const Cas cas[] = {
      {1024, 672, 224, 32},        // a desktop's default soft limit
      {256, 96, 32, 6},            // a small one
      {64, 12, 4, 1},              // below the reserve: a few phones still get in
      {1'048'576, 4096, 256, 32},  // raised: the environment's caps hold
  };
  for (const auto& c : cas) {
    const auto p = collab::plafondsPour(c.limite, env);
    EXPECT_EQ(p.attente, c.attente) << c.limite;
    EXPECT_EQ(p.simultanees, c.simultanees) << c.limite;
    EXPECT_EQ(p.parAdresse, c.parAdresse) << c.limite;
    if (c.limite > 256) EXPECT_LE(p.attente + p.simultanees, c.limite - collab::kReserveDescripteurs);
  }
}

TEST(CollabAdresse, AdresseLan) {
  const std::pair<std::string, bool> cas[] = {
      {"192.168.1.20", true}, {"10.1.2.3", true},     {"127.0.0.1", false},  {"127.9.9.9", false},
      {"0.0.0.0", false},     {"169.254.3.4", false}, {"169.253.3.4", true}, {"::1", false},
      {"1.2.3", false},       {"1.2.3.4.5", false},   {"256.1.1.1", false},  {"", false},
  };
  for (const auto& [ip, ok] : cas) EXPECT_EQ(collab::adresseLanAcceptable(ip), ok) << ip;
  // A loopback-only route, or none at all, falls back to loopback. (UDP connect: nothing is sent.)
  EXPECT_EQ(collab::adresseLan({"127.0.0.2:80", "pas-une-adresse", "1.2.3.4:99999"}), "127.0.0.1");
  EXPECT_EQ(collab::adresseLan({}), "127.0.0.1");
}

TEST_F(CollabServeur, RoutesEtOctetsExacts) {
  port_ = demarrer(0);
  ASSERT_NE(port_, 0);
  const std::string securite = "Content-Security-Policy: " + std::string(app::kPolitiqueSecurite) +
                               "\r\nX-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n"
                               "Referrer-Policy: no-referrer\r\n";
  EXPECT_EQ(requete("OPTIONS", "/api/wifi/mutate").brut,
            "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n" + securite +
                "Cache-Control: no-store\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(requete("POST", "/api/wifi/info", "{}").brut,
            "HTTP/1.1 405 Method Not Allowed\r\nContent-Type: text/plain\r\nContent-Length: 18\r\n" + securite +
                "Cache-Control: no-store\r\nConnection: close\r\n\r\nMethod Not Allowed");
  EXPECT_EQ(requete("PUT", "/index.html").statut, 405);
  EXPECT_EQ(requete("get", "/").statut, 405);  // methods are case-sensitive

  auto info = requete("GET", "/api/wifi/info");
  EXPECT_EQ(info.entetes.size(), 8u);
  EXPECT_EQ(info.entetes.at("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(json::parse(info.corps), json({{"mode_principal", true},
                                           {"app_nom", "KORVAL Festivo Pro"},
                                           {"app_version", "1.0.1"},
                                           {"structure_nom", "Traiteur Test"},
                                           {"revision", 1}}));

  const std::string marque = R"(<meta name="korval-wifi-host" content="1" /></head>)";
  for (const char* page : {"/", "/rejoindre-equipe?invite=123456", "/rejoindre-equipe/x", "/parametres", "/module/abc",
                           "/api/wifi/login", "/api/wifi/mutate"}) {
    auto r = requete("GET", page);
    EXPECT_EQ(r.statut, 200) << page;
    EXPECT_EQ(r.entetes["content-type"], "text/html; charset=utf-8") << page;
    EXPECT_NE(r.corps.find(marque), std::string::npos) << page;
    EXPECT_EQ(r.corps.find("korval-host-bridge"), std::string::npos) << page;
  }
  auto js = requete("GET", "/assets/app.js");
  EXPECT_EQ(js.corps, "console.log('app');");
  EXPECT_EQ(js.entetes["content-type"], "text/javascript; charset=utf-8");
  const auto autre = requete("GET", "/inconnu.png");  // the table's own fallback: index.html as stored
  EXPECT_EQ(autre.statut, 200);
  EXPECT_EQ(autre.corps.find("korval-wifi-host"), std::string::npos);
  EXPECT_EQ(requete("GET", "/assets/../secret.txt").brut.substr(0, 22), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(requete("GET", "/assets/%2e%2e/secret.txt").corps, "Not Found");

  auto tete = requete("HEAD", "/");
  const auto get = requete("GET", "/");
  EXPECT_EQ(tete.entetes["content-length"], std::to_string(get.corps.size()));
  EXPECT_EQ(tete.corps, "");
  EXPECT_EQ(requete("HEAD", "/api/wifi/info").entetes["content-type"], "text/html; charset=utf-8");

  const auto cache = requete("GET", "/api/wifi/snapsho%74");
  EXPECT_EQ(cache.statut, 401);
  EXPECT_EQ(cache.corps, R"({"erreur":"Jeton de session manquant.","ok":false})");
}

TEST(CollabPage, MarqueurEtTypesDuDossierDeSecours) {
  EXPECT_EQ(collab::typeSecours("A.JS"), "application/javascript; charset=utf-8");
  EXPECT_EQ(collab::typeSecours("js"), "application/octet-stream");
  EXPECT_EQ(collab::marquerPage("<p>x</p>"), std::string(collab::kMarqueur) + "<p>x</p>");
  EXPECT_EQ(collab::marquerPage("a</head>b</head>"),
            "a" + std::string(collab::kMarqueur) + "</head>b" + std::string(collab::kMarqueur) + "</head>");
}

TEST_F(CollabServeur, RequetesAbandonneesSansReponse) {
  env_->connexionsMax = 2;
  port_ = demarrer(0);
  EXPECT_EQ(test::envoyer(port_, std::string(70'000, 'a')).brut, "");
  EXPECT_EQ(test::envoyer(port_, "GET\r\n\r\n").brut, "");

  // Idle connections, more than there are threads: they hold no thread, so a real request is served while they
  // are still open; then each is closed after 5 s of silence without a byte of answer.
  std::vector<int> muets;
  for (int i = 0; i < 20; ++i) muets.push_back(test::connecter(port_));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(requete("GET", "/api/wifi/info").statut, 200);
  for (int fd : muets) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "still open, nothing said";
  }
  for (int fd : muets) {
    char c;
    EXPECT_EQ(::recv(fd, &c, 1, 0), 0);  // closed by the server, no answer
    ::close(fd);
  }
}

TEST_F(CollabServeur, ParcoursCompletDUnCollaborateur) {
  port_ = demarrer(0);
  auto rejoindre = requete("POST", "/api/wifi/rejoindre", R"({"code":"123456","device_label":"Tel"})");
  ASSERT_EQ(rejoindre.statut, 200) << rejoindre.corps;
  // The salt lookup does not tell a first access: the sign-in below carries the new secrets all the same.
  EXPECT_EQ(json::parse(requete("GET", "/api/wifi/salt?identifiant=Nouveau").corps)["premier_acces"], false);
  const json corpsLogin = {{"identifiant", "nouveau"},
                           {"pin_hash_hex", test::pin()},
                           {"mot_de_passe_hash_hex", test::mdp()},
                           {"code_invite", "123456"},
                           {"nouveau_sel_hex", "s2"},
                           {"nouveau_pin_hash_hex", "p2"},
                           {"nouveau_mdp_hash_hex", "m2"},
                           {"device_label", "Téléphone de cuisine"}};
  auto login = requete("POST", "/api/wifi/login", corpsLogin.dump());
  ASSERT_EQ(login.statut, 200) << login.corps;
  const std::string jeton = json::parse(login.corps)["token"];

  const json sessions = commande("etat_serveur_wifi")["sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0]["device_label"], "Téléphone de cuisine");

  auto copie = requete("GET", "/api/wifi/snapshot", "", jeton);
  ASSERT_EQ(copie.statut, 200);
  EXPECT_EQ(json::parse(copie.corps)["tables"]["evenements_devis"][0]["id"], "r1");

  const json mutation = {{"op_uuid", "op-1"},
                         {"type", "upsert"},
                         {"table", "evenements_devis"},
                         {"base_version", 3},
                         {"record", {{"id", "r1"}, {"nom", "Baptême"}}}};
  auto m = requete("POST", "/api/wifi/mutate", mutation.dump(), jeton);
  ASSERT_EQ(m.statut, 200) << m.corps;
  auto conflit = requete("POST", "/api/wifi/mutate",
                         json({{"op_uuid", "op-2"},
                               {"type", "upsert"},
                               {"table", "evenements_devis"},
                               {"base_version", 3},
                               {"record", {{"id", "r1"}}}})
                             .dump(),
                         jeton);
  EXPECT_EQ(conflit.statut, 409);
  EXPECT_EQ(conflit.brut.substr(0, 22), "HTTP/1.1 409 Conflict\r");

  const json tirage = commande("tirer_mutations_wifi");
  ASSERT_EQ(tirage["mutations"].size(), 1u);
  EXPECT_EQ(tirage["mutations"][0]["record"]["version_enregistrement"], 4);
  EXPECT_EQ(tirage["comptes_maj"][0]["pin_hash_hex"], "p2");
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");

  auto invalide = table_.executer("maj_snapshot_wifi", {{"snapshotJson", "{oups"}});
  EXPECT_FALSE(invalide.ok);
  EXPECT_EQ(invalide.erreur.rfind("Snapshot JSON invalide : ", 0), 0u) << invalide.erreur;
  const int revision = commande("etat_serveur_wifi")["revision"];
  EXPECT_EQ(commande("maj_snapshot_wifi", {{"snapshotJson", test::snapshotTest().dump()}}),
            json({{"ok", true}, {"revision", revision + 1}}));
  // After it, partial publications from the one last accepted only; refused whole otherwise.
  EXPECT_EQ(commande("etat_serveur_wifi")["revision_publiee"], revision + 1);
  const std::string partielle = json({{"base", revision + 1}}).dump();
  EXPECT_EQ(commande("maj_snapshot_wifi", {{"snapshotJson", partielle}}),
            json({{"ok", true}, {"revision", revision + 2}}));
  EXPECT_EQ(commande("maj_snapshot_wifi", {{"snapshotJson", partielle}}),
            json({{"ok", false}, {"publication_complete", true}, {"revision", revision + 2}}));

  commande("revoquer_session_wifi", {{"token", jeton}});
  EXPECT_EQ(json::parse(requete("GET", "/api/wifi/snapshot", "", jeton).corps)["erreur"],
            "Session révoquée par le Propriétaire.");
  EXPECT_TRUE(std::filesystem::exists(dossier_.chemin() / "com.korval.festivo" / "wifi_state.json"));
  EXPECT_TRUE(commande("etat_serveur_wifi")["sessions"].empty());
}
