#include "collab/serveur.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "bridge/json_borne.hpp"
#include "collab/ecrivain.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/memoire_serveur.hpp"
#include "collab/panne_disque.hpp"
#include "collab/routes.hpp"
#include "collab/sel_fictif.hpp"
#include "collab/sessions.hpp"
#include "collab/synchronisation.hpp"
#include "platform/allocateur.hpp"
#include "platform/descripteurs.hpp"
#include "platform/random.hpp"
#include "platform/udp.hpp"

namespace korval::collab {

namespace {
constexpr int kFileEcoute = 1024;
constexpr auto kSilenceMax = std::chrono::seconds(5);
constexpr std::size_t kLectureBoucle = 64 * 1024;

using Horloge = std::chrono::steady_clock;

// One open connection counted against its client address, for as long as this object lives (moved into the
// connection's thread with it).
class PlaceAdresse {
 public:
  PlaceAdresse() = default;
  PlaceAdresse(std::shared_ptr<ControleServeur> c, std::string adresse)
      : c_(std::move(c)), adresse_(std::move(adresse)) {}
  PlaceAdresse(PlaceAdresse&& o) noexcept : c_(std::move(o.c_)), adresse_(std::move(o.adresse_)) {}
  PlaceAdresse& operator=(PlaceAdresse&& o) noexcept {
    if (this != &o) {
      rendre();
      c_ = std::move(o.c_);
      adresse_ = std::move(o.adresse_);
    }
    return *this;
  }
  ~PlaceAdresse() { rendre(); }
  const std::string& adresse() const { return adresse_; }
  void rendre() {
    if (!c_) return;
    {
      auto parAdresse = c_->parAdresse.verrouiller();
      if (auto it = parAdresse->find(adresse_); it != parAdresse->end() && --it->second == 0) parAdresse->erase(it);
    }
    c_.reset();
  }

