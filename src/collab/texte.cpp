#include "collab/texte.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace korval::collab {

namespace {
constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";

// Decodes the scalar at s[i] (valid UTF-8 assumed); returns its length.
std::size_t decoder(std::string_view s, std::size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  auto suite = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (b < 0x80 || i + 1 >= s.size()) {
    c = b;
    return 1;
  }
  if (b < 0xE0) {
    c = (static_cast<char32_t>(b & 0x1F) << 6) | suite(1);
    return 2;
  }
  if (b < 0xF0 && i + 2 < s.size()) {
    c = (static_cast<char32_t>(b & 0x0F) << 12) | (suite(1) << 6) | suite(2);
    return 3;
  }
  if (i + 3 < s.size()) {
    c = (static_cast<char32_t>(b & 0x07) << 18) | (suite(1) << 12) | (suite(2) << 6) | suite(3);
    return 4;
  }
  c = b;
  return 1;
}

}  // namespace

void encoder(char32_t c, std::string& sortie) {
  if (c < 0x80) {
    sortie += static_cast<char>(c);
  } else if (c < 0x800) {
    sortie += static_cast<char>(0xC0 | (c >> 6));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    sortie += static_cast<char>(0xE0 | (c >> 12));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    sortie += static_cast<char>(0xF0 | (c >> 18));
    sortie += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    sortie += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    sortie += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

bool estEspace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

struct PlageMinuscule {
  char32_t debut, fin;
  std::uint8_t pas;
  std::int32_t delta;
};
struct Speciale {
  char32_t cp;
  char32_t minuscules[2];
};
struct Plage {
  char32_t debut, fin;
};
#include "collab/minuscules_table.inc"

template <class T, std::size_t N>
const T* plageDe(const T (&table)[N], char32_t c) {
  const T* it =
      std::upper_bound(std::begin(table), std::end(table), c, [](char32_t v, const T& p) { return v < p.debut; });
  if (it == std::begin(table)) return nullptr;
  --it;
  return c <= it->fin ? it : nullptr;
}

template <class T, std::size_t N>
bool dans(const T (&table)[N], char32_t c) {
  return plageDe(table, c) != nullptr;
}

// Lower case of one code point, context aside (the capital sigma is settled by the caller).
void minuscule(char32_t c, std::string& sortie) {
  if (c < 0x80) {
    sortie += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return;
  }
  for (const auto& s : kSpeciales)
    if (s.cp == c) {
      for (char32_t m : s.minuscules) encoder(m, sortie);
      return;
    }
  if (const auto* p = plageDe(kPlagesMinuscules, c); p && (c - p->debut) % p->pas == 0)
    c = static_cast<char32_t>(static_cast<std::int64_t>(c) + p->delta);
  encoder(c, sortie);
}

constexpr char32_t kSigma = 0x3A3;
}  // namespace

std::string utf8Valide(std::string_view o) {
  std::string r;
  r.reserve(o.size());
  std::size_t i = 0;
  while (i < o.size()) {
    const auto b = static_cast<unsigned char>(o[i]);
    if (b < 0x80) {
      r += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t longueur = 0;
    unsigned char min2 = 0x80, max2 = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      longueur = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      longueur = 3;
      if (b == 0xE0) min2 = 0xA0;
      if (b == 0xED) max2 = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      longueur = 4;
      if (b == 0xF0) min2 = 0x90;
      if (b == 0xF4) max2 = 0x8F;
    }
    if (longueur == 0) {
      r += kRemplacement;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < longueur && i + k < o.size(); ++k) {
      const auto c = static_cast<unsigned char>(o[i + k]);
      const unsigned char lo = k == 1 ? min2 : 0x80, hi = k == 1 ? max2 : 0xBF;
      if (c < lo || c > hi) break;
    }
    if (k == longueur) {
      r.append(o.substr(i, longueur));
    } else {
      r += kRemplacement;
    }
    i += k;
  }
  return r;
}

std::string_view rogner(std::string_view s) {
  std::size_t debut = 0;
  while (debut < s.size()) {
    char32_t c;
    const auto n = decoder(s, debut, c);
    if (!estEspace(c)) break;
    debut += n;
  }
  std::size_t fin = s.size();
  while (fin > debut) {
    std::size_t d = fin - 1;
    while (d > debut && (static_cast<unsigned char>(s[d]) & 0xC0) == 0x80) --d;
    char32_t c;
    decoder(s, d, c);
    if (!estEspace(c)) break;
    fin = d;
  }
  return s.substr(debut, fin - debut);
}

std::vector<std::string_view> mots(std::string_view s) {
  std::vector<std::string_view> r;
  std::size_t i = 0, debut = std::string_view::npos;
  while (i < s.size()) {
    char32_t c;
    const auto n = decoder(s, i, c);
    if (estEspace(c)) {
      if (debut != std::string_view::npos) r.push_back(s.substr(debut, i - debut));
      debut = std::string_view::npos;
    } else if (debut == std::string_view::npos) {
      debut = i;
    }
    i += n;
  }
  if (debut != std::string_view::npos) r.push_back(s.substr(debut));
  return r;
}

std::string minusculesUnicode(std::string_view s) {
  // Decoded first: the capital sigma looks at its neighbours, past the marks that do not count for case.
  struct Car {
    char32_t c;
    std::size_t debut, longueur;
  };
  std::vector<Car> cars;
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    const auto n = decoder(s, i, c);
    cars.push_back({c, i, n});
    i += n;
  }
  auto casseAvant = [&](std::size_t k) {
    while (k-- > 0)
      if (!dans(kIgnorableCasse, cars[k].c)) return dans(kCasse, cars[k].c);
    return false;
  };
  auto casseApres = [&](std::size_t k) {
    for (++k; k < cars.size(); ++k)
      if (!dans(kIgnorableCasse, cars[k].c)) return dans(kCasse, cars[k].c);
    return false;
  };
  std::string r;
  r.reserve(s.size());
  for (std::size_t k = 0; k < cars.size(); ++k) {
    const auto& [c, debut, longueur] = cars[k];
    if (longueur == 1 && c >= 0x80) {
      r += s[debut];  // a stray byte stays as it is
    } else if (c == kSigma) {
      encoder(casseAvant(k) && !casseApres(k) ? 0x3C2 : 0x3C3, r);  // final "ς", else "σ"
    } else {
      minuscule(c, r);
    }
  }
  return r;
}

std::string minusculesAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string premiersCaracteres(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    char32_t c;
    i += decoder(s, i, c);
  }
  return std::string(s.substr(0, i));
}

std::string iso8601(std::int64_t ms) {
  if (ms < 0) ms = 0;
  const std::int64_t jours = ms / 86400000;
  const std::int64_t resteMs = ms % 86400000;
  // Civil date from a day count (Howard Hinnant's algorithm).
  const std::int64_t z = jours + 719468;
  const std::int64_t ere = z / 146097;
  const std::int64_t doe = z - ere * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t jour = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t mois = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t annee = yoe + ere * 400 + (mois <= 2 ? 1 : 0);
  char t[64];
  std::snprintf(t, sizeof t, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(annee),
                static_cast<long long>(mois), static_cast<long long>(jour), static_cast<long long>(resteMs / 3600000),
                static_cast<long long>(resteMs / 60000 % 60), static_cast<long long>(resteMs / 1000 % 60),
                static_cast<long long>(resteMs % 1000));
  return t;
}

}  // namespace korval::collab
