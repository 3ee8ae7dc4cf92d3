// Third-party notices: every package we ship (setup.exe, .deb, APK) carries one text file naming what is compiled or
// shipped inside it, each component followed by its licence exactly as its authors wrote it. The interface's share
// (npm packages bundled by Vite, the icon artwork, the PDF fonts) is gathered at the interface build; the host's
// share (WebView2 loader, Brotli, nlohmann/json…) is added by each package's build. Both go through these functions,
// so the file reads the same whoever wrote each part.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const TRAIT = '='.repeat(78);
const FILET = '-'.repeat(78);

/** One component: name, version, SPDX licence, what it is for in the product, and its licence text. */
export function sectionAvis({ nom, version, licence, role, texte }) {
  const propre = String(texte).replace(/\r\n?/g, '\n').replace(/\s+$/, '');
  return [TRAIT, `${nom}${version ? ` ${version}` : ''}`, `Licence : ${licence}`, `Rôle : ${role}`, FILET, propre, ''].join(
    '\n',
  );
}

/** The whole file: a title, the index of components, then each section, sorted by name so builds compare. */
export function documentAvis(titre, composants) {
  const tries = [...composants].sort((a, b) => a.nom.localeCompare(b.nom, 'en'));
  const vus = new Set();
  const uniques = tries.filter((c) => {
    const cle = `${c.nom}@${c.version ?? ''}`;
    if (vus.has(cle)) return false;
    vus.add(cle);
    return true;
  });
  const index = uniques.map((c) => `  - ${c.nom}${c.version ? ` ${c.version}` : ''} (${c.licence})`);
  return [
    titre,
    '',
    'Ce logiciel contient les composants tiers ci-dessous. Chacun reste sous sa propre licence, reproduite',
    'telle que ses auteurs la fournissent.',
    '',
    'Composants :',
    ...index,
    '',
    ...uniques.map(sectionAvis),
  ].join('\n');
}

const NOMS_LICENCE = /^(licen[cs]e|copying|notice)(\.(md|txt|markdown))?$/i;

/** The licence files of a package folder (LICENSE, LICENCE, COPYING, NOTICE, with or without extension). */
export function fichiersLicence(dossier) {
  return readdirSync(dossier)
    .filter((f) => NOMS_LICENCE.test(f))
    .sort()
    .map((f) => join(dossier, f));
}

/** Reads a component's licence texts; a component without one is a build error, never a silent omission. */
export function texteLicence(nom, fichiers) {
  const presents = fichiers.filter((f) => existsSync(f));
  if (presents.length === 0) throw new Error(`Licence introuvable pour ${nom} (${fichiers.join(', ') || 'aucun fichier'})`);
  return presents.map((f) => readFileSync(f, 'utf8').replace(/\s+$/, '')).join(`\n\n${FILET}\n\n`);
}

// The MIT text, for the few packages that declare MIT in package.json but publish no licence file of their own.
const MIT = `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.`;

/** An npm package's component, read from its own folder. */
export function composantNpm(dossier, role) {
  const meta = JSON.parse(readFileSync(join(dossier, 'package.json'), 'utf8'));
  const licence = typeof meta.license === 'string' ? meta.license : meta.license?.type ?? 'voir le texte';
  const fichiers = fichiersLicence(dossier);
  if (fichiers.length === 0 && licence === 'MIT') {
    const auteur = typeof meta.author === 'string' ? meta.author : meta.author?.name;
    if (auteur) {
      const texte = `Licence MIT déclarée par le paquet, qui ne publie pas de fichier de licence : texte type.\n\nCopyright (c) ${auteur}\n\n${MIT}`;
      return { nom: meta.name, version: meta.version, licence, role, texte };
    }
  }
  return { nom: meta.name, version: meta.version, licence, role, texte: texteLicence(meta.name, fichiers) };
}

/** The package folder of a bundled module path (…/node_modules/@scope/name/… or …/node_modules/name/…). */
export function dossierPaquet(chemin) {
  const normal = chemin.replace(/\\/g, '/').replace(/\?.*$/, '');
  const i = normal.lastIndexOf('/node_modules/');
  if (i < 0 || normal.startsWith('\0')) return null;
  const reste = normal.slice(i + '/node_modules/'.length).split('/');
  const parties = reste[0].startsWith('@') ? 2 : 1;
  if (reste.length <= parties) return null;
  return normal.slice(0, i + '/node_modules/'.length) + reste.slice(0, parties).join('/');
}

/** The components of a file written by documentAvis, so a package's build can add its own and write one file. */
export function lireAvis(texte) {
  const blocs = texte.split(`${TRAIT}\n`).slice(1);
  return blocs.map((bloc) => {
    const [tete, ...corps] = bloc.split(`\n${FILET}\n`);
    const [titre, licence, role] = tete.split('\n');
    const espace = titre.lastIndexOf(' ');
    const aVersion = espace > 0 && /^\d/.test(titre.slice(espace + 1));
    return {
      nom: aVersion ? titre.slice(0, espace) : titre,
      version: aVersion ? titre.slice(espace + 1) : '',
      licence: licence.replace(/^Licence : /, ''),
      role: role.replace(/^Rôle : /, ''),
      texte: corps.join(`\n${FILET}\n`).replace(/\s+$/, ''),
    };
  });
}

/** Where node would find `nom` from a package folder: its own node_modules, then each parent's. */
function trouverDependance(depuis, nom) {
  for (let d = depuis; ; d = dirname(d)) {
    const candidat = join(d, 'node_modules', nom);
    if (existsSync(join(candidat, 'package.json'))) return candidat;
    if (dirname(d) === d) return null;
  }
}

/** The packages a prebuilt bundle names by their node_modules path: what its own bundler put inside it. */
export function paquetsNommesDans(texte) {
  const noms = new Set();
  for (const m of texte.matchAll(/node_modules\/((?:@[a-z0-9._-]+\/)?[a-z0-9._-]+)/gi)) noms.add(m[1]);
  return [...noms].sort();
}

/**
 * A package that ships a prebuilt bundle (pdfmake) carries other packages inside it, which its bundler names by
 * their paths: their folders, found from the package's own as node would, so that each licence is listed too.
 */
export function paquetsDuBundle(dossier, texte) {
  const nom = JSON.parse(readFileSync(join(dossier, 'package.json'), 'utf8')).name;
  return paquetsNommesDans(texte)
    .filter((n) => n !== nom)
    .map((n) => {
      const trouve = trouverDependance(dossier, n);
      if (!trouve) throw new Error(`${n}, livré dans ${nom}, introuvable : ajoutez-le aux dépendances de développement`);
      return trouve;
    });
}
