#include "platform/secret.hpp"

namespace korval::platform {

std::optional<std::string> scellerSecret(std::string_view clair) { return std::string(clair); }

std::optional<std::string> desceller(std::string_view scelle) { return std::string(scelle); }

}  // namespace korval::platform
