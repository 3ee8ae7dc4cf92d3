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

struct Liaison {
  platform::Socket socket;
  std::string erreur;
};
// Ports p to p+9 (never above 65534), p being 47820 when port is 0; then a port chosen by the system.
Liaison lier(std::uint16_t port);

// An address collaborators can reach: IPv4, not loopback, not 0.0.0.0, not link-local.
bool adresseLanAcceptable(std::string_view ip);
std::string adresseLan(const std::vector<std::string>& candidats);

nlohmann::json statut(const ContexteCollaboration& rt);

struct Demarrage {
  std::optional<nlohmann::json> statut;
  std::string erreur;
};
Demarrage demarrer(const ContexteCollaboration& rt, std::uint16_t port, std::string_view snapshotJson);

// Clears the running flag and waits (briefly) until the accept loop has let go of its port, so that a restart
// gets the same port back; then waits until the state file holds the last state.
void arreter(const ContexteCollaboration& rt);

// Waits until the background writer has put the last state on disk (stop, exit).
void ecrireEnAttente(const ContexteCollaboration& rt);

}  // namespace korval::collab
