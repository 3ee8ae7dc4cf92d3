import { describe, expect, it } from 'vitest';
import {
  ajouterInvitation,
  creerInvitation,
  genererCodeInvitation,
  messageInvitation,
  MESSAGE_AUCUN_RESEAU,
  MESSAGE_PARTAGE_ARRETE,
  refusAdresseInvitation,
  verifierInvitation,
  type Invitation,
} from './invitations';
import { apresCreation, refusFormulaire, verifierCodeManuel, type FormulaireCollaborateur } from './collaborateurs';

const CREATION = new Date('2026-12-13T14:20:00.000Z');
const inviter = (code = '004217', base = 'http://192.168.1.20:47820/') =>
  creerInvitation('c-1', 'awa', 'Awa Mbemba', '+242 06 000 00 00', base, CREATION, code);

describe('genererCodeInvitation', () => {
  it.each([
    [0, '000000'],
    [42, '000042'],
    [99_999, '099999'],
    [1_000_000, '000000'],
    [4_294_967_295, '967295'],
  ])('tirage %i → %s', (tirage, code) => expect(genererCodeInvitation(() => tirage)).toBe(code));

  it('tire six chiffres du générateur cryptographique', () => {
    for (let i = 0; i < 50; i++) expect(genererCodeInvitation()).toMatch(/^\d{6}$/);
  });
});

describe('creerInvitation', () => {
  it('garde les zéros de tête dans le code, le lien et le message, et expire 15 minutes plus tard', () => {
    const i = inviter('004217', 'http://192.168.1.20:47820///');
    expect(i).toEqual({
      code: '004217',
      collaborateur_id: 'c-1',
      identifiant: 'awa',
      nom_complet: 'Awa Mbemba',
      telephone_whatsapp: '+242 06 000 00 00',
      lien_local: 'http://192.168.1.20:47820/rejoindre-equipe?invite=004217',
      cree_le: '2026-12-13T14:20:00.000Z',
      expire_le: '2026-12-13T14:35:00.000Z',
      expire_le_ms: Date.parse('2026-12-13T14:35:00.000Z'),
      statut: 'active',
    });
    const m = messageInvitation('KORVAL Festivo Pro', i, '', 'Brice');
    expect(m).toContain("Code d'invitation : *004217*");
    expect(m).toContain('invite=004217');
  });
});

describe('verifierInvitation', () => {
  const i = inviter();
  const apres = (ms: number) => new Date(i.expire_le_ms + ms);
  it.each<[string, Partial<Invitation>, string, Date, string | null]>([
    ['valide jusqu’à l’instant d’expiration inclus', {}, '004217', apres(0), null],
    [
      'expirée 1 ms plus tard',
      {},
      '004217',
      apres(1),
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    ],
    ['consommée avant tout', { statut: 'consommee' }, '999999', apres(60_000), 'Cette invitation a déjà été utilisée.'],
    ['espaces autour du code ignorés', {}, ' 004217 ', CREATION, null],
    ['code différent', {}, '004218', CREATION, "Code d'invitation incorrect."],
    ['réservée ou expirée par le serveur ne suffit pas à refuser', { statut: 'reservee' }, '004217', CREATION, null],
    ['statut expiree encore dans les 15 minutes', { statut: 'expiree' }, '004217', CREATION, null],
  ])('%s', (_, modif, code, maintenant, raison) => {
    const v = verifierInvitation({ ...i, ...modif }, code, maintenant);
    expect(v.valide ? null : v.raison).toBe(raison);
  });
});

describe('messageInvitation', () => {
  it('suit le modèle ligne par ligne, heure locale de fin en HH:MM', () => {
    const fin = new Date(2026, 11, 13, 9, 5); // local time: the message speaks the owner's clock
    const i = { ...inviter(), expire_le: fin.toISOString(), expire_le_ms: fin.getTime() };
    expect(messageInvitation('KORVAL Festivo Pro', i, 'Wi-Fi Équipe', 'Brice Okemba').split('\n')).toEqual([
      "*KORVAL | Invitation à rejoindre l'équipe*",
      '',
      'Bonjour *Awa Mbemba*,',
      '',
      'Votre accès collaborateur à *KORVAL Festivo Pro* est prêt.',
      '',
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
      '',
      '*2. Ouvrez votre invitation*',
      'http://192.168.1.20:47820/rejoindre-equipe?invite=004217',
      "Code d'invitation : *004217*",
      "Valable jusqu'à *09:05*, soit 15 minutes après sa génération.",
      '',
      '*3. Connectez-vous à votre compte*',
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *awa*, votre mot de passe et votre PIN personnel à six chiffres.",
      '',
      'Si votre invitation a expiré, demandez-en une nouvelle à Brice Okemba.',
    ]);
    expect(messageInvitation('X', i, '  ', 'B')).toContain("Connectez votre appareil à le réseau Wi-Fi de l'équipe.");
  });
});

