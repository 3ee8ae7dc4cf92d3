#pragma once
// Text rules of the server: lossy UTF-8 reading, Unicode white space, lower-casing of identifiers, time texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korval::collab {

// The bytes as UTF-8, each invalid sequence (maximal invalid subpart) replaced by U+FFFD.
std::string utf8Valide(std::string_view octets);

// Appends one Unicode scalar value as UTF-8.
void encoder(char32_t c, std::string& sortie);

// Trims Unicode white space at both ends (input: valid UTF-8).
std::string_view rogner(std::string_view s);

// Words separated by runs of Unicode white space.
std::vector<std::string_view> mots(std::string_view s);

// Two lower cases, named apart because they differ beyond ASCII. minusculesUnicode: for identifiers, exactly as the
// browser's toLowerCase gives it (all of Unicode, the final sigma included), so that the principal and the server
// find the same account. minusculesAscii: A-Z only, every other byte kept, for protocol names (HTTP header names,
// host names, file extensions).
std::string minusculesUnicode(std::string_view s);
std::string minusculesAscii(std::string_view s);

// The first n Unicode scalar values.
std::string premiersCaracteres(std::string_view s, std::size_t n);

// "AAAA-MM-JJTHH:MM:SS.mmmZ" (UTC, proleptic Gregorian).
std::string iso8601(std::int64_t ms);

}  // namespace korval::collab
