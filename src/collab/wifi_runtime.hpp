#pragma once
// Shared collaboration runtime: registered once at start-up and shared by the command handlers and the server's
// threads. The running flag lives outside the lock; everything else is guarded by the one mutex.
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korval::collab {

struct EtatServeur {
  std::string app_nom = "KORVAL";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.korval.app";
  nlohmann::json structure = nlohmann::json::object();
  std::vector<nlohmann::json> comptes;
  std::vector<nlohmann::json> invitations;
  nlohmann::json tables = nlohmann::json::object();
  std::vector<nlohmann::json> tombstones;
  std::vector<nlohmann::json> sessions;
  std::vector<nlohmann::json> file_mutations;  // accepted, not yet pulled by the principal
  std::vector<std::string> applied_op_uuids;
  std::string ip = "127.0.0.1";
  std::uint16_t port = 47820;
  std::uint64_t revision = 0;
  bool comptes_modifies = false;
  bool invitations_modifiees = false;
};

struct WifiRuntime {
  std::shared_ptr<std::atomic<bool>> actif = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::mutex> verrou = std::make_shared<std::mutex>();
  std::shared_ptr<EtatServeur> etat = std::make_shared<EtatServeur>();
};

}  // namespace korval::collab
