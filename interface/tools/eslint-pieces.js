// The layering of the interface's rooms, as a lint rule: the root on top; the features in the middle, each
// importing only the features of its row (one way, so no two features import each other); at the bottom the
// shared kit, the page side of the host bridge and the data core. Imports are resolved against the importing
// file, so a folder named like a room deeper down (workspace/documents/) is not mistaken for that room.
import { dirname, relative, resolve, sep } from 'node:path';

const BAS = ['kit', 'host', 'data'];
const FONCTIONS = ['access', 'aide', 'collaboration', 'documents', 'evenement', 'exchange', 'facturation', 'formation', 'journal', 'parametres', 'planning', 'tableau', 'workspace'];

/** What each room may import besides itself. The bottom rooms: data imports nothing, host only data, kit both. */
const PERMIS = {
  racine: [...FONCTIONS, ...BAS],
  data: [],
  host: ['data'],
  kit: ['data', 'host'],
  tools: [],
  access: BAS,
  aide: BAS,
  documents: BAS,
  journal: BAS,
  exchange: [...BAS, 'access'],
  workspace: [...BAS, 'access', 'documents'],
  collaboration: [...BAS, 'access', 'exchange', 'workspace'],
  facturation: [...BAS, 'access', 'documents', 'workspace'],
  evenement: [...BAS, 'documents', 'facturation', 'workspace'],
  formation: [...BAS, 'access', 'documents'],
  parametres: [...BAS, 'documents', 'exchange'],
  planning: [...BAS, 'evenement', 'workspace'],
  tableau: [...BAS, 'documents', 'evenement', 'planning', 'workspace'],
};

/** A test may set up its fixture through a room above (a restore to fill the database, say). */
const PERMIS_TESTS = { data: ['exchange'] };

function piece(racineInterface, chemin) {
  const r = relative(racineInterface, chemin);
  if (r.startsWith('..')) return null;
  const premier = r.split(sep)[0];
  return r.includes(sep) ? premier : null; // files at the top (main.ts, monter.tsx) sit above the root
}

export const pieces = {
  meta: { type: 'problem', schema: [], messages: { interdit: "La pièce « {{de}} » n'importe pas « {{vers}} » : {{raison}}." } },
  create(context) {
    const fichier = context.filename;
    const racineInterface = resolve(dirname(new URL(import.meta.url).pathname), '..');
    const de = piece(racineInterface, fichier);
    if (!de || !(de in PERMIS)) return {};
    const test = /\.test\.tsx?$/.test(fichier);
    const verifier = (noeud) => {
      const source = noeud.source;
      if (!source || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
      const vers = piece(racineInterface, resolve(dirname(fichier), source.value));
      if (!vers || vers === de) return;
      const permis = [...PERMIS[de], ...(test ? (PERMIS_TESTS[de] ?? []) : [])];
      if (permis.includes(vers)) return;
      const raison =
        vers === 'racine'
          ? "seule la racine compose l'application ; passez ce qu'il faut par les props ou un contexte"
          : FONCTIONS.includes(vers) && BAS.includes(de)
            ? 'le socle ne dépend d’aucun écran'
            : "passez-le par la racine (props, contexte) ou descendez la pièce partagée dans le socle";
      context.report({ node: source, messageId: 'interdit', data: { de, vers, raison } });
    };
    return { ImportDeclaration: verifier, ExportNamedDeclaration: verifier, ExportAllDeclaration: verifier, ImportExpression: verifier };
  },
};
