import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { verifierJournal } from '../data/journal/journal';
import { base, fermerBase, lireParametre, NOM_BASE } from '../data/store/base';
import type { EntreeJournal } from '../data/modele/types';
import { fusionnerStructure } from '../data/profil/structure';
import { stockerStructure } from './enregistrement';
import { utilisateurActif } from '../data/journal/journal';
import { avecDrapeau, avecVisuel, retourAuManuscrit, VISUELS } from './visuels';

const [LOGO, SIGNATURE, CACHET] = VISUELS;

describe('pictures of the profile', () => {
  it('an import stores the picture and switches it on, leaving the other two alone', () => {
    const s = avecVisuel(fusionnerStructure({ nomOrganisme: 'Saveurs' }), SIGNATURE, 'data:image/png;base64,AA==');
    expect(s).toMatchObject({ nomOrganisme: 'Saveurs', signatureDataUrl: 'data:image/png;base64,AA==', apposerSignature: true });
    expect(s.afficherLogo).toBe(false);
    expect(s.apposerCachet).toBe(false);
    expect(avecDrapeau(s, SIGNATURE, false).signatureDataUrl).toBe('data:image/png;base64,AA==');
  });

  it('going back to handwriting clears both stamps but keeps the pictures and the logo', () => {
    let s = fusionnerStructure(undefined);
    for (const v of VISUELS) s = avecVisuel(s, v, `data:image/png;base64,${v.cle}`);
    const r = retourAuManuscrit(s);
    expect(r).toMatchObject({ afficherLogo: true, apposerSignature: false, apposerCachet: false });
    expect([r[LOGO.champImage], r[SIGNATURE.champImage], r[CACHET.champImage]]).toEqual([
      'data:image/png;base64,logo',
      'data:image/png;base64,signature',
      'data:image/png;base64,cachet',
    ]);
  });
});

describe('saving the profile', () => {
  beforeEach(async () => {
    fermerBase();
    await Dexie.delete(NOM_BASE);
  });

  it('stores the whole object under "structure" and journals MAJ_PARAMETRES with the name', async () => {
    const s = { ...fusionnerStructure(undefined), nomOrganisme: 'Délices de Pointe-Noire', paysCode: 'CD' };
    await stockerStructure(s, utilisateurActif('awa'));
    await stockerStructure({ ...s, nomOrganisme: '' }, utilisateurActif(undefined));
    expect(await lireParametre('structure')).toEqual({ ...s, nomOrganisme: '' });
    const entrees = await base().table<EntreeJournal>('journal').orderBy('horodatage').toArray();
    expect(entrees.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['awa', 'MAJ_PARAMETRES', 'structure', 'Délices de Pointe-Noire'],
      ['proprietaire', 'MAJ_PARAMETRES', 'structure', ''],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
  });
});
