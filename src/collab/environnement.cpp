#include <chrono>

#include "collab/contexte.hpp"
#include "collab/ecrivain.hpp"
#include "platform/dossier_etat.hpp"

namespace korval::collab {

std::shared_ptr<const Environnement> environnementSysteme() {
  static const auto env = [] {
    auto e = std::make_shared<Environnement>();
    e->maintenantMs = [] {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      return static_cast<std::int64_t>(ms < 0 ? 0 : ms);
    };
    e->dossierEtat = [](const std::string& paquet) { return platform::dossierEtatCollab(paquet); };
    // Usual gateway addresses of home routers, phone hotspots and Windows' shared connection, then a public one.
    e->candidatsLan = {"192.168.1.1:80", "192.168.0.1:80", "192.168.137.1:80", "192.168.43.1:80",
                       "10.0.0.1:80",    "172.16.0.1:80",  "8.8.8.8:80"};
    e->ecrivain = std::make_shared<EcrivainDiffere>();
    return std::shared_ptr<const Environnement>(std::move(e));
  }();
  return env;
}

}  // namespace korval::collab
