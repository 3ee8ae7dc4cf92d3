#include "shell/sondes.hpp"

#include <nlohmann/json.hpp>

namespace korval::shell {

std::string ligneMesurePeinture(std::string_view detail, double totalMs, bool gpu) {
  // The page's clock and ours run at the same rate: each page-side instant maps back onto process time.
  double peinture = 0, face = 0, fin = 0;
  const auto j = nlohmann::json::parse(detail, nullptr, false);
  if (j.is_object() && j.value("peinture", nlohmann::json()).is_number() &&
      j.value("face", nlohmann::json()).is_number() && j.value("fin", nlohmann::json()).is_number()) {
    peinture = j["peinture"].get<double>();
    face = j["face"].get<double>();
    fin = j["fin"].get<double>();
  }
  const auto depuisDebut = [&](double instant) { return std::to_string(static_cast<long>(totalMs - (fin - instant))); };
  // Page-side times (ms from navigation start) tell the page's share from the process and web view start-up.
  return "PEINTURE_MS " + depuisDebut(peinture) + " FACE_MS " + depuisDebut(face) + " COMPOSITION " +
         (gpu ? "gpu" : "cpu") + " " + std::string(detail);
}

}  // namespace korval::shell
