// A small embedded table for the host's unit tests, compressed at start-up so the suites do not depend on the
// interface build.
#include <brotli/encode.h>

#include <string>
#include <vector>

#include "assets/asset_table.hpp"

namespace korval::assets {

namespace {
struct Fichier {
  std::string chemin, contenu, compresse;
};

std::vector<Fichier>& fichiers() {
  static std::vector<Fichier> f = [] {
    std::vector<Fichier> v = {
        {"/index.html", "<!doctype html><html><head><title>T</title></head><body>accueil</body></html>", {}},
        {"/assets/app.js", "console.log('app');", {}},
        {"/aide.html", "<p>aide</p>", {}},
        {"/docs/index.html", "<p>docs</p>", {}},
    };
    for (auto& x : v) {
      std::size_t taille = BrotliEncoderMaxCompressedSize(x.contenu.size()) + 16;
      x.compresse.resize(taille);
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, x.contenu.size(),
                            reinterpret_cast<const uint8_t*>(x.contenu.data()), &taille,
                            reinterpret_cast<uint8_t*>(x.compresse.data()));
      x.compresse.resize(taille);
    }
    return v;
  }();
  return f;
}
}  // namespace

std::span<const Entree> table() {
  static std::vector<Entree> t = [] {
    std::vector<Entree> v;
    for (const auto& f : fichiers())
      v.push_back({f.chemin, reinterpret_cast<const unsigned char*>(f.compresse.data()), f.compresse.size(),
                   typeMediaPour(f.chemin)});
    return v;
  }();
  return t;
}

}  // namespace korval::assets
