#pragma once
// The file content a save command receives: its Base64 decoded, and held against the length the page says the file
// has. A page that could not build the whole text (a string longer than its engine allows) would otherwise have an
// empty or cut file written and reported as saved.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace korval::files {

// The bytes of "contenuBase64", or nullopt with the error text in `erreur`: a character outside the alphabet, or,
// when the optional "octetsAttendus" is given, a decoded length other than that one.
std::optional<std::string> contenuRecu(const nlohmann::json& args, std::string& erreur);

}  // namespace korval::files
