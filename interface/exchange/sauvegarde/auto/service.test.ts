// Automatic backups end to end in the page's code, against a stand-in for the desktop host's folder commands, and
// for the Android plug-in's operations in front of the same folders: the files open with the phrase through the
// normal restore, the second folder's failure is said and recovers, a restore is preceded by its safety copy (or
// refused without one), and switching off forgets the key.
import 'fake-indexeddb/auto';
import Dexie from 'dexie';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sourceTexte } from '../source';
import { TABLES_MODULES } from '../../../data/modules/index';
import { NOM_BASE, base, fermerBase, lireTable } from '../../../data/store/base';
import { enregistrerFiche } from '../../../data/store/fiches';
import { restaurerDepuisFichier } from '../actions';
import { lireEnveloppe } from '../lectureEnveloppe';
import { restaurerTexte } from '../restaurationFichier';
import { lireNomAuto, nomFichierAuto } from './regles';
import {
  activerSauvegardesAuto,
  choisirDossierSecondaire,
  desactiverSauvegardesAuto,
  lireEtatSauvegardes,
  messageCleAlteree,
  oublierEtatEnMemoire,
  sauvegarderMaintenant,
  verifierCalendrier,
} from './service';
import { hotePermetSauvegardesAuto } from '../../../host/sauvegardesAuto';

const [T1] = TABLES_MODULES;
const PHRASE = 'manioc et safou';

/** Folders by name ("" the main one); a folder missing from the map is an absent USB key. */
function hoteFactice() {
  const dossiers = new Map<string, Map<string, string>>([['', new Map()]]);
  const cle: { valeur: { cle: string; sel: string } | null } = { valeur: null };
  let disquePlein = false;
  const dossier = (a: Record<string, unknown>) => {
    const d = dossiers.get(String(a.dossier));
    if (!d) throw `Dossier de sauvegarde introuvable : ${String(a.dossier)}`;
    return d;
  };
  const invoke = async (commande: string, a: Record<string, unknown> = {}) => {
    switch (commande) {
      case 'sauvegarde_auto_retenir_cle':
        cle.valeur = { cle: String(a.cle), sel: String(a.sel) };
        return null;
      case 'sauvegarde_auto_cle':
        return cle.valeur;
      case 'sauvegarde_auto_oublier_cle':
        cle.valeur = null;
        return null;
      case 'sauvegarde_auto_ecrire': {
        const d = dossier(a);
        if (disquePlein) throw 'Écriture fichier impossible : No space left on device';
        const octets = Buffer.from(String(a.contenuBase64), 'base64');
        if (octets.length !== a.octetsAttendus)
          throw `Contenu incomplet : ${octets.length} octets reçus sur ${String(a.octetsAttendus)} attendus`;
        d.set(String(a.nomFichier), octets.toString('latin1'));
        return `${String(a.dossier) || '/home/awa/Documents/KORVAL Festivo Pro/Sauvegardes'}/${String(a.nomFichier)}`;
      }
      case 'sauvegarde_auto_lire': {
        const texte = dossier(a).get(String(a.nom));
        if (texte === undefined) throw `Sauvegarde introuvable : ${String(a.nom)}`;
        return texte;
      }
      case 'sauvegarde_auto_lister':
        return [...dossier(a).keys()].map((nom) => ({ nom, octets: 1 }));
      case 'sauvegarde_auto_supprimer':
        dossier(a).delete(String(a.nom));
        return null;
      default:
        throw `Commande inconnue : ${commande}`;
    }
  };
  return {
    dossiers,
    cle,
    pleine: (v: boolean) => (disquePlein = v),
    invoke,
  };
}

type Hote = ReturnType<typeof hoteFactice>;

/**
 * The Android plug-in over the same folders: the desktop's arguments, its refusals, and answers as objects in the
 * shapes the plug-in's JVM tests pin (android/…/logique/ReglesSauvegardesAuto.java); no second folder by path.
 */
