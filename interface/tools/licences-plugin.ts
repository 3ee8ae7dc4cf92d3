import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname } from 'node:path';
import type { Plugin } from 'vite';
import { composantNpm, documentAvis, dossierPaquet, paquetsDuBundle, texteLicence, type Composant } from '../../tools/licences/avis.mjs';

// The PDF fonts travel inside pdfmake without a licence file of their own; Debian keeps the Apache text for every
// machine, so the build reads it there rather than the repository carrying a copy.
const ROBOTO: Omit<Composant, 'texte'> & { fichiers: string[] } = {
  nom: 'Roboto (polices des documents PDF, Google)',
  version: '',
  licence: 'Apache-2.0',
  role: 'polices des documents PDF, livrées dans pdfmake',
  fichiers: ['/usr/share/common-licenses/Apache-2.0'],
};

/**
 * Writes `licences-tierces.txt` beside the built interface: every npm package whose code ends up in a bundle (page
 * or worker), the icon artwork copied from lucide-static, and the PDF fonts. The same file is served to staff
 * browsers, who receive that code too, and each package's build adds the host's share to it.
 */
export function licencesTierces(version: string): { page: Plugin; travailleur: Plugin } {
  const paquets = new Set<string>();
  const noter: Plugin['moduleParsed'] = (module) => {
    const dossier = dossierPaquet(module.id);
    if (!dossier) return;
    paquets.add(dossier);
    // The file as published, not as transformed: a prebuilt bundle names what it holds in its comments.
    const fichier = module.id.replace(/\?.*$/, '');
    if (existsSync(fichier)) for (const dedans of paquetsDuBundle(dossier, readFileSync(fichier, 'utf8'))) paquets.add(dedans);
  };
  const travailleur: Plugin = { name: 'korval-licences-travailleur', apply: 'build', moduleParsed: noter };
  const page: Plugin = {
    name: 'korval-licences',
    apply: 'build',
    moduleParsed: noter,
    generateBundle() {
      const require = createRequire(import.meta.url);
      const composants: Composant[] = [...paquets].map((d) => composantNpm(d, 'interface (code livré dans la page)'));
      composants.push(
        composantNpm(dirname(require.resolve('lucide-static/package.json')), 'icônes de l\u2019interface'),
        { ...ROBOTO, texte: texteLicence(ROBOTO.nom, ROBOTO.fichiers) },
      );
      this.emitFile({
        type: 'asset',
        fileName: 'licences-tierces.txt',
        source: documentAvis(`KORVAL Festivo Pro ${version} — interface : composants tiers`, composants),
      });
    },
  };
  return { page, travailleur };
}
