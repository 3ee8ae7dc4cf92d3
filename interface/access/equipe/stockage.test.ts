import Dexie from 'dexie';
import { beforeEach, describe, expect, it } from 'vitest';
import { deriverEmpreinte } from '../derivation';
import { base, fermerBase, lireMeta, NOM_BASE } from '../../data/store/base';
import { verifierJournal } from '../../data/journal/journal';
import type { EntreeJournal } from '../../data/modele/types';
import { construireCollaborateur } from './collaborateurs';
import { creerInvitation } from './invitations';
import { basculerActivite, stockerCodeValide, stockerNouveauCollaborateur } from './stockage';
import { verifierCodeManuel } from './collaborateurs';

const journal = async () =>
  (await base().table<EntreeJournal>('journal').orderBy('horodatage').toArray()).map((e) => [e.utilisateur, e.action, e.cible, e.details]);

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
});

describe('comptes collaborateurs', () => {
  it('crée le compte (un sel, premier accès), son invitation et son entrée de journal ensemble', async () => {
    const compte = await construireCollaborateur({
      nomComplet: '  Awa Mbemba ',
      identifiant: ' Awa.M ',
      motDePasse: 'secret!',
      pin: '012345',
      role: 'gestionnaire',
      telephone: ' +242 ',
    });
    expect(compte).toMatchObject({
      identifiant: 'awa.m',
      nom_affiche: 'awa.m',
      nom_complet: 'Awa Mbemba',
      role: 'gestionnaire',
      actif: true,
      premier_acces: true,
      telephone_whatsapp: '+242',
    });
    expect(compte.mot_de_passe_hash_hex).toBe(await deriverEmpreinte('secret!', compte.sel_hex));
    expect(compte.pin_hash_hex).toMatch(/^[0-9a-f]{64}$/);
    expect(compte.pin_hash_hex).not.toBe(compte.mot_de_passe_hash_hex);

    const invitation = creerInvitation(compte.id, compte.identifiant, compte.nom_complet, '', 'http://127.0.0.1:5173');
    await stockerNouveauCollaborateur(compte, [invitation], 'patron');
    expect(await base().table('comptes').get(compte.id)).toEqual(compte);
    expect(await lireMeta('invitations_equipe')).toEqual([invitation]);
    expect(await journal()).toEqual([['patron', 'AJOUT_COLLABORATEUR', 'awa.m', 'gestionnaire']]);

    // The same identifier twice never lands: the account, the list and the entry all stay as they were.
    await expect(stockerNouveauCollaborateur({ ...compte }, [], 'patron')).rejects.toThrow();
    expect(await lireMeta('invitations_equipe')).toEqual([invitation]);
    expect(await journal()).toHaveLength(1);
  }, 30_000);

  it('révoque puis réactive un collaborateur, jamais le propriétaire', async () => {
    await base()
      .table('comptes')
      .bulkPut([
        { id: 'p', identifiant: 'Patron', role: 'proprietaire', actif: true },
        { id: 'c', identifiant: 'awa', role: 'operateur', actif: true },
      ]);
    expect(await basculerActivite('p', 'Patron')).toBeNull();
    expect(await basculerActivite('inconnu', 'Patron')).toBeNull();
    expect((await basculerActivite('c', 'Patron'))?.actif).toBe(false);
    expect((await basculerActivite('c', 'Patron'))?.actif).toBe(true);
    expect(await base().table('comptes').get('p')).toMatchObject({ actif: true });
    expect(await journal()).toEqual([
      ['Patron', 'REVOCATION_COLLAB', 'awa', 'operateur'],
      ['Patron', 'REACTIVATION_COLLAB', 'awa', 'operateur'],
    ]);
    expect((await verifierJournal()).intact).toBe(true);
  });
});

describe('vérification à la main', () => {
  it('consomme le code et journalise INVITATION_VALIDEE au nom du collaborateur', async () => {
    const invitation = creerInvitation('c', 'awa', 'Awa Mbemba', '', 'http://127.0.0.1:5173', new Date(), '004217');
    const r = verifierCodeManuel([invitation], '004217');
    if (!r.ok) throw new Error(r.message);
    await stockerCodeValide(r.liste, r.invitation);
    expect(await lireMeta('invitations_equipe')).toEqual([{ ...invitation, statut: 'consommee' }]);
    expect(await journal()).toEqual([['awa', 'INVITATION_VALIDEE', '004217', '15min_ok']]);
  });
});
