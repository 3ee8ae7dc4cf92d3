import { describe, expect, it, vi } from 'vitest';
import { demarrer, type DependancesDemarrage } from './demarrage';

function deps(sur: Partial<DependancesDemarrage> = {}): DependancesDemarrage {
  return {
    detecter: async () => ({ estCollaborateur: false, codeInvitation: '' }),
    lireComptes: async () => [{ id: 'p', identifiant: 'Awa', role: 'proprietaire', actif: true }],
    lireParametre: async () => ({ nomOrganisme: 'Saveurs de Pointe-Noire', paysCode: 'CM' }),
    lireMeta: async () => [{ code: '123456' }],
    sessionUid: () => 'p',
    etatServeur: async () =>
      '{"actif":true,"ip":"192.168.1.5","port":47820,"url_base":"http://192.168.1.5:47820","sessions":[],"revision":4}',
    ...sur,
  };
}

describe('demarrer', () => {
  it('principal: signed-in account, merged profile, dialling code, invitations, server state', async () => {
    const r = await demarrer(deps());
    expect(r.choix).toMatchObject({ compte: { id: 'p' }, verrouille: false });
    expect(r.structure.nomOrganisme).toBe('Saveurs de Pointe-Noire');
    expect(r.structure.devise).toBe('FCFA');
    expect(r.telephoneEquipe).toBe('+237 ');
    expect(r.invitations).toHaveLength(1);
    expect(r.collaboration).toMatchObject({ actif: true, revision: 4 });
  });

  it('collaborator: reads nothing from the local database', async () => {
    const lireComptes = vi.fn(async () => []);
    const r = await demarrer(deps({ detecter: async () => ({ estCollaborateur: true, codeInvitation: '042042' }), lireComptes }));
    expect(r.info.estCollaborateur).toBe(true);
    expect(lireComptes).not.toHaveBeenCalled();
    expect(r.choix.compte).toBeNull();
  });

  it('failing reads fall back instead of holding the loading face', async () => {
    const panne = async () => {
      throw new Error('IndexedDB indisponible');
    };
    const r = await demarrer(deps({ detecter: panne, lireComptes: panne, lireParametre: panne, lireMeta: panne, etatServeur: panne }));
    expect(r.info.estCollaborateur).toBe(false);
    expect(r.choix.compte).toBeNull();
    expect(r.structure.nomOrganisme).toBe('Mon Entreprise');
    expect(r.telephoneEquipe).toBe('');
    expect([r.invitations, r.collaboration.actif]).toEqual([[], false]);
  });

  it('outside a native host the server is not asked', async () => {
    const r = await demarrer(deps({ etatServeur: null }));
    expect(r.collaboration.actif).toBe(false);
  });
});
