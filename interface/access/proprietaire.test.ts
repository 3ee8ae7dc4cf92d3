import { describe, expect, it } from 'vitest';
import { base } from '../data/store/base';
import { verifierJournal } from '../data/journal/journal';
import { fusionnerStructure } from '../data/profil/structure';
import { deriverEmpreinte } from './derivation';
import { creerProprietaire } from './proprietaire';

describe('création du propriétaire', () => {
  it('stocke le compte, le profil et l’entrée INITIALISATION, sans secret en clair', async () => {
    const structure = { ...fusionnerStructure({}), nomOrganisme: 'Saveurs du Fleuve', signataireNom: 'Awa Mbemba' };
    const compte = await creerProprietaire('  Proprietaire ', '123456', structure);
    expect(compte).toMatchObject({
      identifiant: 'Proprietaire',
      nom_affiche: 'Proprietaire',
      nom_complet: 'Awa Mbemba',
      role: 'proprietaire',
      actif: true,
    });
    expect(compte.pin_hash_hex).toBe(await deriverEmpreinte('123456', compte.sel_hex));
    expect(JSON.stringify(await base().table('comptes').toArray())).not.toContain('123456');
    expect((await base().table('parametres').get('structure'))?.valeur.nomOrganisme).toBe('Saveurs du Fleuve');
    const journal = await base().table('journal').toArray();
    expect(journal.map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['Proprietaire', 'INITIALISATION', 'appareil_maitre', 'Saveurs du Fleuve'],
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  }, 30_000);
});
