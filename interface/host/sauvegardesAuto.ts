// The desktop host's commands for automatic backups: the sealed key, and the files of the backup folders. The main
// folder is named by "" and the owner's second folder by its absolute path. Only the desktop host has them.
import { appelerBureau } from './appel';
import { decoderBase64Souple, encoderBase64 } from './base64';
import { pontBureau } from './detection';
import { DOSSIER_APPLICATION } from './dossierApplication';

export type ReponseAuto<T> = { ok: true; valeur: T } | { ok: false; erreur: string };

export const MESSAGE_SANS_HOTE = "Les sauvegardes automatiques ne sont possibles que dans l'application de bureau.";

export const hotePermetSauvegardesAuto = (): boolean => pontBureau() !== null;

async function appeler<T>(commande: string, args: Record<string, unknown>, lire: (v: unknown) => T | null): Promise<ReponseAuto<T>> {
  const r = await appelerBureau(commande, args);
  if (!r) return { ok: false, erreur: MESSAGE_SANS_HOTE };
  if (!r.ok) return { ok: false, erreur: r.erreur };
  const v = lire(r.valeur);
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
  appeler<CleRetenue | { aucune: true }>('sauvegarde_auto_cle', {}, (v) => {
    if (v === null) return { aucune: true };
    const o = v as { cle?: unknown; sel?: unknown };
    const cle = typeof o.cle === 'string' ? decoderBase64Souple(o.cle) : null;
    const sel = typeof o.sel === 'string' ? decoderBase64Souple(o.sel) : null;
    return cle && sel ? { cle, sel } : null;
  });

/** The written file's full path. */
export const ecrireSauvegardeAuto = (dossier: string, nomFichier: string, contenuBase64: string) =>
  appeler('sauvegarde_auto_ecrire', { ...dans(dossier), nomFichier, contenuBase64 }, texte);

export const listerSauvegardesAuto = (dossier: string) =>
  appeler('sauvegarde_auto_lister', dans(dossier), (v) =>
    Array.isArray(v) ? v.filter((e): e is { nom: string; octets: number } => typeof e?.nom === 'string').map((e) => e.nom) : null,
  );

export const lireSauvegardeAuto = (dossier: string, nom: string) => appeler('sauvegarde_auto_lire', { ...dans(dossier), nom }, texte);

export const supprimerSauvegardeAuto = (dossier: string, nom: string) =>
  appeler('sauvegarde_auto_supprimer', { ...dans(dossier), nom }, rien);
