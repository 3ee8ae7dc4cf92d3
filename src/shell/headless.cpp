#include "shell/headless.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include "app/identity.hpp"
#include "bridge/endpoint.hpp"
#include "platform/socket.hpp"
#include "shell/pages.hpp"

namespace korval::shell {

namespace {

constexpr std::size_t kTeteMax = 64 * 1024;
constexpr std::size_t kCorpsMax = 256u * 1024u * 1024u;  // saves carry whole files in Base64

struct Requete {
  std::string methode, cible;
  std::map<std::string, std::string> entetes;  // lower-case names
  std::string corps;
};

std::string minuscules(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string_view rogner(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool lireRequete(const platform::Socket& s, Requete& r) {
  std::string tampon;
  char bloc[16384];
  std::size_t finTete;
  for (;;) {
    finTete = tampon.find("\r\n\r\n");
    if (finTete != std::string::npos) break;
    if (tampon.size() > kTeteMax) return false;
    const long n = platform::lire(s, bloc, sizeof bloc);
    if (n <= 0) return false;
    tampon.append(bloc, static_cast<std::size_t>(n));
  }
  std::string_view tete(tampon.data(), finTete);
  const auto finLigne = tete.find("\r\n");
  std::string_view ligne = tete.substr(0, finLigne);
  const auto e1 = ligne.find(' ');
  const auto e2 = ligne.find(' ', e1 == std::string_view::npos ? 0 : e1 + 1);
  if (e1 == std::string_view::npos || e2 == std::string_view::npos) return false;
  r.methode = ligne.substr(0, e1);
  r.cible = ligne.substr(e1 + 1, e2 - e1 - 1);
  std::string_view reste = finLigne == std::string_view::npos ? std::string_view{} : tete.substr(finLigne + 2);
  while (!reste.empty()) {
    const auto fin = reste.find("\r\n");
    std::string_view l = reste.substr(0, fin);
    const auto dp = l.find(':');
    if (dp != std::string_view::npos) r.entetes[minuscules(std::string(rogner(l.substr(0, dp))))] = rogner(l.substr(dp + 1));
    if (fin == std::string_view::npos) break;
    reste.remove_prefix(fin + 2);
  }
  std::size_t longueur = 0;
  if (auto it = r.entetes.find("content-length"); it != r.entetes.end()) {
    try {
      longueur = std::stoull(it->second);
    } catch (...) {
      return false;
    }
    if (longueur > kCorpsMax) return false;
  }
  r.corps = tampon.substr(finTete + 4);
  while (r.corps.size() < longueur) {
    const long n = platform::lire(s, bloc, sizeof bloc);
    if (n <= 0) return false;
    r.corps.append(bloc, static_cast<std::size_t>(n));
  }
  r.corps.resize(longueur);
  return true;
}

std::string_view raison(int statut) {
  switch (statut) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Internal Server Error";
  }
}

void repondre(const platform::Socket& s, int statut, std::string_view type, std::string_view corps, bool tete = false) {
  std::string r = "HTTP/1.1 " + std::to_string(statut) + " " + std::string(raison(statut)) + "\r\n";
  r += "Content-Type: " + std::string(type) + "\r\n";
  r += "Content-Length: " + std::to_string(corps.size()) + "\r\n";
  r += "Content-Security-Policy: " + std::string(app::kPolitiqueSecurite) + "\r\n";
  r += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
  if (!tete) r += corps;
  platform::ecrireTout(s, r);
}

void servirConnexion(platform::Socket s, const OptionsHeadless& options, std::uint16_t port,
                     const bridge::TableCommandes& table) {
  platform::delais(s, 10000, 10000);
  Requete r;
  if (!lireRequete(s, r)) {
    repondre(s, 400, "text/plain; charset=utf-8", "Requête invalide");
    return;
  }
  const std::string_view chemin = cheminSeul(r.cible);
  if (chemin == bridge::kCheminInvoke) {
    if (r.methode != "POST") return repondre(s, 405, "application/json", R"({"ok":false,"erreur":"Méthode non autorisée."})");
    const std::string origine = "http://127.0.0.1:" + std::to_string(port);
    if (auto it = r.entetes.find("origin"); it != r.entetes.end() && it->second != origine)
      return repondre(s, 403, "application/json", R"({"ok":false,"erreur":"Accès refusé."})");
    auto it = r.entetes.find(minuscules(std::string(bridge::kEnteteJeton)));
    const auto rep = bridge::traiterRequeteBridge(table, options.jeton, it == r.entetes.end() ? "" : it->second, r.corps);
    return repondre(s, rep.statut, "application/json; charset=utf-8", rep.corps);
  }
  if (r.methode != "GET" && r.methode != "HEAD") return repondre(s, 405, "text/plain; charset=utf-8", "Méthode non autorisée");
  const Fichier f = servirFichier(chemin, options.jeton);
  repondre(s, f.statut, f.typeMedia, f.corps, r.methode == "HEAD");
}

}  // namespace

std::string servirHeadless(const OptionsHeadless& options, const bridge::TableCommandes& table,
                           const std::atomic<bool>& arret, const std::function<void(std::uint16_t)>& pret) {
  auto ecoute = platform::ecouterTcp("127.0.0.1", options.port);
  if (!ecoute.socket.valide()) return "Impossible d'ouvrir le port de l'interface : " + ecoute.erreur;
  std::string erreur;
  const auto port = platform::portLocal(ecoute.socket, &erreur);
  if (!port) return "Adresse locale indisponible : " + erreur;
  if (!platform::nonBloquant(ecoute.socket, &erreur)) return "Configuration socket impossible : " + erreur;
  pret(*port);
  while (!arret.load()) {
    if (!platform::attendreLisible(ecoute.socket, 200)) continue;
    auto a = platform::accepter(ecoute.socket);
    if (a.etat != platform::Acceptation::Connexion) continue;
    // Connections are short (one request each); the table and options outlive every thread because this
    // function only returns when the process is about to exit.
    try {
      std::thread(servirConnexion, std::move(a.socket), std::cref(options), *port, std::cref(table)).detach();
    } catch (...) {
      // No thread: the connection closes and the client retries; the server keeps accepting.
    }
  }
  return {};
}

}  // namespace korval::shell
