import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  composantNpm,
  documentAvis,
  dossierPaquet,
  lireAvis,
  paquetsDuBundle,
  texteLicence,
} from '../../tools/licences/avis.mjs';

describe('avis des composants tiers', () => {
  it('relit ce qu’il écrit : une construction de paquet ajoute ses composants sans rien perdre', () => {
    const composants = [
      { nom: 'react', version: '19.3.1', licence: 'MIT', role: 'interface', texte: 'MIT\r\nCopyright Meta\r\n' },
      { nom: 'Roboto (polices)', version: '', licence: 'Apache-2.0', role: 'polices', texte: 'Apache' },
      { nom: '@noble/hashes', version: '2.5.0', licence: 'MIT', role: 'interface', texte: 'a\n\n---\nb' },
      { nom: 'react', version: '19.3.1', licence: 'MIT', role: 'interface', texte: 'MIT\nCopyright Meta' },
    ];
    const texte = documentAvis('Titre', composants);
    const relus = lireAvis(texte);
    expect(relus.map((c) => c.nom)).toEqual(['@noble/hashes', 'react', 'Roboto (polices)']);
    expect(relus[1]).toEqual({ nom: 'react', version: '19.3.1', licence: 'MIT', role: 'interface', texte: 'MIT\nCopyright Meta' });
    expect(relus[2].version).toBe('');
    expect(documentAvis('Titre', relus)).toBe(texte);
    expect(texte).toContain('  - react 19.3.1 (MIT)');
  });

  it.each([
    ['/p/node_modules/react/index.js', '/p/node_modules/react'],
    ['/p/node_modules/@noble/hashes/esm/sha2.js?commonjs', '/p/node_modules/@noble/hashes'],
    ['/p/node_modules/a/node_modules/b/x.js', '/p/node_modules/a/node_modules/b'],
    ['C:\\p\\node_modules\\dexie\\dist\\dexie.mjs', 'C:/p/node_modules/dexie'],
    ['/p/interface/main.ts', null],
    ['\0vite/preload-helper', null],
  ])('dossier du paquet de %s', (chemin, attendu) => {
    expect(dossierPaquet(chemin)).toBe(attendu);
  });

  it('trouve les paquets qu’un bundle préconstruit embarque, et refuse d’en oublier un', () => {
    const racine = mkdtempSync(join(tmpdir(), 'licences-'));
    const paquet = (dossier: string, nom: string, licence = true) => {
      mkdirSync(dossier, { recursive: true });
      writeFileSync(join(dossier, 'package.json'), JSON.stringify({ name: nom, version: '1.0.0', license: 'MIT' }));
      if (licence) writeFileSync(join(dossier, 'LICENSE'), `licence de ${nom}`);
    };
    paquet(join(racine, 'node_modules/pdfmake'), 'pdfmake');
    paquet(join(racine, 'node_modules/pdfmake/node_modules/fontkit'), 'fontkit');
    paquet(join(racine, 'node_modules/@noble/hashes'), '@noble/hashes', false);
    const bundle = '/***/ "./node_modules/fontkit/x.js": /*! ./node_modules/@noble/hashes/a.js */ ./node_modules/pdfmake/y';
    expect(paquetsDuBundle(join(racine, 'node_modules/pdfmake'), bundle)).toEqual([
      join(racine, 'node_modules/@noble/hashes'),
      join(racine, 'node_modules/pdfmake/node_modules/fontkit'),
    ]);
    expect(composantNpm(join(racine, 'node_modules/pdfmake/node_modules/fontkit'), 'r').texte).toBe('licence de fontkit');
    expect(() => composantNpm(join(racine, 'node_modules/@noble/hashes'), 'r')).toThrow(/Licence introuvable/);
    expect(() => paquetsDuBundle(join(racine, 'node_modules/pdfmake'), 'node_modules/absent/a.js')).toThrow(/absent/);
    expect(() => texteLicence('x', [])).toThrow(/Licence introuvable pour x/);
  });
});
