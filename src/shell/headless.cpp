#include "shell/headless.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "app/identity.hpp"
#include "bridge/endpoint.hpp"
#include "collab/envoi.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/requete.hpp"
#include "collab/texte.hpp"
#include "platform/dossier_etat.hpp"
#include "platform/fichier.hpp"
#include "platform/socket.hpp"
#include "shell/pages.hpp"

namespace korval::shell {

namespace {

constexpr std::size_t kCorpsMax = 256u * 1024u * 1024u;  // saves carry whole files in Base64
constexpr std::string_view kTypeTexte = "text/plain; charset=utf-8";
constexpr std::string_view kRequeteInvalide = "Requête invalide";
// Silence after which a request being read is given up, as the blocking reads' time-out had it.
constexpr auto kSilenceMax = std::chrono::seconds(10);
using Horloge = std::chrono::steady_clock;

std::string entete(const collab::Requete& r, std::string_view nom) {
  return std::string(r.entete(nom).value_or(std::string_view()));
}

std::string jetonRecu(const collab::Requete& r) { return entete(r, collab::minusculesAscii(bridge::kEnteteJeton)); }

// Stricter than the collaboration server: a page of ours never sends anything but plain digits, so anything else
// is refused rather than guessed at.
std::optional<std::size_t> longueurAnnoncee(const collab::Requete& r) {
  const auto v = r.entete("content-length");
  if (!v) return 0;
  if (v->empty() || v->size() > 12 ||
      !std::all_of(v->begin(), v->end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::nullopt;
  const auto n = std::stoull(std::string(*v));
  if (n > kCorpsMax) return std::nullopt;
  return static_cast<std::size_t>(n);
}

void repondre(const platform::Socket& s, int statut, std::string_view type, std::string corps, bool tete = false) {
  collab::envoyer(s, collab::Reponse{statut, std::string(type), std::move(corps)}, !tete);
}

// What an invoke may be refused for before its body is read, in the order the checks are made; 0 when it may go on.
struct Refus {
  int statut = 0;
  std::string_view corps;
};
Refus refusInvocation(const collab::Requete& r, const OptionsHeadless& options, std::uint16_t port) {
  if (r.methode != "POST") return {405, R"({"ok":false,"erreur":"Méthode non autorisée."})"};
  const std::string_view acces = R"({"ok":false,"erreur":"Accès refusé."})";
  if (!hoteLocal(entete(r, "host"), port) || !origineLocale(entete(r, "origin"), port)) return {403, acces};
  // Checked before the body is read: without the token nobody gets to send us megabytes.
  if (!bridge::jetonValide(options.jeton, jetonRecu(r))) return {403, acces};
  return {};
}

// The request is read without blocking, with a look at the socket at least every 50 ms whatever the wait said: under
// wine, a blocking read (and its time-out) now and then never saw a request that had arrived, and the page waited
// until the host stopped. Answers are written blocking, with their time-outs.
long lireSansBloquer(const platform::Socket& s, char* tampon, std::size_t taille) {
  const auto limite = Horloge::now() + kSilenceMax;
  for (;;) {
    const long n = platform::lire(s, tampon, taille);
    if (n >= 0 || !platform::rienEncoreALire()) return n;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now()).count();
    if (reste <= 0) return -1;
    platform::attendreLisible(s, static_cast<int>(std::min<long long>(reste, 50)));
  }
}

void servirConnexion(platform::Socket s, const OptionsHeadless& options, std::uint16_t port, const bridge::Pont& pont) {
  platform::delais(s, 10000, 10000);
  const bool sansBloquer = platform::nonBloquant(s);
  // Only an invoke that passed its checks gets its body read; every other request is answered from its head.
  auto plafond = [&](const collab::Requete& r) -> std::size_t {
    if (cheminSeul(r.cible) != bridge::kCheminInvoke || refusInvocation(r, options, port).statut) return 0;
    return longueurAnnoncee(r).value_or(0);
  };
  const auto lue = collab::lireRequete(
      [&](char* t, std::size_t n) { return sansBloquer ? lireSansBloquer(s, t, n) : platform::lire(s, t, n); }, plafond,
      kCorpsMax);
  if (sansBloquer) platform::bloquant(s);
  if (!lue || lue->version.empty()) return repondre(s, 400, kTypeTexte, std::string(kRequeteInvalide));
  const collab::Requete& r = *lue;
  const std::string_view chemin = cheminSeul(r.cible);
  if (chemin == bridge::kCheminInvoke) {
    if (const auto refus = refusInvocation(r, options, port); refus.statut)
      return repondre(s, refus.statut, "application/json", std::string(refus.corps));
    const auto longueur = longueurAnnoncee(r);
    if (!longueur || r.corps.size() != *longueur) return repondre(s, 400, kTypeTexte, std::string(kRequeteInvalide));
    bridge::ReponseHttp rep;
    {
      const bridge::AppelsEnCours::Jeton enVol(pont.appels);
      rep = bridge::traiterRequeteBridge(*pont.table, options.jeton, jetonRecu(r), r.corps);
    }
    return repondre(s, rep.statut, "application/json; charset=utf-8", std::move(rep.corps));
  }
  if (r.methode != "GET" && r.methode != "HEAD") return repondre(s, 405, kTypeTexte, "Méthode non autorisée");
  // Never with the token: whoever asks for the page here may be any process of any account.
  Fichier f = servirFichier(chemin, {});
  repondre(s, f.statut, f.typeMedia, std::move(f.corps), r.methode == "HEAD");
}

}  // namespace

std::filesystem::path nomFichierAcces(std::uint16_t port) { return "acces-interface-" + std::to_string(port) + ".txt"; }

std::optional<std::filesystem::path> dossierAccesParDefaut() {
  return platform::dossierEtatCollab(collab::paquetSur(app::kIdentifiant));
}

std::string adresseAvecJeton(std::uint16_t port, std::string_view jeton) {
  return "http://127.0.0.1:" + std::to_string(port) + "/?pont=" + std::string(jeton);
}

bool hoteLocal(std::string_view hote, std::uint16_t port) {
  const std::string h = collab::minusculesAscii(hote);
  const std::string p = ":" + std::to_string(port);
  return h == "127.0.0.1" + p || h == "localhost" + p;
}

bool origineLocale(std::string_view origine, std::uint16_t port) {
  const std::string o = collab::minusculesAscii(origine);
  const std::string p = ":" + std::to_string(port);
  return o == "http://127.0.0.1" + p || o == "http://localhost" + p;
}

std::string servirHeadless(const OptionsHeadless& options, const bridge::Pont& pont, const std::atomic<bool>& arret,
                           const std::function<void(std::uint16_t)>& pret) {
  auto ecoute = platform::ecouterTcp("127.0.0.1", options.port);
  if (!ecoute.socket.valide()) return "Impossible d'ouvrir le port de l'interface : " + ecoute.erreur;
  std::string erreur;
  const auto port = platform::portLocal(ecoute.socket, &erreur);
  if (!port) return "Adresse locale indisponible : " + erreur;
  if (!platform::nonBloquant(ecoute.socket, &erreur)) return "Configuration socket impossible : " + erreur;
  if (!options.dossierAcces) return "Aucun dossier de données pour le fichier d'accès à l'interface.";
  const std::filesystem::path fichier = *options.dossierAcces / nomFichierAcces(*port);
  if (const auto ecrit = platform::ecrireFichierAtomique(fichier, adresseAvecJeton(*port, options.jeton) + "\n");
      !ecrit)
    return "Impossible d'écrire le fichier d'accès " + fichier.string() + " : " + ecrit.erreur;
  std::cout << "Adresse de l'interface avec son jeton (lisible par ce compte seul) : " << fichier.string() << std::endl;
  pret(*port);
  while (!arret.load()) {
    // The wait only wakes us early: every connection waiting is taken after it, whatever it said, so that a
    // readiness the poll missed delays a request by one wait at most instead of leaving it in the backlog until the
    // next connection comes.
    platform::attendreLisible(ecoute.socket, 200);
    for (auto a = platform::accepter(ecoute.socket); a.etat == platform::Acceptation::Connexion;
         a = platform::accepter(ecoute.socket)) {
      // Each connection thread owns its copies: the table and options stay alive for it even once this function
      // has returned and the process is on its way out.
      try {
        std::thread(servirConnexion, std::move(a.socket), options, *port, pont).detach();
      } catch (...) {
        // No thread: the connection closes and the client retries; the server keeps accepting.
      }
    }
  }
  // The token dies with this process: its address is of no use to anyone any more.
  std::error_code ignore;
  std::filesystem::remove(fichier, ignore);
  return {};
}

}  // namespace korval::shell
