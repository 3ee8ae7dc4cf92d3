// Backups too large for one call to the desktop host, with the size of a piece made small: the manual export and an
// automatic backup reach the host in pieces, each call under the size, and the file they make opens with the phrase
// in the normal restore; a piece the host refuses leaves no file and lets no rotation remove anything.
import 'fake-indexeddb/auto';
import Dexie from 'dexie';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TABLES_MODULES } from '../../data/modules/index';
import { NOM_BASE, fermerBase, lireTable } from '../../data/store/base';
import { enregistrerFiche } from '../../data/store/fiches';
import { refusTailleFichier } from '../tailleFichier';
import { exporterSauvegarde, MESSAGE_SAUVEGARDE_TROP_GRANDE } from './actions';
import { restaurerTexte } from './restaurationFichier';
import { nomFichierAuto } from './auto/regles';
import { activerSauvegardesAuto, oublierEtatEnMemoire, sauvegarderMaintenant } from './auto/service';

const MORCEAU = 1024;
vi.mock('../../host/morceaux', async (original) => ({
  ...(await original<typeof import('../../host/morceaux')>()),
  OCTETS_PAR_MORCEAU: 1024,
}));
vi.mock('../tailleFichier', async (original) => {
  const vrai = await original<typeof import('../tailleFichier')>();
  return { ...vrai, refusTailleFichier: vi.fn(vrai.refusTailleFichier) };
});

const [T1] = TABLES_MODULES;
const PHRASE = 'manioc et safou';

/** The host's pieces as it takes them: in order, each where the file stands, the file named with the last one. */
function hoteFactice() {
  const fichiers = new Map<string, string>();
  const enCours = new Map<string, Buffer>();
  const morceaux: number[] = [];
  let refuserApres = Infinity;
  const cle: { valeur: unknown } = { valeur: null };
  const invoke = async (commande: string, a: Record<string, unknown> = {}) => {
    switch (commande) {
      case 'sauvegarde_auto_retenir_cle':
        cle.valeur = { cle: a.cle, sel: a.sel };
        return null;
      case 'sauvegarde_auto_cle':
        return cle.valeur;
      case 'sauvegarde_auto_lister':
        return [...fichiers.keys()].map((nom) => ({ nom, octets: 1 }));
      case 'sauvegarde_auto_supprimer':
        fichiers.delete(String(a.nom));
        return null;
      case 'enregistrer_fichier_local_morceau':
      case 'sauvegarde_auto_ecrire_morceau': {
        const nom = String(a.nomFichier);
        const morceau = Buffer.from(String(a.contenuBase64), 'base64');
        morceaux.push(morceau.length);
        if (morceaux.length > refuserApres) {
          enCours.delete(nom);
          throw 'Écriture fichier impossible : No space left on device';
        }
        const avant = a.position === 0 ? Buffer.alloc(0) : enCours.get(nom);
        if (!avant || avant.length !== a.position) throw 'Morceau inattendu';
        const tout = Buffer.concat([avant, morceau]);
        enCours.set(nom, tout);
        if (tout.length < Number(a.octetsAttendus)) return null;
        enCours.delete(nom);
        fichiers.set(nom, tout.toString('latin1'));
        return `/docs/${nom}`;
      }
      default:
        throw `Commande inconnue : ${commande}`;
    }
  };
  return { fichiers, morceaux, invoke, refuser: (n: number) => (refuserApres = n) };
}

let hote: ReturnType<typeof hoteFactice>;

beforeEach(async () => {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  oublierEtatEnMemoire();
  hote = hoteFactice();
  (globalThis as { window?: unknown }).window = { korvalHote: { invoke: hote.invoke } };
  await enregistrerFiche(T1, { client_nom: 'Mariage Loemba' }, 'awa');
});

afterEach(() => {
  delete (globalThis as { window?: unknown }).window;
});

const clients = async () => (await lireTable<{ client_nom: string }>(T1)).map((f) => f.client_nom);

async function rouvrir(texte: string) {
  await enregistrerFiche(T1, { client_nom: 'Créée après' }, 'awa');
  expect((await restaurerTexte(texte, PHRASE, 'awa', () => undefined)).ok).toBe(true);
  expect(await clients()).toEqual(['Mariage Loemba']);
}

describe('sauvegardes trop grandes pour un seul appel', { timeout: 60_000 }, () => {
  it('la sauvegarde manuelle part en morceaux et se restaure', async () => {
    const ecriture: number[] = [];
    const issue = await exporterSauvegarde({}, PHRASE, (e, part) => e === 'ecriture' && part !== undefined && ecriture.push(part));
    expect(issue).toMatchObject({
      ok: true,
      ecran: expect.stringMatching(/^Sauvegarde chiffrée AES-256-GCM créée\. Fichier enregistré dans : \/docs\//),
    });
    expect(hote.morceaux.length).toBeGreaterThan(2);
    expect(Math.max(...hote.morceaux)).toBe(MORCEAU);
    expect(ecriture).toHaveLength(hote.morceaux.length);
    expect(ecriture.at(-1)).toBe(1);
    const [texte] = hote.fichiers.values();
    expect(texte.length).toBe(hote.morceaux.reduce((a, b) => a + b));
    await rouvrir(texte);
  });

  it('la sauvegarde automatique aussi ; un morceau refusé ne laisse aucun fichier et rien n’est retiré', async () => {
    expect((await activerSauvegardesAuto(PHRASE, PHRASE)).ok).toBe(true);
    const jour = 86_400_000;
    for (let j = 1; j <= 12; j++) hote.fichiers.set(nomFichierAuto(20 * jour - j * jour, 'auto'), 'bonne');
    const avant = [...hote.fichiers.keys()].sort();
    hote.refuser(2);
    expect((await sauvegarderMaintenant('auto', { maintenant: () => 20 * jour }))?.message).toBe(
      'Sauvegarde automatique impossible : le dossier Sauvegardes : Écriture fichier impossible : No space left on device. Nouvel essai à la prochaine occasion.',
    );
    expect([...hote.fichiers.keys()].sort()).toEqual(avant);

    hote.refuser(Infinity);
    hote.morceaux.length = 0;
    expect((await sauvegarderMaintenant('auto', { maintenant: () => 20 * jour }))?.ok).toBe(true);
    expect(hote.morceaux.length).toBeGreaterThan(2);
    await rouvrir(hote.fichiers.get(nomFichierAuto(20 * jour, 'auto'))!);
  });

  it('un fichier que la restauration refuserait pour sa taille n’est pas écrit', async () => {
    expect((await activerSauvegardesAuto(PHRASE, PHRASE)).ok).toBe(true);
    vi.mocked(refusTailleFichier).mockReturnValue('Fichier trop volumineux');
    expect(await exporterSauvegarde({}, PHRASE)).toEqual({ ok: false, fenetre: MESSAGE_SAUVEGARDE_TROP_GRANDE });
    expect((await sauvegarderMaintenant('auto'))?.message).toBe(
      'Sauvegarde automatique impossible : les données sont trop volumineuses pour un seul fichier sur cet appareil. Nouvel essai à la prochaine occasion.',
    );
    expect(hote.morceaux).toEqual([]);
    expect(hote.fichiers.size).toBe(0);
    vi.mocked(refusTailleFichier).mockRestore();
  });
});
