#include "collab/json_outils.hpp"

namespace korval::collab {

const json* membre(const json& objet, std::string_view cle) {
  if (!objet.is_object()) return nullptr;
  auto it = objet.find(cle);
  return it == objet.end() ? nullptr : &*it;
}

std::string texteDe(const json& objet, std::string_view cle) {
  const json* m = membre(objet, cle);
  return m && m->is_string() ? m->get<std::string>() : std::string();
}

std::optional<std::uint64_t> entierNonNegatif(const json& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
  return std::nullopt;
}

std::optional<std::uint64_t> entierNonNegatif(const json& objet, std::string_view cle) {
  const json* m = membre(objet, cle);
  return m ? entierNonNegatif(*m) : std::nullopt;
}

bool estVrai(const json& objet, std::string_view cle) {
  const json* m = membre(objet, cle);
  return m && m->is_boolean() && m->get<bool>();
}

std::string compact(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

namespace {
// Copying and writing JSON recurse into nested values: a body of a few megabytes of "[" would exhaust a thread's
// stack. Nothing the interface sends nests anywhere near this deep.
constexpr int kProfondeurMax = 128;

bool profondeurRaisonnable(std::string_view s) {
  int profondeur = 0;
  bool dansTexte = false, echappe = false;
  for (char c : s) {
    if (dansTexte) {
      if (echappe)
        echappe = false;
      else if (c == '\\')
        echappe = true;
      else if (c == '"')
        dansTexte = false;
    } else if (c == '"') {
      dansTexte = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > kProfondeurMax) return false;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return true;
}
}  // namespace

json lireCorps(std::string_view corps) {
  if (!profondeurRaisonnable(corps)) return json::object();
  json j = json::parse(corps, nullptr, false);
  if (j.is_discarded()) return json::object();
  return j;
}

}  // namespace korval::collab
