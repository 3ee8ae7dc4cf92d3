/*
 * Checks that construireSurThread8Mio runs the builder on a thread whose stack is at least 8 MiB
 * and returns the built Configuration, and that an exception from the builder comes back as erreur
 * text with no config.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

#include "app/config.hpp"

using namespace korval::app;

TEST(Demarrage, ConfigurationConstruiteSurUnePileDe8Mio) {
  std::size_t pile = 0;
  const auto r = construireSurThread8Mio([&pile] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &pile);
    pthread_attr_destroy(&attr);
    return configurationParDefaut();
  });
  ASSERT_TRUE(r.config.has_value()) << r.erreur;
  EXPECT_GE(pile, 8u * 1024u * 1024u);
  EXPECT_EQ(r.config->identifiant, "com.korval.festivo");
  EXPECT_EQ(r.config->version, "1.0.1");
  EXPECT_EQ(r.config->fenetre.largeur, 1200);
  EXPECT_EQ(r.config->fenetre.hauteurMin, 560);
  EXPECT_GT(r.config->nombreFichiers, 0u);
}

TEST(Demarrage, UnEchecDeConstructionEstRapporteSansTuerLeProcessus) {
  const auto r = construireSurThread8Mio([]() -> Configuration { throw std::runtime_error("table vide"); });
  EXPECT_FALSE(r.config.has_value());
  // threadImpossible stays false here because the thread did start and only the builder failed.
  EXPECT_FALSE(r.threadImpossible);
  EXPECT_EQ(r.erreur, "table vide");
}
