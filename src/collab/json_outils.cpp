#include "collab/json_outils.hpp"

#include "bridge/json_borne.hpp"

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

json lireCorps(std::string_view corps) {
  auto j = bridge::lireJsonBorne(corps);
  return j ? std::move(*j) : json::object();
}

}  // namespace korval::collab