 private:
  std::shared_ptr<ControleServeur> c_;
  std::string adresse_;
};

std::optional<PlaceAdresse> prendrePlace(const ContexteCollaboration& rt, const Plafonds& plafonds,
                                         const std::string& adresse) {
  {
    auto parAdresse = rt.controle->parAdresse.verrouiller();
    auto& n = (*parAdresse)[adresse];
    if (n >= plafonds.parAdresse) return std::nullopt;
    ++n;
  }
  return PlaceAdresse(rt.controle, adresse);
}

struct EnCours {
  platform::Socket socket;
  PlaceAdresse place;
  LecteurRequete lecteur{plafondCorpsRequete};
  Horloge::time_point accepte, dernierOctet;
  bool abandon = false;
};

// A connection gets a thread only once its whole request is in: an idle phone (or a thousand), or a client
// trickling its head a byte at a time, holds a file descriptor and a buffer, never a thread, and the threads stay
// bounded. The reading happens here, in one poll loop, as the bytes arrive.
bool lancer(EnCours& c, const ContexteCollaboration& rt, const Plafonds& plafonds) {
  auto& enCours = rt.controle->connexionsEnCours;
  if (static_cast<std::size_t>(enCours.load()) >= plafonds.simultanees) return false;
  ++enCours;
  std::shared_ptr<EnCours> travail;
  try {
    travail = std::make_shared<EnCours>(std::move(c));
    std::thread([travail, rt]() mutable {
      servirConnexion(travail->socket, std::move(travail->lecteur), travail->place.adresse(), rt,
                      travail->accepte + std::chrono::milliseconds(rt.env->delaiRequeteMs));
      // The address's place is given back before the client can see the connection close, so that a client
      // reconnecting at once (a browser, a benchmark) finds it free.
      travail->place.rendre();
      travail.reset();
      --rt.controle->connexionsEnCours;
    }).detach();
    return true;
  } catch (...) {
    --enCours;  // the system refused a thread: the connection waits for the next round
    if (travail) c = std::move(*travail);
    return false;
  }
}

// Reads what one readable connection has; false when the connection must be dropped.
bool lireDisponible(EnCours& c, std::vector<char>& tampon, Horloge::time_point maintenant) {
  const long n = platform::lire(c.socket, tampon.data(), tampon.size());
  if (n <= 0) return c.lecteur.finDuFlux() == LecteurRequete::Etat::Complete;
  c.dernierOctet = maintenant;
  return c.lecteur.recevoir(std::string_view(tampon.data(), static_cast<std::size_t>(n))) !=
         LecteurRequete::Etat::Abandon;
}

void boucleAcceptation(platform::Socket ecoute, ContexteCollaboration rt, std::uint64_t generation) {
  std::deque<EnCours> connexions;
  std::vector<char> tampon(kLectureBoucle);
  bool erreur = false;
  auto continuer = [&] { return rt.actif->load() && rt.controle->generation.load() == generation; };
  auto complete = [](const EnCours& c) { return c.lecteur.etat() == LecteurRequete::Etat::Complete; };
  // A whole request must arrive within this: a client trickling a byte now and then is dropped like a silent one.
  const auto requeteMax = std::chrono::milliseconds(rt.env->delaiRequeteMs);
  const Plafonds plafonds = plafondsPour(platform::limiteDescripteurs(), *rt.env);
  while (continuer()) {
    erreur = false;
    while (connexions.size() < plafonds.attente) {
      auto a = platform::accepter(ecoute);
      if (a.etat != platform::Acceptation::Connexion) {
        erreur = a.etat == platform::Acceptation::Erreur;
        break;
      }
      // One client address may not hold more than its share: the others stay reachable whatever it does.
      auto place = prendrePlace(rt, plafonds, a.adresse);
      if (!place) continue;  // closed at once, without an answer
      const auto t = Horloge::now();
      connexions.push_back({std::move(a.socket), std::move(*place), LecteurRequete{plafondCorpsRequete}, t, t});
    }
    // Complete requests get threads, oldest first, while threads are available.
    for (auto it = connexions.begin(); it != connexions.end();) {
      if (!complete(*it)) {
        ++it;
        continue;
      }
      if (!lancer(*it, rt, plafonds)) break;
      it = connexions.erase(it);
    }
    std::vector<platform::Surveillance> surveillance;
    std::vector<std::size_t> indices;
    const bool accepterEncore = !erreur && connexions.size() < plafonds.attente;
    if (accepterEncore) surveillance.push_back({ecoute.fd(), false});
    for (std::size_t i = 0; i < connexions.size(); ++i)
      if (!complete(connexions[i])) {
        surveillance.push_back({connexions[i].socket.fd(), false});
        indices.push_back(i);
      }
    if (surveillance.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(erreur ? 60 : 30));
    } else {
      platform::attendreLisibles(surveillance, erreur ? 60 : 30);
    }
    const auto maintenant = Horloge::now();
    const std::size_t decalage = accepterEncore ? 1 : 0;
    for (std::size_t k = 0; k < indices.size(); ++k)
      if (surveillance[k + decalage].pret && !lireDisponible(connexions[indices[k]], tampon, maintenant))
        connexions[indices[k]].abandon = true;
    // Dropped without an answer: unreadable, silent for 5 s, or not complete within the request's time.
    std::erase_if(connexions, [&](const EnCours& c) {
      return c.abandon ||
             (!complete(c) && (maintenant - c.dernierOctet >= kSilenceMax || maintenant - c.accepte >= requeteMax));
    });
  }
  ecoute.fermer();
  // Connections already accepted are still served to their end (their threads finish reading them), as far as
  // threads allow.
  for (auto& c : connexions) lancer(c, rt, plafonds);
  --*rt.controle->bouclesActives.verrouiller();
  rt.controle->finBoucle.notify_all();
}
}  // namespace

Plafonds plafondsPour(std::size_t limite, const Environnement& env) {
  const std::size_t reserve = std::max(kReserveDescripteurs, limite / 8);
  const std::size_t budget = limite > reserve + kBudgetMin ? limite - reserve : kBudgetMin;
  Plafonds p;
  // A quarter for connections being answered, the rest for those still arriving; an address gets a sixteenth of the
  // waiting room at most, so that sixteen addresses are needed to fill it.
  p.simultanees = std::clamp<std::size_t>(budget / 4, 1, std::max<std::size_t>(env.connexionsMax, 1));
  p.attente = std::clamp<std::size_t>(budget - p.simultanees, 1, kAttenteMax);
  p.parAdresse = std::clamp<std::size_t>(p.attente / 16, 1, std::max<std::size_t>(env.connexionsParAdresse, 1));
  return p;
}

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

nlohmann::json statut(const ContexteCollaboration& rt) {
  const bool actif = rt.actif->load();
  auto verrou = rt.etat->verrouiller();
  const auto& e = *verrou;
  nlohmann::json s = {{"actif", actif},
                      {"ip", e.ip},
                      {"port", e.port},
                      {"url_base", actif ? "http://" + e.ip + ":" + std::to_string(e.port) : std::string()},
                      {"sessions", sessionsActives(e, rt.env->maintenantMs())},
                      {"revision", e.revision}};
  if (actif && e.portNonRepris) s["port_precedent"] = *e.portNonRepris;
  // What the principal's next partial publication starts from (a start may have moved `revision` on since).
  if (e.revisionPubliee) s["revision_publiee"] = *e.revisionPubliee;
  if (auto panne = libellePanne(e)) s["panne_disque"] = *panne;
  return s;
}

