// The host's commands for automatic backups: the kept key, and the files of the backup folders. The main folder is
// named by "" and the owner's second folder by its absolute path. The desktop host has them as bridge commands; the
// Android host as plug-in operations with the same arguments, answering objects; a collaborator's browser has none.
import { appelerBureau, appelerMobile, type ReponseHote } from './appel';
import { decoderBase64Souple, encoderBase64 } from './base64';
import { pluginMobile, pontBureau } from './detection';
import { DOSSIER_APPLICATION } from './dossierApplication';

export type ReponseAuto<T> = { ok: true; valeur: T } | { ok: false; erreur: string };

export const MESSAGE_SANS_HOTE = "Les sauvegardes automatiques ne sont possibles que dans l'application de bureau ou sur Android.";

// Each desktop command, and the plug-in operation that does the same on Android.
const OPERATIONS = {
  sauvegarde_auto_ecrire: 'writeAutoBackup',
  sauvegarde_auto_lister: 'listAutoBackups',
  sauvegarde_auto_lire: 'readAutoBackup',
  sauvegarde_auto_supprimer: 'removeAutoBackup',
  sauvegarde_auto_retenir_cle: 'keepAutoBackupKey',
  sauvegarde_auto_cle: 'autoBackupKey',
  sauvegarde_auto_oublier_cle: 'forgetAutoBackupKey',
} as const;
type Commande = keyof typeof OPERATIONS;

/** A plug-in built before automatic backups (an older APK) lacks them: the feature stays off there. */
const pluginAvecSauvegardes = (): boolean => Object.values(OPERATIONS).every((o) => typeof pluginMobile()?.[o] === 'function');

export const hotePermetSauvegardesAuto = (): boolean => pontBureau() !== null || pluginAvecSauvegardes();

/** Only the desktop reaches a second folder by its path; a phone reaches a USB key or a memory card otherwise. */
export const hotePermetSecondDossier = (): boolean => pontBureau() !== null;

/** The desktop window awaits the page's closing backup; Android stops an application without notice. */
export const hoteSauvegardeALaFermeture = (): boolean => pontBureau() !== null;

/** How the settings and messages name the device that keeps the key. */
export const appareilDeLaCle = (): string => (pontBureau() === null && pluginAvecSauvegardes() ? 'cet appareil' : 'cet ordinateur');

async function appelerCommande(commande: Commande, args: Record<string, unknown>): Promise<ReponseHote | null> {
  return (await appelerBureau(commande, args)) ?? (pluginAvecSauvegardes() ? await appelerMobile(OPERATIONS[commande], args) : null);
}

/** `lire` reads the desktop's answer; `mobile` turns the plug-in's answer object into that same shape first. */
async function appeler<T>(
  commande: Commande,
  args: Record<string, unknown>,
  lire: (v: unknown) => T | null,
  // What answers nothing answers null on the desktop and {} on Android.
  mobile: (v: Record<string, unknown>) => unknown = () => null,
): Promise<ReponseAuto<T>> {
  const r = await appelerCommande(commande, args);
  if (!r) return { ok: false, erreur: MESSAGE_SANS_HOTE };
  if (!r.ok) return { ok: false, erreur: r.erreur };
  const brut =
    r.hote === 'mobile' ? (r.valeur && typeof r.valeur === 'object' ? mobile(r.valeur as Record<string, unknown>) : undefined) : r.valeur;
  const v = brut === undefined ? null : lire(brut);
  return v === null ? { ok: false, erreur: `Réponse inattendue de l'hôte (${commande}).` } : { ok: true, valeur: v };
}

const rien = () => true as const;
const texte = (v: unknown) => (typeof v === 'string' ? v : null);
const dans = (dossier: string) => ({ dossierApp: DOSSIER_APPLICATION, dossier });

export interface CleRetenue {
  cle: Uint8Array;
  sel: Uint8Array;
}

export const retenirCle = (cle: Uint8Array, sel: Uint8Array) =>
  appeler('sauvegarde_auto_retenir_cle', { cle: encoderBase64(cle), sel: encoderBase64(sel) }, rien);

export const oublierCle = () => appeler('sauvegarde_auto_oublier_cle', {}, rien);

/** The key and salt, or null (in `valeur`) when none is kept. */
export const cleRetenue = () =>
  appeler<CleRetenue | { aucune: true }>(
    'sauvegarde_auto_cle',
    {},
    (v) => {
      if (v === null) return { aucune: true };
      const o = v as { cle?: unknown; sel?: unknown };
      const cle = typeof o.cle === 'string' ? decoderBase64Souple(o.cle) : null;
      const sel = typeof o.sel === 'string' ? decoderBase64Souple(o.sel) : null;
      return cle && sel ? { cle, sel } : null;
    },
    (m) => ('key' in m || 'salt' in m ? { cle: m.key, sel: m.salt } : null),
  );

/** The written file's full path; the desktop host writes nothing unless the Base64 decodes to `octetsAttendus` bytes. */
export const ecrireSauvegardeAuto = (dossier: string, nomFichier: string, contenuBase64: string, octetsAttendus: number) =>
  appeler('sauvegarde_auto_ecrire', { ...dans(dossier), nomFichier, contenuBase64, octetsAttendus }, texte, (m) => m.path);

/**
 * Any desktop command, answered as text (the written file's path for a write), for the writer the backup worker
 * shares with the page.
 */
export async function invocationBureau(commande: string, args: Record<string, unknown>): Promise<{ ok: boolean; texte: string }> {
  const r = await appelerBureau(commande, args);
  if (!r) return { ok: false, texte: MESSAGE_SANS_HOTE };
  return r.ok ? { ok: true, texte: String(r.valeur) } : { ok: false, texte: r.erreur };
}

export const listerSauvegardesAuto = (dossier: string) =>
  appeler(
    'sauvegarde_auto_lister',
    dans(dossier),
    (v) => (Array.isArray(v) ? v.filter((e): e is { nom: string; octets: number } => typeof e?.nom === 'string').map((e) => e.nom) : null),
    (m) =>
      Array.isArray(m.files) ? m.files.map((f: { name?: unknown; bytes?: unknown }) => ({ nom: f?.name, octets: f?.bytes })) : undefined,
  );

export const lireSauvegardeAuto = (dossier: string, nom: string) =>
  appeler('sauvegarde_auto_lire', { ...dans(dossier), nom }, texte, (m) => m.text);

/** Up to `longueur` bytes of an automatic backup from `position`, as text (ours are ASCII): the desktop only. */
export const lirePlageSauvegardeAuto = (dossier: string, nom: string, position: number, longueur: number) =>
  appeler('sauvegarde_auto_lire', { ...dans(dossier), nom, position, longueur }, texte);

/** The plug-in reads a file whole; the desktop host a range at a time. */
export const hoteLitParPlages = (): boolean => pontBureau() !== null;

export const supprimerSauvegardeAuto = (dossier: string, nom: string) =>
  appeler('sauvegarde_auto_supprimer', { ...dans(dossier), nom }, rien, () => true);