function commePlugin(h: Hote) {
  const op =
    (commande: string, enObjet: (v: unknown) => object) =>
    async (a: Record<string, unknown> = {}) => {
      if (a.dossier) throw `Second dossier indisponible sur Android : ${String(a.dossier)}`;
      return enObjet(await h.invoke(commande, a));
    };
  const vide = () => ({});
  return {
    writeAutoBackup: op('sauvegarde_auto_ecrire', (path) => ({ path })),
    listAutoBackups: op('sauvegarde_auto_lister', (l) => ({
      files: (l as { nom: string; octets: number }[]).map((f) => ({ name: f.nom, bytes: f.octets })),
    })),
    readAutoBackup: op('sauvegarde_auto_lire', (text) => ({ text })),
    removeAutoBackup: op('sauvegarde_auto_supprimer', vide),
    keepAutoBackupKey: op('sauvegarde_auto_retenir_cle', vide),
    autoBackupKey: op('sauvegarde_auto_cle', (c) => (c ? { key: (c as { cle: string }).cle, salt: (c as { sel: string }).sel } : {})),
    forgetAutoBackupKey: op('sauvegarde_auto_oublier_cle', vide),
  };
}

const installer = (genre: 'bureau' | 'android', h: Hote) => {
  (globalThis as { window?: unknown }).window =
    genre === 'bureau'
      ? { korvalHote: { invoke: h.invoke } }
      : { Capacitor: { isNativePlatform: () => true, Plugins: { KorvalNative: commePlugin(h) } } };
};

let hote: Hote;

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  oublierEtatEnMemoire();
  hote = hoteFactice();
  installer('bureau', hote);
});

afterEach(() => {
  delete (globalThis as { window?: unknown }).window;
  vi.restoreAllMocks();
});

const clients = async () => (await lireTable<{ client_nom: string }>(T1)).map((f) => f.client_nom).sort();

describe('sauvegardes automatiques', { timeout: 60_000 }, () => {
  it('sur Android, le seul dossier Sauvegardes ; un module natif plus ancien, sans ces opérations, laisse la fonction éteinte', async () => {
    installer('android', hote);
    await activerSauvegardesAuto(PHRASE, PHRASE);
    // A second folder kept in the settings (typed before, or by another host) is neither written nor refused there.
    await choisirDossierSecondaire('/media/awa/CLE USB');
    hote.dossiers.set('/media/awa/CLE USB', new Map());
    expect(await sauvegarderMaintenant('auto', { maintenant: () => 5_000 })).toEqual({
      ok: true,
      message: 'Sauvegarde automatique écrite dans /home/awa/Documents/KORVAL Festivo Pro/Sauvegardes.',
    });
    expect(hote.dossiers.get('/media/awa/CLE USB')!.size).toBe(0);
    expect((await lireEtatSauvegardes()).echec).toBe('');
    expect((await desactiverSauvegardesAuto()).message).toBe(
      'Sauvegardes automatiques désactivées : la clé gardée sur cet appareil est effacée.',
    );

    const { autoBackupKey: _absente, ...ancien } = commePlugin(hote);
    (globalThis as { window?: unknown }).window = { Capacitor: { isNativePlatform: () => true, Plugins: { KorvalNative: ancien } } };
    await activerSauvegardesAuto(PHRASE, PHRASE);
    expect(hotePermetSauvegardesAuto()).toBe(false);
    expect(await verifierCalendrier('demarrage')).toBeNull();
    expect(hote.cle.valeur).toBeNull();
  });

  it('dit l’absence du second dossier, garde la copie principale, et réussit à l’occasion suivante', async () => {
    await activerSauvegardesAuto(PHRASE, PHRASE);
    await choisirDossierSecondaire('/media/awa/CLE USB');
    const r = await sauvegarderMaintenant('auto', { maintenant: () => 1_000_000 });
    expect(r?.message).toBe(
      'Copie dans le second dossier (/media/awa/CLE USB) impossible : Dossier de sauvegarde introuvable : /media/awa/CLE USB. Nouvel essai à la prochaine sauvegarde.',
    );
    expect((await lireEtatSauvegardes()).echec).toBe(r?.message);
    expect(hote.dossiers.get('')!.size).toBe(1);

    hote.dossiers.set('/media/awa/CLE USB', new Map());
    expect((await sauvegarderMaintenant('auto', { maintenant: () => 2_000_000 }))?.ok).toBe(true);
    expect([...hote.dossiers.get('/media/awa/CLE USB')!.keys()]).toEqual(['fsv-sauvegarde-2000000-auto.korval.json']);
    expect((await lireEtatSauvegardes()).echec).toBe('');

    hote.pleine(true);
    const plein = await sauvegarderMaintenant('auto', { maintenant: () => 3_000_000 });
    expect(plein?.message).toBe(
      'Sauvegarde automatique impossible : le dossier Sauvegardes : Écriture fichier impossible : No space left on device. Nouvel essai à la prochaine occasion.',
    );
    expect(await lireEtatSauvegardes()).toMatchObject({ derniereAuto: 2_000_000, dernierEchec: 3_000_000 });
  });
});

