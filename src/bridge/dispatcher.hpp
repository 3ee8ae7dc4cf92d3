#pragma once
// One handler for every host command: exact-name lookup, typed argument checks before the command runs, and a
// result or one French error text back. Both the window and the headless bridge go through here.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace korval::bridge {

enum class TypeArgument { Texte, Booleen, Entier16NonSigne };

struct Argument {
  std::string nom;
  TypeArgument type;
};

struct Resultat {
  bool ok = true;
  nlohmann::json valeur;  // null for commands that answer nothing
  std::string erreur;

  static Resultat succes(nlohmann::json v = nullptr) { return {true, std::move(v), {}}; }
  static Resultat echec(std::string e) { return {false, nullptr, std::move(e)}; }
};

using Traitement = std::function<Resultat(const nlohmann::json& args)>;

class TableCommandes {
 public:
  void ajouter(std::string nom, std::vector<Argument> arguments, Traitement traitement);
  bool existe(std::string_view nom) const;
  std::vector<std::string> noms() const;

  // Never throws: a command that throws is reported as a failure with its message.
  Resultat executer(std::string_view nom, const nlohmann::json& args) const;

 private:
  struct Commande {
    std::vector<Argument> arguments;
    Traitement traitement;
  };
  std::map<std::string, Commande, std::less<>> commandes_;
};

}  // namespace korval::bridge
