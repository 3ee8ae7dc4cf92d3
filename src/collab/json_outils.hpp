#pragma once
// Reading the loosely typed JSON that browsers and the principal send: absent or mistyped members read as the
// neutral value instead of throwing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korval::collab {

using nlohmann::json;

// A member that is a text, else "".
std::string texteDe(const json& objet, std::string_view cle);
const json* membre(const json& objet, std::string_view cle);

// The largest integer the interface's numbers hold exactly (2^53 - 1): versions and revisions stay at or below it.
inline constexpr std::uint64_t kEntierSurMax = (std::uint64_t{1} << 53) - 1;

// A JSON integer that is non-negative (floats and negative numbers are not).
std::optional<std::uint64_t> entierNonNegatif(const json& v);
std::optional<std::uint64_t> entierNonNegatif(const json& objet, std::string_view cle);

bool estVrai(const json& objet, std::string_view cle);

// Compact text; strings that somehow hold invalid UTF-8 are repaired rather than thrown on.
std::string compact(const json& v);

// A body that is not valid JSON counts as an empty object.
json lireCorps(std::string_view corps);

}  // namespace korval::collab
