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

// The head only; the body is read once the request has passed its checks.
bool lireTete(const platform::Socket& s, Requete& r) {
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
    if (dp != std::string_view::npos)
      r.entetes[minuscules(std::string(rogner(l.substr(0, dp))))] = rogner(l.substr(dp + 1));
    if (fin == std::string_view::npos) break;
    reste.remove_prefix(fin + 2);
  }
  r.corps = tampon.substr(finTete + 4);
  return true;
}

bool lireCorps(const platform::Socket& s, Requete& r) {
  std::size_t longueur = 0;
  if (auto it = r.entetes.find("content-length"); it != r.entetes.end()) {
    const auto& v = it->second;
    if (v.empty() || v.size() > 12 || !std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); }))
      return false;
    longueur = std::stoull(v);
    if (longueur > kCorpsMax) return false;
  }
  char bloc[16384];
  while (r.corps.size() < longueur) {
    const long n = platform::lire(s, bloc, sizeof bloc);
    if (n <= 0) return false;
    r.corps.append(bloc, static_cast<std::size_t>(n));
  }
  r.corps.resize(longueur);
  return true;
}

std::string entete(const Requete& r, const std::string& nom) {
  const auto it = r.entetes.find(nom);
  return it == r.entetes.end() ? std::string() : it->second;
}

std::string_view raison(int statut) {
  switch (statut) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    default:
      return "Internal Server Error";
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

void servirConnexion(platform::Socket s, const OptionsHeadless& options, std::uint16_t port, const bridge::Pont& pont) {
  platform::delais(s, 10000, 10000);
  Requete r;
  if (!lireTete(s, r)) {
    repondre(s, 400, "text/plain; charset=utf-8", "Requête invalide");
    return;
  }
  const bool local = hoteLocal(entete(r, "host"), port);
  const std::string_view chemin = cheminSeul(r.cible);
  if (chemin == bridge::kCheminInvoke) {
    const std::string refus = R"({"ok":false,"erreur":"Accès refusé."})";
    if (r.methode != "POST")
      return repondre(s, 405, "application/json", R"({"ok":false,"erreur":"Méthode non autorisée."})");
    if (!local || !origineLocale(entete(r, "origin"), port)) return repondre(s, 403, "application/json", refus);
    // Checked before the body is read: without the token nobody gets to send us megabytes.
    const std::string jeton = entete(r, minuscules(std::string(bridge::kEnteteJeton)));
    if (!bridge::jetonValide(options.jeton, jeton)) return repondre(s, 403, "application/json", refus);
    if (!lireCorps(s, r)) return repondre(s, 400, "text/plain; charset=utf-8", "Requête invalide");
    bridge::ReponseHttp rep;
    {
      const bridge::AppelsEnCours::Jeton enVol(pont.appels);
      rep = bridge::traiterRequeteBridge(*pont.table, options.jeton, jeton, r.corps);
    }
    return repondre(s, rep.statut, "application/json; charset=utf-8", rep.corps);
  }
  if (r.methode != "GET" && r.methode != "HEAD")
    return repondre(s, 405, "text/plain; charset=utf-8", "Méthode non autorisée");
  // Under another name the page is served as to any browser: without the bridge and its token.
  const Fichier f = servirFichier(chemin, local ? std::string_view(options.jeton) : std::string_view());
  repondre(s, f.statut, f.typeMedia, f.corps, r.methode == "HEAD");
}

}  // namespace

bool hoteLocal(std::string_view hote, std::uint16_t port) {
  const std::string h = minuscules(std::string(hote));
  const std::string p = ":" + std::to_string(port);
  return h == "127.0.0.1" + p || h == "localhost" + p;
}

bool origineLocale(std::string_view origine, std::uint16_t port) {
  const std::string o = minuscules(std::string(origine));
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
  pret(*port);
  while (!arret.load()) {
    if (!platform::attendreLisible(ecoute.socket, 200)) continue;
    auto a = platform::accepter(ecoute.socket);
    if (a.etat != platform::Acceptation::Connexion) continue;
    // Each connection thread owns its copies: the table and options stay alive for it even once this function has
    // returned and the process is on its way out.
    try {
      std::thread(servirConnexion, std::move(a.socket), options, *port, pont).detach();
    } catch (...) {
      // No thread: the connection closes and the client retries; the server keeps accepting.
    }
  }
  return {};
}

}  // namespace korval::shell
