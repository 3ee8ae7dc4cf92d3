#pragma once
// The interface's files, Brotli-compressed into the executable at build time. Nothing is read from disk:
// each file is decompressed only when somebody asks for it.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korval::assets {

struct Entree {
  std::string_view chemin;       // absolute, "/index.html"
  const unsigned char* donnees;  // Brotli stream
  std::size_t taille;
  std::string_view typeMedia;
};

// Provided by the generated table (or a test's own table).
std::span<const Entree> table();

const Entree* trouver(std::string_view chemin);

// Path, then path + ".html", then path + "/index.html", then "/index.html".
const Entree* resoudre(std::string_view chemin);
const Entree* resoudre(std::span<const Entree> table, std::string_view chemin);

std::optional<std::string> decompresser(const Entree& entree);

std::string_view typeMediaPour(std::string_view chemin);

}  // namespace korval::assets
