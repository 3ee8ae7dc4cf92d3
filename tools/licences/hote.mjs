// The host's share of each package's notices: what is compiled into the executable or shipped beside it, per
// platform. Versions are read from the sources themselves, so a newer dependency updates its line by itself.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { texteLicence } from './avis.mjs';

function versionMacros(fichier, prefixe) {
  const texte = readFileSync(fichier, 'utf8');
  const partie = (nom) => texte.match(new RegExp(`#define ${prefixe}${nom}\\s+(\\d+)`))?.[1];
  const morceaux = ['MAJOR', 'MINOR', 'PATCH'].map(partie);
  if (morceaux.some((m) => m === undefined)) throw new Error(`Version introuvable dans ${fichier}`);
  return morceaux.join('.');
}

function nlohmann() {
  return {
    nom: 'nlohmann/json',
    version: versionMacros('/usr/include/nlohmann/detail/abi_macros.hpp', 'NLOHMANN_JSON_VERSION_'),
    licence: 'MIT',
    role: "lecture et écriture JSON de l'hôte (compilé dans l'exécutable)",
    texte: texteLicence('nlohmann/json', ['/usr/share/doc/nlohmann-json3-dev/copyright']),
  };
}

function brotli(deps) {
  const version = readFileSync(join(deps, 'brotli/c/common/version.h'), 'utf8').match(/BROTLI_VERSION\s+0x([0-9A-Fa-f]+)/);
  if (!version) throw new Error('Version de Brotli introuvable');
  const n = parseInt(version[1], 16);
  return {
    nom: 'Brotli',
    version: `${n >> 24}.${(n >> 12) & 0xfff}.${n & 0xfff}`,
    licence: 'MIT',
    role: "décompression des fichiers de l'interface (décodeur compilé dans l'exécutable)",
    texte: texteLicence('Brotli', [join(deps, 'brotli/LICENSE')]),
  };
}

function webview2(racine) {
  const dossier = join(racine, 'third_party/webview2');
  const version = readFileSync(join(dossier, 'README.md'), 'utf8').match(/\*\*(\d[\d.]*)\*\*/)?.[1];
  if (!version) throw new Error('Version du SDK WebView2 introuvable dans third_party/webview2/README.md');
  return {
    nom: 'Microsoft Edge WebView2 Loader (WebView2Loader.dll)',
    version,
    licence: 'BSD-3-Clause',
    role: 'chargeur du moteur WebView2, livré à côté de l\u2019exécutable',
    texte: texteLicence('WebView2', [join(dossier, 'LICENSE.txt'), join(dossier, 'NOTICE.txt')]),
  };
}

function mingw() {
  return {
    nom: 'mingw-w64 runtime (CRT, winpthreads)',
    version: '',
    licence: 'MIT, BSD-3-Clause and others (mingw-w64)',
    role: "démarrage et fils d'exécution de l'exécutable Windows (liés statiquement)",
    texte: texteLicence('mingw-w64', ['/usr/share/doc/mingw-w64-x86-64-dev/copyright']),
  };
}

function glibc() {
  return {
    nom: "GNU C Library (glibc, serveur Android)",
    version: '',
    licence: 'LGPL-2.1-or-later',
    role: 'bibliothèque C du serveur de collaboration Android (liée statiquement)',
    texte: texteLicence('glibc', ['/usr/share/doc/libc6-arm64-cross/copyright', '/usr/share/common-licenses/LGPL-2.1']),
  };
}

/** The host components of one platform's package: `linux` (the .deb), `windows` (setup.exe) or `android` (the APK). */
export function composantsHote(plateforme, { racine, deps }) {
  if (plateforme === 'linux') return [nlohmann()];
  if (plateforme === 'windows') return [nlohmann(), brotli(deps), webview2(racine), mingw()];
  if (plateforme === 'android') return [nlohmann(), brotli(deps), glibc()];
  throw new Error(`Plateforme inconnue : ${plateforme}`);
}
