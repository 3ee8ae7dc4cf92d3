#pragma once
// A file too large for one call (a page's longest string, the headless host's body cap) arrives in pieces, in
// order, each appended to a hidden temporary file beside its target; the piece that completes the announced length
// puts the file under its name atomically, as a file written in one call is. Nothing keeps state between calls but
// that temporary file: a piece that does not start where the file stands is refused and the file dropped.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "bridge/dispatcher.hpp"

namespace korval::files {

// Arguments beside the target's own: "contenuBase64" (this piece), "position" (where it starts in the file, 0 for
// the first, which also drops a leftover of an interrupted save) and "octetsAttendus" (the whole file's length).
// Answers null while pieces are expected, the target's path as text once it is complete.
bridge::Resultat ecrireMorceau(const std::filesystem::path& cible, bool prive, const nlohmann::json& args);

// A whole number argument (a position, a length): nullopt when missing, negative or not an integer.
std::optional<std::uint64_t> entierPositif(const nlohmann::json& args, const char* nom);

// The temporary file a save in pieces grows before it takes the target's name.
std::filesystem::path temporaireMorceaux(const std::filesystem::path& cible);

}  // namespace korval::files
