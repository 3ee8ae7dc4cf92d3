#pragma once
// Reading JSON that comes from outside (the page, a collaborator, a published snapshot) with its nesting bounded.
// Copying, comparing and writing a JSON value recurse into it: a few megabytes of "[" would exhaust a thread's
// stack and take the whole host down. Nothing this product exchanges nests anywhere near the bound.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korval::bridge {

inline constexpr int kProfondeurJsonMax = 128;

// Arrays and objects nested at most `maximum` deep (brackets inside strings do not count). Linear, no recursion.
bool profondeurRaisonnable(std::string_view texte, int maximum = kProfondeurJsonMax);

// The parsed value, or nullopt with a French description of the fault in `erreur` (when given).
std::optional<nlohmann::json> lireJsonBorne(std::string_view texte, std::string* erreur = nullptr);

}  // namespace korval::bridge
