// The collaboration server of the Android host, run by the application as a child process (Android starts no
// native server inside an app's own process without the NDK, which this build does without). It reads commands
// from its standard input until the application closes the pipe, then stops the server as the desktop does when
// its window closes: calls still running are let finish and the state file gets its last write.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "android/tuyau.hpp"
#include "app/commandes.hpp"
#include "bridge/appels.hpp"
#include "collab/contexte.hpp"
#include "collab/serveur.hpp"

namespace {

// The application reads the Wi-Fi interface's address and hands it over: the routing guesses of the desktop come
// after it, for a phone that has just lost its Wi-Fi.
std::shared_ptr<const korval::collab::Environnement> environnement() {
  auto env = std::make_shared<korval::collab::Environnement>(*korval::collab::environnementSysteme());
  if (const char* ip = std::getenv("KORVAL_ADRESSE_WIFI"); ip && korval::collab::adresseLanAcceptable(ip)) {
    // A route to one's own address leaves from that address: the usual check keeps one code path.
    env->candidatsLan.insert(env->candidatsLan.begin(), std::string(ip) + ":9");
  }
  return env;
}

struct Sortie {
  std::mutex m;
  void ecrire(const std::string& ligne) {
    std::lock_guard<std::mutex> g(m);
    std::cout << ligne << '\n' << std::flush;
  }
};

}  // namespace

int main() {
  // A collaborator's phone that hangs up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  // Answers are written by the calls' own threads under Sortie's lock; a tied cin would flush cout from the
  // reading thread outside that lock, and a line could go out twice.
  std::cin.tie(nullptr);

  const korval::collab::ContexteCollaboration runtime{.env = environnement()};
  const korval::bridge::Pont pont{
      std::make_shared<const korval::bridge::TableCommandes>(korval::app::tableCommandes(runtime))};
  auto sortie = std::make_shared<Sortie>();
  sortie->ecrire(korval::android::lignePret());

  std::string ligne;
  while (std::getline(std::cin, ligne)) {
    if (ligne.empty()) continue;
    // Side by side, as on the desktop: a pull that waits for its flush must not hold back a status call.
    std::thread([table = pont.table, jeton = std::make_shared<korval::bridge::AppelsEnCours::Jeton>(pont.appels),
                 sortie, ligne = std::move(ligne)] {
      sortie->ecrire(korval::android::traiterLigne(*table, ligne));
    }).detach();
    ligne.clear();
  }
  pont.appels->attendre(std::chrono::seconds(10));
  korval::collab::arreter(runtime);
  return 0;
}
