// KORVAL Festivo Pro host: runtime → command table → configuration (8 MiB thread) → window or headless shell.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "app/commandes.hpp"
#include "app/config.hpp"
#include "collab/contexte.hpp"
#include "collab/serveur.hpp"
#include "platform/console.hpp"
#include "platform/descripteurs.hpp"
#include "platform/random.hpp"
#include "shell/headless.hpp"
#include "shell/window.hpp"

namespace {

std::atomic<bool> gArret{false};

void surSignal(int) { gArret.store(true); }

// A peer that closes early must not kill the process (Windows has no such signal).
void ignorerSigpipe() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

struct Arguments {
  bool headless = false;
  bool verifierPage = false;
  bool mesurerDemarrage = false;
  bool essaiEnregistrements = false;
  bool preparerFermeture = false;
  unsigned fichesFermeture = 0;
  std::uint16_t portInterface = korval::shell::kPortInterfaceParDefaut;
  std::string erreur;
};

Arguments lireArguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string_view v = argv[i];
    if (v == "--headless") {
      a.headless = true;
    } else if (v == "--verification-page") {
      a.verifierPage = true;
    } else if (v == "--mesure-demarrage") {
      a.mesurerDemarrage = true;
    } else if (v == "--essai-enregistrements") {
      a.essaiEnregistrements = true;
    } else if (v == "--preparation-fermeture") {
      a.preparerFermeture = true;
      // An optional count of records to add, enough to make the closing backup outlast the window's bound.
      if (i + 1 < argc && std::string_view(argv[i + 1]).find_first_not_of("0123456789") == std::string_view::npos)
        a.fichesFermeture = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (v == "--ui-port" && i + 1 < argc) {
      const std::string n = argv[++i];
      char* fin = nullptr;
      const unsigned long p = std::strtoul(n.c_str(), &fin, 10);
      if (n.empty() || *fin != '\0' || p > 65535) a.erreur = "port d'interface invalide : " + n;
      a.portInterface = static_cast<std::uint16_t>(p);
    }
  }
  return a;
}

// Closing the window or a signal: calls still running (a long save, a server command) are let finish, within
// reason, and the collaboration state file gets its last write before the process ends.
void terminer(const korval::bridge::Pont& pont, const korval::collab::ContexteCollaboration& runtime) {
  pont.appels->attendre(std::chrono::seconds(10));
  korval::collab::arreter(runtime);
}

int executerHeadless(const korval::bridge::Pont& pont, const Arguments& args, const std::string& jeton) {
  std::signal(SIGINT, surSignal);
  std::signal(SIGTERM, surSignal);
  ignorerSigpipe();
  korval::shell::OptionsHeadless options{args.portInterface, jeton};
  const std::string erreur = korval::shell::servirHeadless(options, pont, gArret, [](std::uint16_t port) {
    std::cout << "Interface: http://127.0.0.1:" << port << "/" << std::endl;
  });
  if (!erreur.empty()) {
    std::cerr << "Erreur au démarrage de l'application KORVAL: " << erreur << std::endl;
    return 101;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto debut = std::chrono::steady_clock::now();
  korval::platform::rattacherConsole();
  // Before any server opens: the collaboration server sizes what it admits from the limit in force.
  korval::platform::leverLimiteDescripteurs();
  Arguments args = lireArguments(argc, argv);
  if (!args.erreur.empty()) {
    std::cerr << "Erreur au démarrage de l'application KORVAL: " << args.erreur << std::endl;
    return 101;
  }

  // Registered exactly once, before anything can reach it; lives as long as the process.
  const korval::collab::ContexteCollaboration runtime;
  // Shared with every thread that runs a call: a call may outlive the window that made it.
  const korval::bridge::Pont pont{
      std::make_shared<const korval::bridge::TableCommandes>(korval::app::tableCommandes(runtime))};

  const auto resultat = korval::app::construireSurThread8Mio(korval::app::configurationParDefaut);
  if (resultat.threadImpossible) {
    std::cerr << "unable to create thread with 8MiB stack" << std::endl;
    return 101;
  }
  if (!resultat.config) {
    std::cerr << "Configuration KORVAL impossible : " << resultat.erreur << std::endl;
    return 101;
  }

  const std::string jeton = korval::platform::hexAleatoire(32);
  if (jeton.size() != 64) {
    std::cerr << "Erreur au démarrage de l'application KORVAL: source aléatoire indisponible" << std::endl;
    return 101;
  }

  if (!args.headless) {
    if (korval::shell::initialiserAffichage(&argc, &argv)) {
      ignorerSigpipe();
      std::string erreur;
      const int code =
          korval::shell::executerFenetre(*resultat.config, pont,
                                         {jeton, args.verifierPage, args.mesurerDemarrage, debut,
                                          args.essaiEnregistrements, args.preparerFermeture, args.fichesFermeture},
                                         erreur);
      if (code != 0) std::cerr << "Erreur au démarrage de l'application KORVAL: " << erreur << std::endl;
      terminer(pont, runtime);
      return code;
    }
    std::cerr << "Aucun affichage disponible : passage en mode sans fenêtre." << std::endl;
  }
  const int code = executerHeadless(pont, args, jeton);
  terminer(pont, runtime);
  return code;
}