describe.each(['bureau', 'android'] as const)('sauvegardes automatiques par l’hôte %s', { timeout: 60_000 }, (genre) => {
  beforeEach(() => installer(genre, hote));

  it('écrit un fichier ordinaire que la phrase ouvre, sans jamais donner la phrase à l’hôte', async () => {
    expect((await activerSauvegardesAuto('court', 'court')).ok).toBe(false);
    expect((await activerSauvegardesAuto(PHRASE, `${PHRASE}!`)).message).toBe(
      'Les deux saisies de la phrase secrète ne correspondent pas.',
    );
    expect((await activerSauvegardesAuto(PHRASE, PHRASE)).ok).toBe(true);
    expect(JSON.stringify(hote.cle.valeur)).not.toContain(PHRASE);

    await enregistrerFiche(T1, { client_nom: 'Mariage Loemba' }, 'awa');
    const r = await sauvegarderMaintenant('auto', { maintenant: () => 1_796_128_379_482 });
    expect(r?.ok).toBe(true);
    const [nom, texte] = [...hote.dossiers.get('')!][0];
    expect(lireNomAuto(nom)).toMatchObject({ ms: 1_796_128_379_482, nature: 'auto' });
    const lu = await lireEnveloppe(texte);
    expect(lu.ok && lu.enveloppe.iterations).toBe(600_000);
    expect(lu.ok && Buffer.from(lu.enveloppe.sel).toString('base64')).toBe(hote.cle.valeur!.sel);
    expect((await lireEtatSauvegardes()).derniere).toEqual({
      ms: 1_796_128_379_482,
      dossier: '/home/awa/Documents/KORVAL Festivo Pro/Sauvegardes',
    });

    await enregistrerFiche(T1, { client_nom: 'Baptême Nkounkou' }, 'awa');
    expect((await restaurerTexte(texte, 'autre phrase', 'awa', () => undefined)).ok).toBe(false);
    expect((await restaurerTexte(texte, PHRASE, 'awa', () => undefined)).ok).toBe(true);
    expect(await clients()).toEqual(['Mariage Loemba']);

    // A kept key that comes back altered writes nothing the phrase could not open.
    const gardee = hote.cle.valeur!;
    hote.cle.valeur = { ...gardee, cle: Buffer.alloc(32, 7).toString('base64') };
    expect((await sauvegarderMaintenant('auto'))?.message).toBe(
      `Sauvegarde automatique impossible : ${messageCleAlteree()}. Nouvel essai à la prochaine occasion.`,
    );
    expect(hote.dossiers.get('')!.size).toBe(1);
    hote.cle.valeur = gardee;

    expect((await desactiverSauvegardesAuto()).ok).toBe(true);
    expect(hote.cle.valeur).toBeNull();
    expect(await sauvegarderMaintenant('auto')).toBeNull();
    expect(hote.dossiers.get('')!.size).toBe(1);
  });

  it('prend une copie de sécurité avant une restauration, et ne restaure pas sans elle', async () => {
    await activerSauvegardesAuto(PHRASE, PHRASE);
    await enregistrerFiche(T1, { client_nom: 'Ancien' }, 'awa');
    await sauvegarderMaintenant('auto', { maintenant: () => 1_000 });
    const ancien = hote.dossiers.get('')!.get('fsv-sauvegarde-1000-auto.korval.json')!;
    await enregistrerFiche(T1, { client_nom: 'Actuel' }, 'awa');

    const etapes: string[] = [];
    const r = await restaurerDepuisFichier(
      sourceTexte(ancien),
      PHRASE,
      'awa',
      (e) => etapes.push(e),
      () => {
        throw new Error('pas de thread ici');
      },
    );
    expect(r.ok).toBe(true);
    expect(etapes[0]).toBe('securite');
    expect(await clients()).toEqual(['Ancien']);
    const copie = [...hote.dossiers.get('')!].find(([n]) => lireNomAuto(n)?.nature === 'securite')!;
    // The copy undoes the wrong restore.
    expect((await restaurerTexte(copie[1], PHRASE, 'awa', () => undefined)).ok).toBe(true);
    expect(await clients()).toEqual(['Actuel', 'Ancien']);

    hote.pleine(true);
    const refus = await restaurerDepuisFichier(sourceTexte(ancien), PHRASE, 'awa');
    expect(refus.ok).toBe(false);
    expect(!refus.ok && refus.fenetre).toMatch(
      /^Copie de sécurité impossible avant le remplacement des données : .*Rien n'a été remplacé\./,
    );
    expect(await clients()).toEqual(['Actuel', 'Ancien']);
    expect(await base().table('journal').count()).toBeGreaterThan(0);
  });

  it('une sauvegarde trop grande pour le texte du moteur échoue sans rien écrire ni rien retirer, et bloque la restauration', async () => {
    await activerSauvegardesAuto(PHRASE, PHRASE);
    await enregistrerFiche(T1, { client_nom: 'Mariage Loemba' }, 'awa');
    const jour = 86_400_000;
    // Twelve days of good files: a backup written now would rotate five of them away.
    for (let j = 1; j <= 12; j++) hote.dossiers.get('')!.set(nomFichierAuto(20 * jour - j * jour, 'auto'), 'bonne');
    const avant = [...hote.dossiers.get('')!.keys()].sort();
    vi.spyOn(TextDecoder.prototype, 'decode').mockImplementation(() => '');

    const r = await sauvegarderMaintenant('auto', { maintenant: () => 20 * jour });
    expect(r).toMatchObject({
      ok: false,
      message:
        'Sauvegarde automatique impossible : les données sont trop volumineuses pour un seul fichier sur cet appareil. Nouvel essai à la prochaine occasion.',
    });
    expect([...hote.dossiers.get('')!.keys()].sort()).toEqual(avant);
    expect(await lireEtatSauvegardes()).toMatchObject({ derniere: null, dernierEchec: 20 * jour });

    const refus = await restaurerDepuisFichier(sourceTexte('{}'), PHRASE, 'awa');
    expect(!refus.ok && refus.fenetre).toMatch(/^Copie de sécurité impossible .*: les données sont trop volumineuses pour un seul fichier/);
    expect(await clients()).toEqual(['Mariage Loemba']);
    expect([...hote.dossiers.get('')!.keys()].sort()).toEqual(avant);

    // Once the text holds, the same folder is written and rotated.
    vi.restoreAllMocks();
    expect((await sauvegarderMaintenant('auto', { maintenant: () => 20 * jour }))?.ok).toBe(true);
    expect(hote.dossiers.get('')!.size).toBeLessThan(avant.length);
  });
});
