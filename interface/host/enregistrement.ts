// Saving a file the interface produced: into the user's documents through the desktop host, through the mobile
// plug-in when packaged for it, or as a browser download in a collaborator's browser.
import { appelerBureau, appelerMobile, champ, estTexte, fenetreNavigateur } from './appel';
import { decoderBase64Souple, ERREUR_BASE64, longueurBase64 } from './base64';
import { pontBureau, texteErreur } from './detection';
import { envoyerParMorceaux, OCTETS_PAR_MORCEAU } from './morceaux';
import { DOSSIER_APPLICATION } from './dossierApplication';

export interface ResultatEnregistrement {
  ok: boolean;
  message: string;
  /** The saved file's path (the file name for a browser download). */
  chemin?: string;
}

/** The object URL outlives the click a little: some browsers start reading the blob only after it returns. */
export const DELAI_LIBERATION_MS = 1500;

export const MESSAGE_CONTENU_INCOMPLET = "Échec d'enregistrement : le contenu à écrire est incomplet, rien n'a été écrit.";

/**
 * `octetsAttendus`: the file's length, when the caller knows it. A text that cannot hold that many bytes goes to no
 * host, and the desktop host refuses to write any other number of bytes.
 */
export async function enregistrerFichier(
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  ouvrirApres = false,
  octetsAttendus?: number,
): Promise<ResultatEnregistrement> {
  if (octetsAttendus !== undefined && contenuBase64.length !== longueurBase64(octetsAttendus))
    return { ok: false, message: MESSAGE_CONTENU_INCOMPLET };
  const bureau = await appelerBureau('enregistrer_fichier_local', {
    dossierApp: DOSSIER_APPLICATION,
    nomFichier,
    contenuBase64,
    ouvrirApres,
    ...(octetsAttendus === undefined ? {} : { octetsAttendus }),
  });
  if (bureau) {
    if (!bureau.ok) return { ok: false, message: `Échec d'enregistrement Windows : ${bureau.erreur}` };
    const chemin = String(bureau.valeur);
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  }
  const mobile = await appelerMobile('saveFile', {
    filename: nomFichier,
    mimeType: typeMedia,
    base64: contenuBase64,
    folder: DOSSIER_APPLICATION,
    openAfter: ouvrirApres,
  });
  if (mobile) {
    if (!mobile.ok) return { ok: false, message: `Échec d'enregistrement Android : ${mobile.erreur}` };
    const chemin = champ(mobile.valeur, 'path', estTexte) ?? (estTexte(mobile.valeur) ? mobile.valeur : nomFichier);
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  }
  return telechargerDansNavigateur(fenetreNavigateur(), nomFichier, typeMedia, contenuBase64);
}

/**
 * A file too large for one call, in pieces, through the desktop host: null where there is none (the caller then
 * saves it the ordinary way, and fails there if it is too large for one text).
 */
export async function enregistrerParMorceaux(
  nomFichier: string,
  octets: Uint8Array,
  encoder: (o: Uint8Array) => Promise<string>,
  surEnvoye?: (part: number) => void,
): Promise<ResultatEnregistrement | null> {
  if (!pontBureau()) return null;
  const r = await envoyerParMorceaux(
    octets,
    async (contenuBase64, position, octetsAttendus) =>
      (await appelerBureau('enregistrer_fichier_local_morceau', {
        dossierApp: DOSSIER_APPLICATION,
        nomFichier,
        contenuBase64,
        position,
        octetsAttendus,
      })) ?? { hote: 'bureau', ok: false, erreur: 'pont de bureau indisponible' },
    encoder,
    OCTETS_PAR_MORCEAU,
    surEnvoye,
  );
  if (!r.ok) return { ok: false, message: `Échec d'enregistrement Windows : ${r.erreur}` };
  const chemin = String(r.valeur);
  return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
}

/** Offers the bytes as a download under the file name; the temporary object URL is released 1.5 s later. */
export function telechargerDansNavigateur(
  fenetre: (Window & typeof globalThis) | undefined,
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
): ResultatEnregistrement {
  try {
    if (!fenetre) throw new Error('navigateur indisponible');
    const octets = decoderBase64Souple(contenuBase64);
    if (!octets) throw new Error(ERREUR_BASE64);
    const url = fenetre.URL.createObjectURL(new Blob([octets], { type: typeMedia }));
    try {
      const lien = fenetre.document.createElement('a');
      lien.href = url;
      lien.download = nomFichier;
      lien.rel = 'noopener';
      lien.style.display = 'none';
      fenetre.document.body.appendChild(lien);
      try {
        lien.click();
      } finally {
        lien.remove();
      }
    } finally {
      setTimeout(() => fenetre.URL.revokeObjectURL(url), DELAI_LIBERATION_MS);
    }
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (e) {
    return { ok: false, message: `Échec du téléchargement : ${texteErreur(e)}` };
  }
}
