// The collaboration server facing hostile or unlucky clients and owners, over loopback sockets: clients that
// trickle or fall silent, one address opening too many connections, oversized bodies, and starts, stops and
// revocations racing the background state writer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "collab/commandes.hpp"
#include "collab/ecrivain.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/serveur.hpp"
#include "collab/synchronisation.hpp"
#include "platform/dossier_etat.hpp"
#include "platform/fichier.hpp"
#include "support/client_http.hpp"
#include "support/collab_fixture.hpp"
#include "support/collab_serveur_fixture.hpp"

using namespace korval;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {
// A connection from a chosen loopback address (127.0.0.0/8 is all ours), as if from another phone.
int connecterDepuis(std::uint16_t port, const char* source) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &a.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool fermeeParLeServeur(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) != 1) return false;
  char c;
  // End of stream, or a reset when the server closed on a byte it never read.
  const auto n = ::recv(fd, &c, 1, MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

std::size_t descripteursOuverts() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class CollabRobustesse : public test::ServeurCollab {
 protected:
  void demarrer() {
    port_ = ServeurCollab::demarrer(0);
    ASSERT_NE(port_, 0);
  }
  test::ReponseClient poster(const std::string& chemin, const std::string& corps, const std::string& jeton = "") {
    return requete("POST", chemin, corps, jeton);
  }
  std::string connexion() {
    const auto r =
        poster("/api/wifi/login",
               json({{"identifiant", "gerant"}, {"pin_hash_hex", test::pin()}, {"mot_de_passe_hash_hex", test::mdp()}})
                   .dump());
    EXPECT_EQ(r.statut, 200) << r.corps;
    return r.statut == 200 ? json::parse(r.corps)["token"].get<std::string>() : "";
  }
};
}  // namespace

// 256 clients sending a header line every 3 s once took every handler thread, and clients that sent one byte were
// never closed. Here there are only 4 threads: the slow ones hold none, a normal request is served meanwhile, and
// every one of them is closed once the request's time is up.
TEST_F(CollabRobustesse, ClientsLentsEtMuets) {
  env_->connexionsMax = 4;
  env_->delaiRequeteMs = 1500;
  env_->connexionsParAdresse = 32;
  demarrer();
  const std::size_t avant = descripteursOuverts();
  std::vector<int> lents, muets;
  for (int i = 0; i < 32; ++i) {
    lents.push_back(connecterDepuis(port_, "127.0.0.2"));
    ASSERT_GE(lents.back(), 0);
    ::send(lents.back(), "GET /api/wifi/info HTTP/1.1\r\n", 29, MSG_NOSIGNAL);
  }
  for (int i = 0; i < 40; ++i) {
    muets.push_back(connecterDepuis(port_, "127.0.0.3"));
    ASSERT_GE(muets.back(), 0);
    ::send(muets.back(), "G", 1, MSG_NOSIGNAL);
  }
  std::this_thread::sleep_for(300ms);
  // One address may hold 32 connections: the 8 beyond were closed at once, without an answer.
  EXPECT_EQ(std::count_if(muets.begin(), muets.end(), fermeeParLeServeur), 8);

  for (int tour = 0; tour < 3; ++tour) {
    for (int fd : lents) ::send(fd, "X-Lent: 1\r\n", 11, MSG_NOSIGNAL);
    EXPECT_EQ(test::envoyer(port_, "GET /api/wifi/info HTTP/1.1\r\n\r\n").statut, 200) << tour;
    std::this_thread::sleep_for(300ms);
  }
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(std::count_if(lents.begin(), lents.end(), fermeeParLeServeur), 32);
  EXPECT_EQ(std::count_if(muets.begin(), muets.end(), fermeeParLeServeur), 40);
  // The server's ends are closed: only the test's own 72 remain open.
  EXPECT_EQ(descripteursOuverts(), avant + 72);
  for (int fd : lents) ::close(fd);
  for (int fd : muets) ::close(fd);
  EXPECT_EQ(test::envoyer(port_, "GET /api/wifi/info HTTP/1.1\r\n\r\n").statut, 200);
}

// Sign-in, code and sign-out need a few KiB: a larger body is refused before it is read, while a mutation keeps
// its 4 MiB, so that a record past its own bound gets that bound's answer.
TEST_F(CollabRobustesse, CorpsPlafonnesParRoute) {
  demarrer();
  for (const char* chemin : {"/api/wifi/login", "/api/wifi/rejoindre", "/api/wifi/logout"}) {
    const auto r = poster(chemin, std::string(64 * 1024, ' ') + "{}");
    EXPECT_EQ(r.statut, 400) << chemin;
    EXPECT_EQ(r.corps, R"({"erreur":"Requête trop volumineuse.","ok":false})") << chemin;
  }
  const std::string jeton = connexion();
  json record = {{"id", "gros"}, {"notes", std::string(3'000'000, 'n')}};
  const auto m = poster(
      "/api/wifi/mutate",
      json({{"op_uuid", "op-gros"}, {"type", "upsert"}, {"table", "evenements_devis"}, {"record", record}}).dump(),
      jeton);
  EXPECT_EQ(m.statut, 413) << m.corps.substr(0, 200);
  EXPECT_EQ(json::parse(m.corps)["erreur"], "Fiche trop volumineuse : 64 Kio au plus par enregistrement.");
}

// With the background writer, a start right after a sign-in once lost the new session, and a start right after a
// revocation brought the revoked session back; a stop left the last state unwritten.
TEST_F(CollabRobustesse, DemarragesArretsEtRevocationsContreLEcrivain) {
  env_->ecrivain = std::make_shared<collab::EcrivainDiffere>();
  demarrer();
  const auto fichier = dossier_.chemin() / "com.korval.festivo" / "wifi_state.json";
  auto actives = [&] {
    std::set<std::string> jetons;
    const json statut = commande("etat_serveur_wifi");
    for (const auto& s : statut["sessions"]) jetons.insert(s["token"].get<std::string>());
    return jetons;
  };
  for (int i = 0; i < 150; ++i) {
    horloge_.avancer(10);
    const std::string jeton = connexion();
    ServeurCollab::demarrer(0);
    ASSERT_EQ(actives().count(jeton), 1u) << "session perdue au tour " << i;
    commande("revoquer_session_wifi", {{"token", jeton}});
    ServeurCollab::demarrer(0);
    ASSERT_EQ(actives().count(jeton), 0u) << "session révoquée revenue au tour " << i;
    if (i % 10 == 0) {
      commande("arreter_serveur_wifi");
      // Stopped: the file already holds the last state, the revocation included.
      const json ecrit = json::parse(platform::lireFichier(fichier).value_or("{}"));
      bool trouvee = false;
      for (const auto& s : ecrit["sessions"])
        if (s["token"] == jeton) trouvee = s["revoquee"] == true;
      ASSERT_TRUE(trouvee) << "tour " << i;
      demarrer();
    }
  }
  // The process ends (which waits for the writer), and a fresh one reads the file back: no revoked session comes
  // back to life.
  commande("arreter_serveur_wifi");
  collab::EtatServeur relu;
  collab::appliquerSnapshot(relu, test::snapshotTest());
  collab::chargerEtat(relu, *env_, horloge_());
  EXPECT_TRUE(relu.sessions.empty());
}
