import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import type { Plugin } from 'vite';
import { ICONES } from './icones';

const LOGO_TAILLES = [256, 512, 1024];

// Icons and raster logos are produced at build time so the repository only keeps the vector logo. The PNGs need
// rsvg-convert (librsvg2-bin); the set-up script installs it and the build fails loudly without it.
export function copyIcons(): Plugin {
  let sortie = '';
  let racine = '';
  return {
    name: 'korval-icones',
    apply: 'build',
    configResolved(config) {
      sortie = config.build.outDir.startsWith('/') ? config.build.outDir : join(config.root, config.build.outDir);
      racine = config.root;
    },
    closeBundle() {
      const require = createRequire(import.meta.url);
      const source = join(dirname(require.resolve('lucide-static/package.json')), 'icons');
      const cible = join(sortie, 'icones');
      mkdirSync(cible, { recursive: true });
      for (const [nom, lucide] of Object.entries(ICONES)) {
        const fichier = join(source, `${lucide}.svg`);
        if (!existsSync(fichier)) throw new Error(`Icône introuvable : ${lucide} (pour ${nom})`);
        copyFileSync(fichier, join(cible, `${nom}.svg`));
      }
      const logo = join(racine, 'public', 'favicon.svg');
      const logos = join(sortie, 'medias', 'logos');
      mkdirSync(logos, { recursive: true });
      copyFileSync(logo, join(logos, 'logo-festivo-zev.svg'));
      for (const t of LOGO_TAILLES) {
        execFileSync('rsvg-convert', ['-w', String(t), '-h', String(t), '-o', join(logos, `logo-festivo-${t}.png`), logo]);
      }
    },
  };
}
