#!/usr/bin/env node
// Writes one package's third-party notices: the interface's components (from the file the interface build put
// beside its output) and the host's own for the platform.
//   node tools/licences/paquet.mjs --sortie FILE --titre TEXT --interface FILE --hote linux|windows|android [--deps DIR]
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { documentAvis, lireAvis } from './avis.mjs';
import { composantsHote } from './hote.mjs';

const args = process.argv.slice(2);
const options = {};
for (let i = 0; i < args.length; i += 2) {
  if (args[i + 1] === undefined) throw new Error(`Valeur manquante après ${args[i]}`);
  options[args[i].replace(/^--/, '')] = args[i + 1];
}
for (const requis of ['sortie', 'titre', 'interface', 'hote']) {
  if (!options[requis]) throw new Error(`Option --${requis} manquante`);
}
const racine = join(dirname(fileURLToPath(import.meta.url)), '../..');
const composants = [
  ...lireAvis(readFileSync(options.interface, 'utf8')),
  ...composantsHote(options.hote, { racine, deps: options.deps }),
];
mkdirSync(dirname(options.sortie), { recursive: true });
writeFileSync(options.sortie, documentAvis(options.titre, composants));
