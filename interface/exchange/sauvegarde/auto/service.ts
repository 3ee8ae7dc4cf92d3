// Automatic backups from the page's side: switching on and off, one backup at a time whatever asked for it, the
// rotation of each folder, and what the owner is told. Never throws: every failure becomes the sentence shown, and
// the next occasion tries again.
import { lireParametre, ecrireParametre } from '../../../data/store/base';
import { pontBureau } from '../../../host/detection';
import { jetonPont } from '../../../host/pont';
import { DOSSIER_APPLICATION } from '../../../host/dossierApplication';
import {
  appareilDeLaCle,
  cleRetenue,
  ecrireSauvegardeAuto,
  invocationBureau,
  hotePermetSauvegardesAuto,
  hotePermetSecondDossier,
  listerSauvegardesAuto,
  oublierCle,
  retenirCle,
  supprimerSauvegardeAuto,
} from '../../../host/sauvegardesAuto';
import { phraseAcceptable } from '../chiffrement';
import { MESSAGE_PHRASE_COURTE } from '../issues';
import { sauvegarderHorsPage } from './horsPage';
import { CAUSE_TROP_VOLUMINEUX } from '../../octets';
import { deriverCleAuto, type FichierAuto } from './production';
import {
  dossierDuChemin,
  fichiersARetirer,
  nomFichierAuto,
  sauvegardeDue,
  type DerniereSauvegarde,
  type NatureAuto,
  type Occasion,
} from './regles';
import { ecrireDansLesDossiers, type Ecrit, type ReponseAuto } from './travail';

export interface EtatSauvegardesAuto {
  actif: boolean;
  /** The owner's second folder (absolute path), "" when none. */
  dossierSecondaire: string;
  derniere: DerniereSauvegarde | null;
  derniereAuto: number | null;
  dernierEchec: number | null;
  /** The last failure's sentence, "" once a backup went through everywhere. */
  echec: string;
  /**
   * A fingerprint of the key handed to the host when switched on: a kept key that comes back altered would write
   * backups the phrase can no longer open, so none is written with it.
   */
  empreinteCle?: string;
}

const CLE_PARAMETRE = 'sauvegardes_auto';
const ETAT_INITIAL: EtatSauvegardesAuto = {
  actif: false,
  dossierSecondaire: '',
  derniere: null,
  derniereAuto: null,
  dernierEchec: null,
  echec: '',
};

let etat: EtatSauvegardesAuto | null = null;
const abonnes = new Set<(e: EtatSauvegardesAuto) => void>();

export async function lireEtatSauvegardes(): Promise<EtatSauvegardesAuto> {
  if (etat) return etat;
  const garde = await lireParametre<Partial<EtatSauvegardesAuto>>(CLE_PARAMETRE).catch(() => undefined);
  etat = { ...ETAT_INITIAL, ...(garde && typeof garde === 'object' ? garde : {}) };
  return etat;
}

export function abonnerSauvegardes(f: (e: EtatSauvegardesAuto) => void): () => void {
  abonnes.add(f);
  if (etat) f(etat);
  else void lireEtatSauvegardes().then(f);
  return () => abonnes.delete(f);
}

async function changer(modif: Partial<EtatSauvegardesAuto>): Promise<EtatSauvegardesAuto> {
  const nouvel = { ...(await lireEtatSauvegardes()), ...modif };
  etat = nouvel;
  await ecrireParametre(CLE_PARAMETRE, nouvel).catch(() => undefined);
  for (const f of abonnes) f(nouvel);
  return nouvel;
}

/** For tests that start from a fresh database in the same page. */
export function oublierEtatEnMemoire(): void {
  etat = null;
}

/** `detail`: what failed, in the host's or the browser's words, for a caller that words the failure its own way. */
export type Issue = { ok: boolean; message: string; detail?: string };

