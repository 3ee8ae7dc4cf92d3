#include "collab/serveur.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "collab/echange.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/routes.hpp"
#include "collab/sessions.hpp"
#include "platform/udp.hpp"

namespace korval::collab {

namespace {
constexpr int kFileEcoute = 1024;
constexpr std::size_t kAttenteMax = 4096;  // accepted connections waiting for their first bytes
constexpr std::int64_t kSilenceMaxMs = 5000;

std::int64_t horlogeMonotoneMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct EnAttente {
  std::shared_ptr<platform::Socket> socket;
  std::int64_t depuisMs;
  bool pret = false;
};

// A connection gets its thread once it has something to say: an idle phone (or a thousand) holds a file
// descriptor, not a thread, and the threads stay bounded. One that says nothing for 5 s is dropped.
bool lancer(EnAttente& c, const WifiRuntime& rt) {
  auto& enCours = rt.controle->connexionsEnCours;
  if (static_cast<std::size_t>(enCours.load()) >= rt.env->connexionsMax) return false;
  ++enCours;
  try {
    std::thread([s = c.socket, rt]() mutable {
      servirConnexion(std::move(*s), rt);
      --rt.controle->connexionsEnCours;
    }).detach();
    return true;
  } catch (...) {
    --enCours;  // the system refused a thread: the connection waits for the next round
    return false;
  }
}

void boucleAcceptation(platform::Socket ecoute, WifiRuntime rt, std::uint64_t generation) {
  std::deque<EnAttente> attente;
  bool erreur = false;
  auto continuer = [&] { return rt.actif->load() && rt.controle->generation.load() == generation; };
  while (continuer()) {
    erreur = false;
    while (attente.size() < kAttenteMax) {
      auto a = platform::accepter(ecoute);
      if (a.etat != platform::Acceptation::Connexion) {
        erreur = a.etat == platform::Acceptation::Erreur;
        break;
      }
      attente.push_back({std::make_shared<platform::Socket>(std::move(a.socket)), horlogeMonotoneMs()});
    }
    // Oldest first, while threads are available.
    for (auto it = attente.begin(); it != attente.end();) {
      if (!it->pret) {
        ++it;
        continue;
      }
      if (!lancer(*it, rt)) break;
      it = attente.erase(it);
    }
    std::vector<platform::Surveillance> surveillance;
    std::vector<std::size_t> indices;
    const bool accepterEncore = !erreur && attente.size() < kAttenteMax;
    if (accepterEncore) surveillance.push_back({ecoute.fd(), false});
    for (std::size_t i = 0; i < attente.size(); ++i)
      if (!attente[i].pret) {
        surveillance.push_back({attente[i].socket->fd(), false});
        indices.push_back(i);
      }
    if (surveillance.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(erreur ? 60 : 30));
    } else {
      platform::attendreLisibles(surveillance, erreur ? 60 : 30);
    }
    const std::size_t decalage = accepterEncore ? 1 : 0;
    for (std::size_t k = 0; k < indices.size(); ++k)
      if (surveillance[k + decalage].pret) attente[indices[k]].pret = true;
    const auto maintenant = horlogeMonotoneMs();
    std::erase_if(attente, [&](const EnAttente& c) { return !c.pret && maintenant - c.depuisMs >= kSilenceMaxMs; });
  }
  ecoute.fermer();
  // Connections already accepted are still served to their end, as far as threads allow.
  for (auto& c : attente) lancer(c, rt);
  std::lock_guard<std::mutex> g(rt.controle->m);
  --rt.controle->bouclesActives;
  rt.controle->cv.notify_all();
}
}  // namespace

Liaison lier(std::uint16_t port) {
  const std::uint32_t p = port == 0 ? kPortParDefaut : port;
  const std::uint32_t fin = std::min<std::uint32_t>(p + 10, 65535);
  for (std::uint32_t q = p; q < fin; ++q) {
    auto r = platform::ecouterTcp("0.0.0.0", static_cast<std::uint16_t>(q), kFileEcoute);
    if (r.socket.valide()) return {std::move(r.socket), {}};
  }
  auto r = platform::ecouterTcp("0.0.0.0", 0, kFileEcoute);
  if (!r.socket.valide()) return {platform::Socket{}, "Impossible d'ouvrir le port Wi-Fi local : " + r.erreur};
  return {std::move(r.socket), {}};
}

