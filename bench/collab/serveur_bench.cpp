// Load target for the collaboration server benchmarks: publishes a snapshot of N records, opens one session, starts
// the real server on a free loopback port and behaves like the principal (a pull every 2 seconds) until stopped.
// Prints "PORT=<port> SNAPSHOT=<file>" once ready; the file holds the exact body of GET /api/wifi/snapshot, and the
// session token goes to <dossier>/jeton (never to the terminal).
// For the soak (bench/soak): KORVAL_BENCH_COMPTES=n adds n staff accounts (equipe01…, PIN hash of '2's);
// KORVAL_BENCH_PUBLICATIONS=1 reads the owner's revocations from standard input ("<seq> <identifiant> <0|1>"),
// publishes the accounts after each and prints "PUBLIE=<seq> OK=<0|1> MS=<duration>";
// KORVAL_BENCH_JOURNAL_TIRAGES=<file> gets one line per pull: "<ms since start> <duration ms> <op_uuid>…".
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "collab/commandes.hpp"
#include "collab/connexion.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/synchronisation.hpp"

using namespace korval;
using nlohmann::json;

namespace {
std::atomic<bool> gArret{false};
void surSignal(int) { gArret = true; }

json comptesBanc() {
  json comptes = json::array({{{"id", "c1"},
                               {"identifiant", "bench"},
                               {"role", "gestionnaire"},
                               {"actif", true},
                               {"sel_hex", std::string(32, 'a')},
                               {"pin_hash_hex", std::string(64, '1')}}});
  const char* n = std::getenv("KORVAL_BENCH_COMPTES");
  for (int i = 1; n && i <= std::atoi(n); ++i) {
    const std::string numero = (i < 10 ? "0" : "") + std::to_string(i);
    comptes.push_back({{"id", "c-equipe" + numero},
                       {"identifiant", "equipe" + numero},
                       {"nom_complet", "Équipière n°" + numero},
                       {"role", "gestionnaire"},
                       {"actif", true},
                       {"sel_hex", std::string(32, 'b')},
                       {"pin_hash_hex", std::string(64, '2')}});
  }
  return comptes;
}

// The owner's side of a revocation: each line "<seq> <identifiant> <0|1>" switches one account off or on and
// publishes the accounts as the owner's window does, a partial publication from the revision its last one was
// answered with.
void publierDepuisEntree(bridge::TableCommandes& table, json comptes, std::uint64_t revision, std::mutex& sortie) {
  for (std::string ligne; std::getline(std::cin, ligne);) {
    std::istringstream lue(ligne);
    long seq = 0;
    std::string identifiant;
    int actif = 1;
    if (!(lue >> seq >> identifiant >> actif)) continue;
    for (auto& c : comptes)
      if (c["identifiant"] == identifiant) c["actif"] = actif != 0;
    const json publication = {{"base", revision}, {"comptes", comptes}};
    const auto debut = std::chrono::steady_clock::now();
    const auto r = table.executer("maj_snapshot_wifi", {{"snapshotJson", publication.dump()}});
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    bool ok = false;
    if (r.ok) {
      const json reponse = json::parse(r.valeur.get<std::string>());
      ok = reponse.value("ok", false);
      revision = reponse.value("revision", revision);
    }
    std::lock_guard<std::mutex> verrou(sortie);
    std::cout << "PUBLIE=" << seq << " OK=" << (ok ? 1 : 0) << " MS=" << ms << std::endl;
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: korval-bench-collab <enregistrements> <dossier d'état>\n";
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const std::filesystem::path dossier = argv[2];
  std::signal(SIGINT, surSignal);
  std::signal(SIGTERM, surSignal);
#ifdef SIGPIPE
  // A client that hangs up mid-answer must not end the server (Winsock raises no such signal).
  std::signal(SIGPIPE, SIG_IGN);
#endif

  auto env = std::make_shared<collab::Environnement>(*collab::environnementSysteme());
  env->dossierEtat = [dossier](const std::string& p) { return std::optional<std::filesystem::path>(dossier / p); };
  env->candidatsLan = {};
  collab::ContexteCollaboration rt;
  rt.env = env;
  bridge::TableCommandes table;
  collab::enregistrerCommandes(table, rt);

  json tables = json::object();
  for (int i = 0; i < n; ++i) {
    const std::string t(collab::kTablesModules[static_cast<std::size_t>(i) % collab::kTablesModules.size()]);
    tables[t].push_back({{"id", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i)},
                         {"numero_evenement", "EVT-2024-" + std::to_string(i)},
                         {"client", "Client n°" + std::to_string(i) + " — Mariage à Brazzaville"},
                         {"date_evenement", "14/02/2025"},
                         {"montant_total", 1250000 + i},
                         {"acompte", 500000},
                         {"statut", "Confirmé"},
                         {"notes", std::string(180, 'x')},
                         {"version_enregistrement", 1},
                         {"op_uuid", "11111111-1111-4111-8111-" + std::to_string(100000000000 + i)},
                         {"cree_le", "2025-01-01T10:00:00.000Z"},
                         {"modifie_le", "2025-01-01T10:00:00.000Z"},
                         {"est_exemple", false},
                         {"est_formation", false}});
  }
  const json snapshot = {{"app_nom", "KORVAL Festivo Pro"},
                         {"app_version", "1.0.1"},
                         {"identifiant_paquet", "com.korval.festivo"},
                         {"structure", {{"nomOrganisme", "Traiteur Banc d'essai"}}},
                         {"comptes", comptesBanc()},
                         {"invitations", json::array()},
                         {"tables", tables},
                         {"tombstones", json::array()}};
  const auto r = table.executer("demarrer_serveur_wifi", {{"port", 0}, {"snapshotJson", snapshot.dump()}});
  if (!r.ok) {
    std::cerr << r.erreur << "\n";
    return 1;
  }
  const json statut = json::parse(r.valeur.get<std::string>());
  const int port = statut["port"];
  std::string jeton;
  {
    auto etat = rt.etat->verrouiller();
    collab::Requete login;
    login.corps = json({{"identifiant", "bench"}, {"pin_hash_hex", std::string(64, '1')}}).dump();
    jeton = json::parse(collab::ouvrirSession(*etat, login, *env).corps)["token"];
    collab::Requete lecture;
    lecture.jeton = jeton;
    std::ofstream(dossier / "snapshot.json", std::ios::binary)
        << collab::copieCollaborateur(*etat, lecture, *env).texte();
    // The bench session must not lapse while wrk runs for minutes.
    etat->sessions.back().expire_le_ms = static_cast<std::uint64_t>(env->maintenantMs() + 86'400'000LL * 365);
  }
  std::ofstream(dossier / "jeton") << jeton;
  std::mutex sortie;
  std::cout << "PORT=" << port << " SNAPSHOT=" << (dossier / "snapshot.json").string() << std::endl;
  if (const char* p = std::getenv("KORVAL_BENCH_PUBLICATIONS"); p && std::string(p) == "1")
    std::thread(publierDepuisEntree, std::ref(table), comptesBanc(), statut.value("revision_publiee", std::uint64_t{0}),
                std::ref(sortie))
        .detach();
  std::ofstream journalTirages;
  if (const char* j = std::getenv("KORVAL_BENCH_JOURNAL_TIRAGES")) journalTirages.open(j, std::ios::binary);
  const auto depart = std::chrono::steady_clock::now();
  // The principal pulls every 2 s; KORVAL_BENCH_TIRAGE_MS shortens that to time the pull itself under load.
  const char* periode = std::getenv("KORVAL_BENCH_TIRAGE_MS");
  const int pasMs = periode ? std::max(10, std::atoi(periode)) : 2000;
  std::vector<double> durees;
  std::size_t total = 0;
  json confirme = json::object();  // as the owner's window: each pull confirms what the previous one returned
  while (!gArret) {
    for (int i = 0; i < pasMs / 10 && !gArret; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto debut = std::chrono::steady_clock::now();
    const auto tirage = table.executer("tirer_mutations_wifi", confirme);
    const auto fin = std::chrono::steady_clock::now();
    durees.push_back(std::chrono::duration<double, std::milli>(fin - debut).count());
    const json t = json::parse(tirage.valeur.get<std::string>());
    if (journalTirages.is_open()) {
      journalTirages << std::chrono::duration_cast<std::chrono::milliseconds>(fin - depart).count() << ' '
                     << durees.back();
      for (const auto& m : t["mutations"]) journalTirages << ' ' << m.value("op_uuid", std::string());
      journalTirages << '\n' << std::flush;
    }
    confirme = t["jusqua"].is_string() ? json({{"confirme_jusqua", t["jusqua"]}}) : json::object();
    total += t["mutations"].size();  // each pull returns only what came after the confirmed entry
    // What the owner now holds, for the power-cut checker, which reads it from this write in its trace.
    if (t["jusqua"].is_string()) {
      std::lock_guard<std::mutex> verrou(sortie);
      std::cout << "TIRE=" << t["jusqua"].get<std::string>() << std::endl;
    }
    // Keeps the session alive the way a phone does by reading. Found by its token: phones signing in push theirs
    // after it, and an idle one may have been pruned.
    auto etat = rt.etat->verrouiller();
    for (auto& s : etat->sessions)
      if (s.token == jeton) s.derniere_activite_ms = static_cast<std::uint64_t>(env->maintenantMs());
  }
  std::cout << "MUTATIONS_TIREES=" << total << std::endl;
  if (!durees.empty()) {
    std::sort(durees.begin(), durees.end());
    std::cout << "TIRAGES=" << durees.size() << " MEDIANE_MS=" << durees[durees.size() / 2]
              << " PIRE_MS=" << durees.back() << std::endl;
  }
  table.executer("arreter_serveur_wifi", json::object());
  return 0;
}
