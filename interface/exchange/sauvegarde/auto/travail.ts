// What an automatic backup's own thread does: it reads the database, encrypts, and hands the file to the host
// itself when it holds the bridge's token, so the tens of megabytes never cross the page's thread. Like the
// restore, it first proves that it sees the page's database: a thread with an empty database of its own would
// write empty backups that rotation would in time keep instead of the good ones.
import { lireMeta } from '../../../data/store/base';
import { envoyerParMorceaux, OCTETS_PAR_MORCEAU } from '../../../host/morceaux';
import { base64EnTranches } from '../../octets';
import { fichierSauvegardeAuto, type FichierAuto } from './production';

export const CLE_MARQUE_SAUVEGARDE_AUTO = 'marque_sauvegarde_auto';

export interface DemandeAuto {
  cle: Uint8Array;
  sel: Uint8Array;
  maintenantMs: number;
  nomFichier: string;
  /** The page's one-time mark under CLE_MARQUE_SAUVEGARDE_AUTO. */
  marque: string;
  /** The bridge's token: without one the file comes back to the page, which writes it. */
  jeton: string | null;
  dossierApp: string;
  /** "" for the main folder, then the owner's second folder when there is one. */
  dossiers: string[];
}

export interface Ecrit {
  dossier: string;
  ok: boolean;
  /** The written file's path, or the host's error text. */
  texte: string;
}

export type ReponseAuto = { autreBase: true } | { erreur: string } | { fichier: FichierAuto } | { ecrits: Ecrit[] };

export type Invoquer = (commande: string, args: Record<string, unknown>) => Promise<{ ok: boolean; texte: string }>;

export function invocationHttp(jeton: string): Invoquer {
  return async (commande, args) => {
    try {
      const r = await fetch('/__hote/invoke', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Korval-Bridge': jeton },
        body: JSON.stringify({ commande, args }),
      });
      if (!r.ok) return { ok: false, texte: `Pont hôte indisponible (${r.status})` };
      const j = (await r.json()) as { ok: boolean; resultat?: unknown; erreur?: unknown };
      return { ok: j.ok === true, texte: String(j.ok ? j.resultat : j.erreur) };
    } catch (e) {
      return { ok: false, texte: e instanceof Error ? e.message : String(e) };
    }
  };
}

export async function traiterDemandeAuto(
  d: DemandeAuto,
  lireMarque: () => Promise<unknown> = () => lireMeta(CLE_MARQUE_SAUVEGARDE_AUTO),
  invoquer: Invoquer | null = d.jeton ? invocationHttp(d.jeton) : null,
): Promise<ReponseAuto> {
  try {
    if ((await lireMarque()) !== d.marque) return { autreBase: true };
  } catch {
    return { autreBase: true };
  }
  let fichier: FichierAuto;
  try {
    fichier = await fichierSauvegardeAuto(d.cle, d.sel, new Date(d.maintenantMs));
  } catch (e) {
    return { erreur: e instanceof Error && e.message ? e.message : 'lecture ou chiffrement des données impossible' };
  }
  if (!invoquer) return { fichier };
  return { ecrits: await ecrireDansLesDossiers(fichier, d.dossierApp, d.dossiers, d.nomFichier, invoquer) };
}

/** One file into each folder, in one call or, too large for one, in pieces. */
export async function ecrireDansLesDossiers(
  fichier: FichierAuto,
  dossierApp: string,
  dossiers: string[],
  nomFichier: string,
  invoquer: Invoquer,
): Promise<Ecrit[]> {
  const ecrits: Ecrit[] = [];
  for (const dossier of dossiers) {
    const cible = { dossierApp, dossier, nomFichier };
    const r =
      'base64' in fichier
        ? await invoquer('sauvegarde_auto_ecrire', { ...cible, contenuBase64: fichier.base64, octetsAttendus: fichier.octets })
        : await envoyerParMorceaux(
            fichier.grand,
            (contenuBase64, position, octetsAttendus) =>
              invoquer('sauvegarde_auto_ecrire_morceau', { ...cible, contenuBase64, position, octetsAttendus }),
            base64EnTranches,
            OCTETS_PAR_MORCEAU,
          );
    ecrits.push({ dossier, ...r });
  }
  return ecrits;
}