bool adresseLanAcceptable(std::string_view ip) {
  // Dotted decimal as the system writes it: four numbers 0-255.
  unsigned octets[4] = {};
  int n = 0;
  std::size_t i = 0;
  while (n < 4) {
    const std::size_t debut = i;
    unsigned v = 0;
    while (i < ip.size() && ip[i] >= '0' && ip[i] <= '9' && i - debut < 3)
      v = v * 10 + static_cast<unsigned>(ip[i++] - '0');
    if (i == debut || v > 255) return false;
    octets[n++] = v;
    if (n < 4) {
      if (i >= ip.size() || ip[i] != '.') return false;
      ++i;
    }
  }
  if (i != ip.size()) return false;
  const bool zero = octets[0] == 0 && octets[1] == 0 && octets[2] == 0 && octets[3] == 0;
  return octets[0] != 127 && !zero && !(octets[0] == 169 && octets[1] == 254);
}

std::string adresseLan(const std::vector<std::string>& candidats) {
  for (const auto& c : candidats)
    if (auto ip = platform::adresseLocaleVers(c); ip && adresseLanAcceptable(*ip)) return *ip;
  return "127.0.0.1";
}

nlohmann::json statut(const WifiRuntime& rt) {
  const bool actif = rt.actif->load();
  std::lock_guard<std::mutex> g(*rt.verrou);
  const auto& e = *rt.etat;
  return {{"actif", actif},
          {"ip", e.ip},
          {"port", e.port},
          {"url_base", actif ? "http://" + e.ip + ":" + std::to_string(e.port) : std::string()},
          {"sessions", sessionsActives(e, rt.env->maintenantMs())},
          {"revision", e.revision}};
}

Demarrage demarrer(const WifiRuntime& rt, std::uint16_t port, std::string_view snapshotJson) {
  std::lock_guard<std::mutex> demarrage(rt.controle->demarrage);
  const nlohmann::json snapshot = nlohmann::json::parse(snapshotJson, nullptr, false);
  if (!snapshot.is_discarded()) {
    std::lock_guard<std::mutex> g(*rt.verrou);
    appliquerSnapshot(*rt.etat, snapshot);
    chargerEtat(*rt.etat, *rt.env, rt.env->maintenantMs());
    chargerFile(*rt.etat, *rt.env);
  }
  if (rt.actif->load()) return {statut(rt), {}};

  auto liaison = lier(port);
  if (!liaison.socket.valide()) return {std::nullopt, liaison.erreur};
  std::string erreur;
  const auto portLocal = platform::portLocal(liaison.socket, &erreur);
  if (!portLocal) return {std::nullopt, "Adresse locale indisponible : " + erreur};
  if (!platform::nonBloquant(liaison.socket, &erreur))
    return {std::nullopt, "Configuration socket impossible : " + erreur};
  const std::string ip = adresseLan(rt.env->candidatsLan);
  {
    std::lock_guard<std::mutex> g(*rt.verrou);
    rt.etat->ip = ip;
    rt.etat->port = *portLocal;
  }
  const auto generation = ++rt.controle->generation;
  rt.actif->store(true);
  {
    std::lock_guard<std::mutex> g(rt.controle->m);
    ++rt.controle->bouclesActives;
  }
  try {
    std::thread(boucleAcceptation, std::move(liaison.socket), rt, generation).detach();
  } catch (const std::exception& e) {
    rt.actif->store(false);
    std::lock_guard<std::mutex> g(rt.controle->m);
    --rt.controle->bouclesActives;
    return {std::nullopt, std::string("Impossible de démarrer le serveur Wi-Fi local : ") + e.what()};
  }
  return {statut(rt), {}};
}

void arreter(const WifiRuntime& rt) {
  rt.actif->store(false);
  std::unique_lock<std::mutex> g(rt.controle->m);
  rt.controle->cv.wait_for(g, std::chrono::seconds(1), [&] { return rt.controle->bouclesActives == 0; });
}

}  // namespace korval::collab
