#pragma once
// Window mode: one WebKitGTK window whose page comes from the korval:// scheme, answered from the embedded table.
#include <chrono>
#include <string>
#include <string_view>

#include "app/config.hpp"
#include "bridge/appels.hpp"

namespace korval::shell {

struct OptionsFenetre {
  std::string jeton;
  // Test-only: once the page has loaded, check IndexedDB, crypto.subtle and the bridge from inside the page,
  // print one line "VERIFICATION <json>" on stdout and quit.
  bool verifierPage = false;
  // Benchmark-only: print "PEINTURE_MS <n> FACE_MS <n> COMPOSITION gpu|cpu <page times>": first paint and first
  // usable face (beyond the loading face), counted from `debut`.
  bool mesurerDemarrage = false;
  std::chrono::steady_clock::time_point debut = std::chrono::steady_clock::now();
  // Test-only (WebKitGTK): once the page has loaded, print "PRESENTS <json>" (the events the profile holds), then
  // "PRET" once the owner is signed in, then save events through the record form without end, one line
  // "ENREGISTRE <client name>" each time the page has said one is saved; "ECHEC <message>" ends it.
  bool essaiEnregistrements = false;
  // Test-only: once the page has loaded, set it up as an owner with automatic backups on (and `fichesFermeture`
  // records more), print one line "FERMETURE_PRETE <json>" on stdout and wait for the window to be closed as a
  // person would close it.
  bool preparerFermeture = false;
  unsigned fichesFermeture = 0;
};

// Closing the window first lets the page write its closing backup: the page bounds that work itself, and the window
// closes after this delay whatever is still running (the host writes each file whole or not at all).
inline constexpr unsigned kDelaiFermetureMs = 5000;
// Run in the page, awaited; a page without the hook answers at once.
inline constexpr std::string_view kScriptAvantFermeture =
    "const f = window.__korvalAvantFermeture; if (typeof f === 'function') await f(); return true;";

// gtk_init_check: false when no display can be opened.
bool initialiserAffichage(int* argc, char*** argv);

// Runs the window until it is closed. Returns 0, or 101 with `erreur` set when the window cannot be made.
int executerFenetre(const app::Configuration& config, const bridge::Pont& pont, const OptionsFenetre& options,
                    std::string& erreur);

}  // namespace korval::shell
