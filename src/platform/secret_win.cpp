// Windows variant of secret_posix.cpp: DPAPI in the user's scope, never showing a prompt.
#include <windows.h>
// The DPAPI headers need windows.h first.
#include <wincrypt.h>
//
#include <dpapi.h>

#include "platform/secret.hpp"

namespace korval::platform {

namespace {
std::optional<std::string> transformer(std::string_view entree, bool sceller) {
  DATA_BLOB in{static_cast<DWORD>(entree.size()), reinterpret_cast<BYTE*>(const_cast<char*>(entree.data()))};
  DATA_BLOB out{0, nullptr};
  const BOOL ok = sceller
                      ? CryptProtectData(&in, L"KORVAL", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
                      : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  if (!ok) return std::nullopt;
  std::string r(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The clear bytes must not linger in the freed block.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return r;
}
}  // namespace

std::optional<std::string> scellerSecret(std::string_view clair) { return transformer(clair, true); }

std::optional<std::string> desceller(std::string_view scelle) { return transformer(scelle, false); }

}  // namespace korval::platform