describe('liste et vérification à la main', () => {
  it('garde les 30 plus récentes : le code de la 31e plus ancienne est introuvable', () => {
    let liste: Invitation[] = [];
    for (let n = 0; n < 31; n++) liste = ajouterInvitation(liste, inviter(String(100_000 + n)));
    expect(liste).toHaveLength(30);
    expect(liste[0].code).toBe('100030');
    expect(verifierCodeManuel(liste, '100000', CREATION)).toEqual({
      ok: false,
      message: "Aucun code d'invitation correspondant trouvé sur cet appareil maître.",
    });
  });

  it('valide un code une fois, le consomme dans toutes ses copies, puis le refuse', () => {
    const liste = [inviter('123456'), inviter('555555'), { ...inviter('123456'), identifiant: 'copie' }];
    const premier = verifierCodeManuel(liste, ' 123456', CREATION);
    expect(premier.message).toBe('Invitation 123456 vérifiée et validée pour Awa Mbemba (awa). Ce collaborateur peut se connecter.');
    if (!premier.ok) throw new Error('refusé');
    expect(premier.liste.map((i) => i.statut)).toEqual(['consommee', 'active', 'consommee']);
    expect(verifierCodeManuel(premier.liste, '123456', CREATION).message).toBe('Cette invitation a déjà été utilisée.');
    expect(verifierCodeManuel(liste, '12345', CREATION).message).toBe("Saisissez le code d'invitation à 6 chiffres.");
    expect(verifierCodeManuel(liste, '123456', new Date(CREATION.getTime() + 900_001)).message).toBe(
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    );
  });
});

describe('refusFormulaire', () => {
  const ok: FormulaireCollaborateur = {
    nomComplet: 'Awa Mbemba',
    identifiant: ' Serveur2 ',
    motDePasse: 'abcdef',
    pin: '000000',
    role: 'operateur',
    telephone: '+242 ',
  };
  const incomplet = "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
  const comptes = [{ identifiant: 'Proprietaire' }, { identifiant: 'serveur' }];
  it.each<[string, Partial<FormulaireCollaborateur>, string | null]>([
    ['mot de passe de 6 caractères et PIN de zéros acceptés', {}, null],
    ['nom vide', { nomComplet: '   ' }, incomplet],
    ['identifiant vide', { identifiant: ' ' }, incomplet],
    ['mot de passe de 5 caractères', { motDePasse: 'abcde' }, incomplet],
    ['PIN de 5 chiffres', { pin: '12345' }, incomplet],
    ['PIN avec une lettre', { pin: '12345a' }, incomplet],
    ['identifiant déjà pris, casse différente', { identifiant: 'Serveur' }, 'Cet identifiant existe déjà sur cet appareil.'],
    ['identifiant du propriétaire', { identifiant: ' proprietaire' }, 'Cet identifiant existe déjà sur cet appareil.'],
  ])('%s', (_, modif, attendu) => expect(refusFormulaire({ ...ok, ...modif }, comptes)).toBe(attendu));
});

describe('apresCreation: the created account leaves the form, what was typed since stays', () => {
  const soumises: FormulaireCollaborateur = {
    nomComplet: 'Awa Mbemba',
    identifiant: 'awa',
    motDePasse: 'abcdef',
    pin: '123456',
    role: 'lecteur',
    telephone: '+242 06',
  };
  it('empties the four account fields and keeps the role and number', () =>
    expect(apresCreation(soumises, soumises)).toEqual({ ...soumises, nomComplet: '', identifiant: '', motDePasse: '', pin: '' }));
  it('keeps the next colleague typed while the save ran, the same PIN included', () => {
    const suivant = { ...soumises, nomComplet: 'Ben Ngoma', identifiant: 'ben', motDePasse: 'ghijkl', pin: '123456' };
    expect(apresCreation(suivant, soumises)).toBe(suivant);
  });
});

describe('refusAdresseInvitation: a link is offered only when a phone on the network can open it', () => {
  it.each([
    [false, 'http://192.168.1.20:47820', MESSAGE_PARTAGE_ARRETE],
    [false, 'http://127.0.0.1:8123', MESSAGE_PARTAGE_ARRETE],
    [true, 'http://127.0.0.1:47820', MESSAGE_AUCUN_RESEAU],
    [true, 'http://127.3.4.5:47820', MESSAGE_AUCUN_RESEAU],
    [true, 'http://localhost:47820', MESSAGE_AUCUN_RESEAU],
    [true, 'http://[::1]:47820', MESSAGE_AUCUN_RESEAU],
    [true, 'http://0.0.0.0:47820', MESSAGE_AUCUN_RESEAU],
    [true, '', MESSAGE_AUCUN_RESEAU],
    [true, 'http://192.168.1.20:47820', null],
    [true, 'http://10.0.0.7:47821/', null],
    [true, 'http://traiteur.lan:47820', null],
  ])('sharing %s at "%s"', (actif, base, attendu) => {
    expect(refusAdresseInvitation(actif, base)).toBe(attendu);
  });
});
