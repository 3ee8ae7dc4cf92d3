/*
 * Tests the embedded file table. resoudre tries the exact path, then path plus ".html", then path
 * plus "/index.html", adds a missing leading slash, and falls back to "/index.html" for anything
 * else, traversal included. decompresser inflates an entry on demand, and typeMediaPour picks a
 * media type from the extension.
 */
#include <gtest/gtest.h>

#include "assets/asset_table.hpp"

using namespace korval::assets;

TEST(TableFichiers, RegleDeRecherche) {
  struct Cas {
    const char* demande;
    const char* servi;
  };
  const Cas cas[] = {
      {"/index.html", "/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/aide", "/aide.html"},        // path + ".html"
      {"/docs", "/docs/index.html"},  // path + "/index.html"
      {"/docs/", "/docs/index.html"},
      {"/", "/index.html"},
      {"/inconnu/chemin", "/index.html"},  // anything else: the page, never a file from disk
      {"/../../etc/passwd", "/index.html"},
      {"assets/app.js", "/assets/app.js"},
  };
  for (const auto& c : cas) {
    const Entree* e = resoudre(c.demande);
    ASSERT_NE(e, nullptr) << c.demande;
    EXPECT_EQ(e->chemin, c.servi) << c.demande;
  }
}

TEST(TableFichiers, DecompresseALaDemande) {
  const Entree* e = trouver("/assets/app.js");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->typeMedia, "text/javascript; charset=utf-8");
  EXPECT_EQ(decompresser(*e).value_or(""), "console.log('app');");
  // A copy whose taille is set to 2 no longer matches its data, and decompresser must then return
  // no value rather than a cut string.
  Entree abime = *e;
  abime.taille = 2;
  EXPECT_FALSE(decompresser(abime).has_value());
}

TEST(TableFichiers, TypesMedia) {
  EXPECT_EQ(typeMediaPour("/a.svg"), "image/svg+xml");
  EXPECT_EQ(typeMediaPour("/a.png"), "image/png");
  EXPECT_EQ(typeMediaPour("/a.css"), "text/css; charset=utf-8");
  EXPECT_EQ(typeMediaPour("/sans-extension"), "application/octet-stream");
}
