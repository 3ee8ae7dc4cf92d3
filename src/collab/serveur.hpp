#pragma once
// Lifecycle of the collaboration server: binding with the port walk, the LAN address, the accept loop and its
// connection threads, start, stop and status.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/contexte.hpp"
#include "platform/socket.hpp"

namespace korval::collab {

inline constexpr std::uint16_t kPortParDefaut = 47820;

// What the server may hold open, derived from how many descriptors the process may: the connections being read or
// waiting for a thread (`attente`), those being answered (`simultanees`), and per client address, waiting ones
// included (`parAdresse`). A reserve is kept out of it for the state and queue files, the bridge and the window:
// 128 descriptors, or an eighth of the limit when that is more. Never above the environment's own caps.
inline constexpr std::size_t kReserveDescripteurs = 128;
inline constexpr std::size_t kBudgetMin = 16;     // a limit below the reserve still lets a few phones in
inline constexpr std::size_t kAttenteMax = 4096;  // waiting connections, however high the limit
struct Plafonds {
  std::size_t attente = 0;
  std::size_t simultanees = 0;
  std::size_t parAdresse = 0;
};
Plafonds plafondsPour(std::size_t limiteDescripteurs, const Environnement& env);

struct Liaison {
  platform::Socket socket;
  std::string erreur;
};
// Ports p to p+9 (never above 65534), p being 47820 when port is 0; then a port chosen by the system.
Liaison lier(std::uint16_t port);

// An address collaborators can reach: IPv4, not loopback, not 0.0.0.0, not link-local.
bool adresseLanAcceptable(std::string_view ip);
std::string adresseLan(const std::vector<std::string>& candidats);

// With "port_precedent" while the server runs on another port than the one it listened on last time, and with
// "panne_disque" ("plein" or "ecriture") while the disk refuses the phones' changes.
nlohmann::json statut(const ContexteCollaboration& rt);

// Reads the state folder's files into memory the first time that folder is used by this process (afterwards memory
// is newer than the files): at start, and before any command that would write them.
void chargerDossierUneFois(const ContexteCollaboration& rt);

struct Demarrage {
  std::optional<nlohmann::json> statut;
  std::string erreur;
};
// Takes again the port remembered from the last start when it is free; otherwise the walk of lier(port).
Demarrage demarrer(const ContexteCollaboration& rt, std::uint16_t port, std::string_view snapshotJson);

// Clears the running flag and waits (briefly) until the accept loop has let go of its port, so that a restart
// gets the same port back; then waits until the state file holds the last state.
void arreter(const ContexteCollaboration& rt);

// Waits until the background writer has put the last state on disk (stop, exit).
void ecrireEnAttente(const ContexteCollaboration& rt);

}  // namespace korval::collab
