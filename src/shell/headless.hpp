#pragma once
// Headless mode: the interface and the bridge on a loopback HTTP port, for a browser on this machine.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "bridge/appels.hpp"

namespace korval::shell {

inline constexpr std::uint16_t kPortInterfaceParDefaut = 47810;

struct OptionsHeadless {
  std::uint16_t port = kPortInterfaceParDefaut;  // 0: any free port
  std::string jeton;                             // 64 hex digits
};

// The page is ours only under the names of this machine: a Host header naming anything else may be a page of
// another site whose name was pointed at 127.0.0.1 (DNS rebinding). It gets the interface as any browser would,
// without the bridge and its token, and no call is answered for it.
bool hoteLocal(std::string_view hote, std::uint16_t port);
// An invoke must come from our own page, under either loopback spelling.
bool origineLocale(std::string_view origine, std::uint16_t port);

// Serves until `arret` becomes true. `pret` receives the bound port once listening. Returns an error text or "".
std::string servirHeadless(const OptionsHeadless& options, const bridge::Pont& pont, const std::atomic<bool>& arret,
                           const std::function<void(std::uint16_t)>& pret);

}  // namespace korval::shell
