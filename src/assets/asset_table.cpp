#include "assets/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace korval::assets {

namespace {
const Entree* chercher(std::span<const Entree> t, std::string_view chemin) {
  auto it = std::find_if(t.begin(), t.end(), [&](const Entree& e) { return e.chemin == chemin; });
  return it == t.end() ? nullptr : &*it;
}

bool finitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}
}  // namespace

const Entree* trouver(std::string_view chemin) { return chercher(table(), chemin); }

const Entree* resoudre(std::string_view chemin) { return resoudre(table(), chemin); }

const Entree* resoudre(std::span<const Entree> t, std::string_view chemin) {
  std::string c(chemin);
  if (c.empty() || c.front() != '/') c.insert(c.begin(), '/');
  if (auto* e = chercher(t, c)) return e;
  if (auto* e = chercher(t, c + ".html")) return e;
  const std::string sansBarre = finitPar(c, "/") ? c.substr(0, c.size() - 1) : c;
  if (auto* e = chercher(t, sansBarre + "/index.html")) return e;
  return chercher(t, "/index.html");
}

std::optional<std::string> decompresser(const Entree& entree) {
  std::string sortie;
  BrotliDecoderState* etat = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!etat) return std::nullopt;
  std::size_t disponible = entree.taille;
  const uint8_t* suivant = entree.donnees;
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  char tampon[65536];
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t libre = sizeof tampon;
    auto* sortieP = reinterpret_cast<uint8_t*>(tampon);
    r = BrotliDecoderDecompressStream(etat, &disponible, &suivant, &libre, &sortieP, nullptr);
    sortie.append(tampon, sizeof tampon - libre);
  }
  BrotliDecoderDestroyInstance(etat);
  if (r != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
  return sortie;
}

}  // namespace korval::assets
