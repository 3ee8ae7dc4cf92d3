#pragma once
// Headless mode: the interface and the bridge on a loopback HTTP port, for a browser on this machine.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "bridge/dispatcher.hpp"

namespace korval::shell {

inline constexpr std::uint16_t kPortInterfaceParDefaut = 47810;

struct OptionsHeadless {
  std::uint16_t port = kPortInterfaceParDefaut;  // 0: any free port
  std::string jeton;                              // 64 hex digits
};

// Serves until `arret` becomes true. `pret` receives the bound port once listening. Returns an error text or "".
std::string servirHeadless(const OptionsHeadless& options, const bridge::TableCommandes& table,
                           const std::atomic<bool>& arret, const std::function<void(std::uint16_t)>& pret);

}  // namespace korval::shell
