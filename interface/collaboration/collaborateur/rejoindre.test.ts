import { describe, expect, it } from 'vitest';
import {
  corpsConnexion,
  erreurApresSel,
  erreurAvantSel,
  lireIssueCode,
  lireIssueConnexion,
  TEXTES,
  type SaisieConnexion,
} from './rejoindre';

const S: SaisieConnexion = {
  identifiant: ' Awa ',
  mdp: 'initial1',
  pin: '112233',
  nouveauMdp: 'personnel9',
  nouveauMdpConfirmation: 'personnel9',
  nouveauPin: '654321',
  nouveauPinConfirmation: '654321',
};

describe('contrôles de la connexion', () => {
  it.each([
    [{ identifiant: '  ' }, TEXTES.identifiantVide],
    [{ pin: '11223' }, TEXTES.pinInvalide],
    [{ pin: '11a233' }, TEXTES.pinInvalide],
  ])('avant le sel %#', (modif, attendu) => expect(erreurAvantSel({ ...S, ...modif })).toBe(attendu));

  it.each([
    [{ mdp: '' }, true, false, TEXTES.mdpVide],
    [{ mdp: '' }, false, true, null],
    [{ nouveauMdp: 'court', nouveauMdpConfirmation: 'court' }, true, true, TEXTES.nouveauMdpCourt],
    [{ nouveauMdpConfirmation: 'autre99' }, true, true, TEXTES.confirmationMdp],
    [{ nouveauMdp: 'initial1', nouveauMdpConfirmation: 'initial1' }, true, true, TEXTES.mdpIdentique],
    [{ nouveauPin: '65432', nouveauPinConfirmation: '65432' }, true, true, TEXTES.nouveauPinInvalide],
    [{ nouveauPinConfirmation: '000000' }, true, true, TEXTES.confirmationPin],
    [{ nouveauPin: '112233', nouveauPinConfirmation: '112233' }, true, true, TEXTES.pinIdentique],
    [{ nouveauMdp: '' }, true, false, null],
  ])('après le sel %#', (modif, aMdp, premier, attendu) => expect(erreurApresSel({ ...S, ...modif }, aMdp, premier)).toBe(attendu));
});

describe('réponses du serveur', () => {
  it('un code accepté donne le nom et le texte du premier accès ; sinon l’erreur du serveur ou le message par défaut', () => {
    const r = lireIssueCode({
      reseau: false,
      statut: 200,
      corps: { ok: true, identifiant: 'awa', sel_hex: 'ab', premier_acces: true, a_mot_de_passe: true },
    });
    expect(r).toMatchObject({
      ok: true,
      info: 'Invitation validée pour awa. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    });
    expect(lireIssueCode({ reseau: false, statut: 200, corps: { ok: true, identifiant: 'awa' } })).toEqual({
      ok: false,
      message: TEXTES.codeRefuse,
    });
    expect(lireIssueCode({ reseau: true })).toEqual({ ok: false, message: TEXTES.codeInjoignable });
    expect(lireIssueConnexion({ reseau: false, statut: 401, corps: { erreur: 'PIN incorrect.' } })).toEqual({
      ok: false,
      message: 'PIN incorrect.',
    });
    expect(lireIssueConnexion({ reseau: true })).toEqual({ ok: false, message: TEXTES.connexionInjoignable });
    // A first access is learnt from the sign-in answer: the form then opens the personalisation block.
    expect(
      lireIssueConnexion({ reseau: false, statut: 400, corps: { ok: false, erreur: 'Premier accès : …', premier_acces: true } }),
    ).toEqual({
      ok: false,
      message: TEXTES.premierAcces,
      premierAcces: true,
    });
  });
});

describe('corps de la connexion', () => {
  const outils = { deriver: async (s: string, sel: string) => `${s}@${sel}`, nouveauSel: () => 'neuf' };

  it('au premier accès, les nouveaux secrets sont dérivés sous un nouveau sel', async () => {
    const corps = await corpsConnexion(
      {
        identifiant: ' Awa ',
        sel: 'ab',
        pin: '112233',
        mdp: 'initial1',
        codeInvite: '123456',
        nouveauPin: '654321',
        nouveauMdp: 'personnel9',
        etiquette: 'Ordinateur Mac',
      },
      outils,
    );
    expect(corps).toEqual({
      identifiant: 'awa',
      pin_hash_hex: '112233@ab',
      mot_de_passe_hash_hex: 'initial1@ab',
      code_invite: '123456',
      nouveau_sel_hex: 'neuf',
      nouveau_pin_hash_hex: '654321@neuf',
      nouveau_mdp_hash_hex: 'personnel9@neuf',
      device_label: 'Ordinateur Mac',
    });
  });

  it('sans mot de passe ni premier accès, ces membres restent vides', async () => {
    const corps = await corpsConnexion({ identifiant: 'awa', sel: 'ab', pin: '112233', codeInvite: '', etiquette: 'x' }, outils);
    expect(corps).toMatchObject({ mot_de_passe_hash_hex: '', nouveau_sel_hex: '', nouveau_pin_hash_hex: '', nouveau_mdp_hash_hex: '' });
  });
});
