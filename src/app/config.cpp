#include "app/config.hpp"

#include <pthread.h>

#include <exception>
#include <stdexcept>

#include "assets/asset_table.hpp"

namespace korval::app {

namespace {
struct Travail {
  const std::function<Configuration()>* construire;
  ResultatConfig resultat;
};

void* executer(void* p) {
  auto* t = static_cast<Travail*>(p);
  try {
    t->resultat.config = (*t->construire)();
  } catch (const std::exception& e) {
    t->resultat.erreur = e.what();
  } catch (...) {
    t->resultat.erreur = "erreur inconnue";
  }
  return nullptr;
}
}  // namespace

ResultatConfig construireSurThread8Mio(const std::function<Configuration()>& construire) {
  Travail travail{&construire, {}};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return {std::nullopt, "unable to create thread with 8MiB stack", true};
  pthread_attr_setstacksize(&attr, 8u * 1024u * 1024u);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, &executer, &travail);
  pthread_attr_destroy(&attr);
  if (rc != 0) return {std::nullopt, "unable to create thread with 8MiB stack", true};
  pthread_join(thread, nullptr);
  return std::move(travail.resultat);
}

Configuration configurationParDefaut() {
  Configuration c;
  c.nomProduit = std::string(kNomProduit);
  c.identifiant = std::string(kIdentifiant);
  c.version = std::string(kVersion);
  c.politiqueSecurite = std::string(kPolitiqueSecurite);
  c.nombreFichiers = assets::table().size();
  if (!assets::trouver("/index.html")) throw std::runtime_error("la table des fichiers ne contient pas /index.html");
  return c;
}

}  // namespace korval::app