void chargerDossierUneFois(const ContexteCollaboration& rt) {
  std::optional<std::filesystem::path> aLire;
  {
    auto etat = rt.etat->verrouiller();
    aLire = dossierFichiers(*etat, *rt.env);
    if (aLire && etat->dossierConnu == *aLire) aLire.reset();
  }
  // Read and parsed with the lock let go; applied (unless the server wrote that folder meanwhile) with it held.
  if (aLire) {
    auto lu = lireDossier(*aLire);
    auto etat = rt.etat->verrouiller();
    appliquerDossier(*etat, std::move(lu), rt.env->maintenantMs());
  }
}

Liaison lierDePreference(std::optional<std::uint16_t> portPrecedent, std::uint16_t port) {
  if (portPrecedent) {
    auto r = platform::ecouterTcp("0.0.0.0", *portPrecedent, kFileEcoute);
    if (r.socket.valide()) return {std::move(r.socket), {}};
  }
  return lier(port);
}

Demarrage demarrer(const ContexteCollaboration& rt, std::uint16_t port, std::string_view snapshotJson) {
  std::lock_guard<std::mutex> demarrage(rt.controle->demarrage);
  // Each request is served on a new thread: without this, hours of phones pulling the tables' copy keep raising the
  // host's resident memory.
  platform::limiterAllocateurAuxArenesPartagees();
  if (auto snapshot = bridge::lireJsonBorne(snapshotJson)) {
    {
      auto etat = rt.etat->verrouiller();
      appliquerSnapshot(*etat, std::move(*snapshot));
    }
    chargerDossierUneFois(rt);
  }
  if (rt.actif->load()) return {statut(rt), {}};

  std::optional<std::filesystem::path> dossier;
  {
    auto etat = rt.etat->verrouiller();
    dossier = dossierFichiers(*etat, *rt.env);
  }
  const MemoireServeur memoire = dossier ? lireMemoire(*dossier) : MemoireServeur{};
  auto liaison = lierDePreference(memoire.port, port);
  if (!liaison.socket.valide()) return {std::nullopt, liaison.erreur};
  std::string erreur;
  const auto portLocal = platform::portLocal(liaison.socket, &erreur);
  if (!portLocal) return {std::nullopt, "Adresse locale indisponible : " + erreur};
  if (!platform::nonBloquant(liaison.socket, &erreur))
    return {std::nullopt, "Configuration socket impossible : " + erreur};
  const std::string ip = adresseLan(rt.env->candidatsLan);
  MemoireServeur nouvelle{*portLocal, memoire.secretSel};
  {
    auto etat = rt.etat->verrouiller();
    etat->ip = ip;
    etat->port = *portLocal;
    etat->portNonRepris = memoire.port && *memoire.port != *portLocal ? memoire.port : std::optional<std::uint16_t>{};
    if (!memoire.secretSel.empty())
      etat->secretSel = memoire.secretSel;
    else if (etat->secretSel.empty())
      etat->secretSel = platform::hexAleatoire(kOctetsSecretSel);
    nouvelle.secretSel = etat->secretSel;
  }
  if (dossier && (nouvelle.port != memoire.port || nouvelle.secretSel != memoire.secretSel))
    ecrireMemoire(*dossier, nouvelle);
  const auto generation = ++rt.controle->generation;
  rt.actif->store(true);
  ++*rt.controle->bouclesActives.verrouiller();
  try {
    std::thread(boucleAcceptation, std::move(liaison.socket), rt, generation).detach();
  } catch (const std::exception& e) {
    rt.actif->store(false);
    --*rt.controle->bouclesActives.verrouiller();
    return {std::nullopt, std::string("Impossible de démarrer le serveur Wi-Fi local : ") + e.what()};
  }
  return {statut(rt), {}};
}

void arreter(const ContexteCollaboration& rt) {
  rt.actif->store(false);
  rt.controle->bouclesActives.verrouiller().attendrePendant(rt.controle->finBoucle, std::chrono::seconds(1),
                                                            [](int n) { return n == 0; });
  ecrireEnAttente(rt);
}

void ecrireEnAttente(const ContexteCollaboration& rt) {
  if (rt.env->ecrivain) rt.env->ecrivain->attendre();
}

}  // namespace korval::collab
