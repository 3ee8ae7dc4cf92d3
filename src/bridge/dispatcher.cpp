#include "bridge/dispatcher.hpp"

#include <exception>

namespace korval::bridge {

namespace {
std::string_view libelle(TypeArgument t) {
  switch (t) {
    case TypeArgument::Texte:
      return "texte";
    case TypeArgument::Booleen:
      return "booléen";
    case TypeArgument::Entier16NonSigne:
      return "entier de 0 à 65535";
  }
  return "?";
}

bool conforme(const nlohmann::json& v, TypeArgument t) {
  switch (t) {
    case TypeArgument::Texte:
      return v.is_string();
    case TypeArgument::Booleen:
      return v.is_boolean();
    case TypeArgument::Entier16NonSigne:
      if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 65535;
      if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 65535;
      return false;
  }
  return false;
}
}  // namespace

void TableCommandes::ajouter(std::string nom, std::vector<Argument> arguments, Traitement traitement) {
  commandes_[std::move(nom)] = Commande{std::move(arguments), std::move(traitement)};
}

bool TableCommandes::existe(std::string_view nom) const { return commandes_.find(nom) != commandes_.end(); }

std::vector<std::string> TableCommandes::noms() const {
  std::vector<std::string> r;
  for (const auto& [nom, _] : commandes_) r.push_back(nom);
  return r;
}

Resultat TableCommandes::executer(std::string_view nom, const nlohmann::json& args) const {
  auto it = commandes_.find(nom);
  if (it == commandes_.end()) return Resultat::echec("Commande inconnue : " + std::string(nom));
  const auto& commande = it->second;
  if (!commande.arguments.empty() && !args.is_object())
    return Resultat::echec("Arguments invalides pour " + std::string(nom) + " : objet attendu");
  for (const auto& a : commande.arguments) {
    auto v = args.find(a.nom);
    if (v == args.end() || v->is_null()) return Resultat::echec("Argument manquant : " + a.nom);
    if (!conforme(*v, a.type))
      return Resultat::echec("Argument invalide : " + a.nom + " (attendu : " + std::string(libelle(a.type)) + ")");
  }
  try {
    return commande.traitement(args.is_object() ? args : nlohmann::json::object());
  } catch (const std::exception& e) {
    return Resultat::echec(std::string("Erreur interne : ") + e.what());
  } catch (...) {
    return Resultat::echec("Erreur interne inconnue");
  }
}

}  // namespace korval::bridge