export async function activerSauvegardesAuto(phrase: string, confirmation: string): Promise<Issue> {
  if (!phraseAcceptable(phrase)) return { ok: false, message: MESSAGE_PHRASE_COURTE };
  if (confirmation !== phrase) return { ok: false, message: 'Les deux saisies de la phrase secrète ne correspondent pas.' };
  try {
    const { cle, sel } = await deriverCleAuto(phrase);
    const r = await retenirCle(cle, sel);
    if (!r.ok) return { ok: false, message: `Activation impossible : ${r.erreur}` };
    await changer({ actif: true, echec: '', empreinteCle: await empreinte(cle, sel) });
  } catch (e) {
    return { ok: false, message: `Activation impossible : ${e instanceof Error ? e.message : String(e)}` };
  }
  return { ok: true, message: 'Sauvegardes automatiques activées. La phrase secrète ouvrira chacune de ces sauvegardes.' };
}

async function empreinte(cle: Uint8Array, sel: Uint8Array): Promise<string> {
  const tout = new Uint8Array(cle.length + sel.length);
  tout.set(cle);
  tout.set(sel, cle.length);
  const h = new Uint8Array(await crypto.subtle.digest('SHA-256', tout));
  return Array.from(h.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

export const messageCleAlteree = () =>
  `la clé gardée sur ${appareilDeLaCle()} est altérée, réactivez les sauvegardes automatiques avec votre phrase secrète`;

/** Switching off, or before a new phrase: the kept key is forgotten in both cases. */
export async function desactiverSauvegardesAuto(): Promise<Issue> {
  const r = await oublierCle();
  if (!r.ok) return { ok: false, message: `La clé de sauvegarde n'a pas pu être effacée : ${r.erreur}` };
  await changer({ actif: false, echec: '' });
  return { ok: true, message: `Sauvegardes automatiques désactivées : la clé gardée sur ${appareilDeLaCle()} est effacée.` };
}

export async function choisirDossierSecondaire(dossier: string): Promise<void> {
  await changer({ dossierSecondaire: dossier.trim() });
}

/** Removes what rotation no longer keeps; a failure here is left for the next backup. */
async function tourner(dossier: string, maintenant: number): Promise<void> {
  const liste = await listerSauvegardesAuto(dossier);
  if (!liste.ok) return;
  for (const nom of fichiersARetirer(liste.valeur, maintenant)) await supprimerSauvegardeAuto(dossier, nom);
}

/**
 * The file the worker handed back, into each folder. Only the desktop host takes a file in pieces: on Android one
 * too large for one call is refused before anything is written.
 */
async function ecrireDepuisLaPage(fichier: FichierAuto, dossiers: string[], nom: string): Promise<Ecrit[]> {
  if ('grand' in fichier) {
    if (pontBureau()) return ecrireDansLesDossiers(fichier, DOSSIER_APPLICATION, dossiers, nom, invocationBureau);
    return dossiers.map((dossier) => ({ dossier, ok: false, texte: CAUSE_TROP_VOLUMINEUX }));
  }
  const ecrits: Ecrit[] = [];
  for (const dossier of dossiers) {
    const r = await ecrireSauvegardeAuto(dossier, nom, fichier.base64, fichier.octets);
    ecrits.push(r.ok ? { dossier, ok: true, texte: r.valeur } : { dossier, ok: false, texte: r.erreur });
  }
  return ecrits;
}

/** The main folder, then the owner's second one where the host reaches folders by path. */
export const dossiersEcrits = (e: Pick<EtatSauvegardesAuto, 'dossierSecondaire'>): string[] =>
  e.dossierSecondaire && hotePermetSecondDossier() ? ['', e.dossierSecondaire] : [''];

const nomDossier = (d: string) => (d === '' ? 'le dossier Sauvegardes' : `le second dossier (${d})`);

let enCours: Promise<Issue | null> = Promise.resolve(null);

export interface OptionsSauvegarde {
  maintenant?: () => number;
  /** Asked once this backup's turn has come, with the state as the previous one left it: false skips it. */
  due?(e: EtatSauvegardesAuto, ms: number): boolean;
  /** Ends the work early (a close that cannot wait): the files are then written whole or not at all. */
  signal?: AbortSignal;
}

/** One backup into each folder, then the rotation of each folder written. Backups wait for each other. */
export function sauvegarderMaintenant(nature: NatureAuto, options: OptionsSauvegarde = {}): Promise<Issue | null> {
  const suite = enCours.then(() => unePasse(nature, options));
  enCours = suite.catch(() => null);
  return suite;
}

async function unePasse(nature: NatureAuto, { maintenant = Date.now, signal, due }: OptionsSauvegarde): Promise<Issue | null> {
  const e = await lireEtatSauvegardes();
  const ms = maintenant();
  if (!e.actif || (due && !due(e, ms))) return null;
  const echouer = async (texte: string): Promise<Issue> => {
    const message = `Sauvegarde automatique impossible : ${texte}. Nouvel essai à la prochaine occasion.`;
    await changer({ echec: message, ...(nature === 'auto' ? { dernierEchec: ms } : {}) });
    return { ok: false, message, detail: texte };
  };
  const cle = await cleRetenue();
  if (!cle.ok) return echouer(cle.erreur);
  if ('aucune' in cle.valeur)
    return echouer(`la clé de sauvegarde est absente de ${appareilDeLaCle()}, réactivez les sauvegardes automatiques`);
  if (e.empreinteCle && (await empreinte(cle.valeur.cle, cle.valeur.sel)) !== e.empreinteCle) return echouer(messageCleAlteree());
  const nom = nomFichierAuto(ms, nature);
  const dossiers = dossiersEcrits(e);
  let reponse: ReponseAuto;
  try {
    reponse = await sauvegarderHorsPage(
      {
        cle: cle.valeur.cle,
        sel: cle.valeur.sel,
        maintenantMs: ms,
        nomFichier: nom,
        jeton: jetonPont(),
        dossierApp: DOSSIER_APPLICATION,
        dossiers,
      },
      { signal },
    );
  } catch (err) {
    return echouer(err instanceof Error ? err.message : String(err));
  }
  if ('autreBase' in reponse) return echouer('base de données inaccessible');
  if ('erreur' in reponse) return echouer(reponse.erreur);
  const ecrits = 'fichier' in reponse ? await ecrireDepuisLaPage(reponse.fichier, dossiers, nom) : reponse.ecrits;
  const principal = ecrits.find((x) => x.dossier === '');
  if (!principal?.ok) return echouer(`${nomDossier('')} : ${principal?.texte ?? 'non écrit'}`);
  for (const x of ecrits) if (x.ok) await tourner(x.dossier, ms);
  const rate = ecrits.find((x) => !x.ok);
  const derniere = { ms, dossier: dossierDuChemin(principal.texte) };
  const message = rate ? `Copie dans ${nomDossier(rate.dossier)} impossible : ${rate.texte}. Nouvel essai à la prochaine sauvegarde.` : '';
  await changer({ derniere, echec: message, ...(nature === 'auto' ? { derniereAuto: ms, dernierEchec: null } : {}) });
  // The main folder holds the copy: a second folder that failed is said, and tried again next time.
  return { ok: true, message: message || `Sauvegarde automatique écrite dans ${derniere.dossier}.` };
}

/** A scheduled backup when one is due at this occasion (decided in turn: two checks never make two backups). */
export async function verifierCalendrier(occasion: Occasion, options: OptionsSauvegarde = {}): Promise<Issue | null> {
  if (!hotePermetSauvegardesAuto()) return null;
  return sauvegarderMaintenant('auto', { ...options, due: (e, ms) => sauvegardeDue(e, ms, occasion) });
}

/**
 * The copy that undoes a wrong file, taken just before a restore or an import replaces data. Null when automatic
 * backups are off (without the kept key there is nothing to encrypt with).
 */
export async function copieDeSecurite(): Promise<Issue | null> {
  if (!hotePermetSauvegardesAuto() || !(await lireEtatSauvegardes()).actif) return null;
  const r = await sauvegarderMaintenant('securite');
  if (!r) return null;
  return r.ok ? { ok: true, message: MESSAGE_COPIE_FAITE } : { ok: false, message: messageCopieImpossible(r.detail ?? r.message) };
}

export const MESSAGE_COPIE_FAITE = 'Copie de sécurité des données actuelles enregistrée.';

export function messageCopieImpossible(detail: string): string {
  return (
    `Copie de sécurité impossible avant le remplacement des données : ${detail}. Rien n'a été remplacé. ` +
    'Libérez de la place ou rebranchez le disque, ou désactivez les sauvegardes automatiques dans les Paramètres pour continuer sans copie.'
  );
}
