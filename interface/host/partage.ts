// Sharing: a message through WhatsApp click-to-chat, or a file through the mobile share sheet (elsewhere the file
// is saved and the user shares it from there).
import { appelerBureau, appelerMobile, fenetreNavigateur } from './appel';
import { typeHote } from './detection';
import { enregistrerFichier, type ResultatEnregistrement } from './enregistrement';
import { DOSSIER_APPLICATION } from './dossierApplication';

/** The only kind of address the desktop host agrees to open. */
export const PREFIXE_WHATSAPP = 'https://wa.me/';

export interface ResultatWhatsApp {
  ok: true;
  message: string;
  url: string;
}

// A lone surrogate (a half-pasted emoji) makes encodeURIComponent throw; it becomes the replacement character.
function bienForme(texte: string): string {
  return texte.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}

/** With no recipient number the address names none: WhatsApp then lets the person pick the contact. */
export function adresseWhatsApp(message: string, numero: string | null | undefined): string {
  const chiffres = String(numero ?? '').replace(/\D/g, '');
  return `${PREFIXE_WHATSAPP}${chiffres}?text=${encodeURIComponent(bienForme(String(message ?? '')))}`;
}

/** Tries the desktop host, then the mobile plug-in, then a new browser window; reports success in every case. */
export async function partagerWhatsApp(message: string, numero: string | null | undefined): Promise<ResultatWhatsApp> {
  const url = adresseWhatsApp(message, numero);
  const resultat: ResultatWhatsApp = {
    ok: true,
    url,
    message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
  };
  if ((await appelerBureau('ouvrir_url_externe', { url }))?.ok) return resultat;
  if ((await appelerMobile('openWhatsApp', { url }))?.ok) return resultat;
  try {
    fenetreNavigateur()?.open(url, '_blank', 'noopener,noreferrer');
  } catch {
    // A blocked pop-up leaves nothing more to try; the address is in the answer.
  }
  return resultat;
}

export async function partagerFichier(
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  titre: string,
): Promise<ResultatEnregistrement> {
  if (typeHote() === 'mobile') {
    const r = await appelerMobile('shareFile', {
      filename: nomFichier,
      mimeType: typeMedia,
      base64: contenuBase64,
      title: titre,
      folder: DOSSIER_APPLICATION,
    });
    if (r) {
      return r.ok
        ? { ok: true, message: 'Fenêtre de partage Android ouverte.' }
        : { ok: false, message: `Partage Android impossible : ${r.erreur}` };
    }
  }
  const enregistre = await enregistrerFichier(nomFichier, typeMedia, contenuBase64, false);
  if (!enregistre.ok) return enregistre;
  return { ok: true, chemin: enregistre.chemin, message: `Fichier prêt à partager : ${enregistre.chemin || nomFichier}` };
}
