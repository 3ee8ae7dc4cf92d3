#pragma once
// Headless mode: the interface and the bridge on a loopback HTTP port, for a browser on this machine.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/appels.hpp"

namespace korval::shell {

inline constexpr std::uint16_t kPortInterfaceParDefaut = 47810;

// Who may drive the host. Any process of any account on this machine can reach the loopback port, so the page it
// serves never carries the bridge token. The token goes into a file only this account can read (0600, in the
// state folder), as the page's address with the token in its query (…/?pont=<token>); the console shows the file's
// path, never the token. The person opens that address; the page keeps the token for its tab and drops it from
// the address bar. A call without the token is refused.
// Named by its port: two hosts of one account (or the test suites' hosts, in parallel) never share one.
std::filesystem::path nomFichierAcces(std::uint16_t port);  // "acces-interface-<port>.txt"
// The state folder, where the access file goes; nullopt when the environment names no data folder.
std::optional<std::filesystem::path> dossierAccesParDefaut();
// "http://127.0.0.1:<port>/?pont=<token>"
std::string adresseAvecJeton(std::uint16_t port, std::string_view jeton);

struct OptionsHeadless {
  std::uint16_t port = kPortInterfaceParDefaut;  // 0: any free port
  std::string jeton;                             // 64 hex digits
  // Folder of the access file, written once the port is known and removed when serving stops; the start fails
  // without one.
  std::optional<std::filesystem::path> dossierAcces = dossierAccesParDefaut();
};

// An invoke is answered only under the names of this machine: a Host header naming anything else may be a page of
// another site whose name was pointed at 127.0.0.1 (DNS rebinding).
bool hoteLocal(std::string_view hote, std::uint16_t port);
// An invoke must come from our own page, under either loopback spelling.
bool origineLocale(std::string_view origine, std::uint16_t port);

// Serves until `arret` becomes true. `pret` receives the bound port once listening and the access file written
// (its path printed). Returns an error text or "".
std::string servirHeadless(const OptionsHeadless& options, const bridge::Pont& pont, const std::atomic<bool>& arret,
                           const std::function<void(std::uint16_t)>& pret);

}  // namespace korval::shell
