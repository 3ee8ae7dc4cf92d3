// Where a backup file's bytes come from when it is restored: the file the person chose, an automatic backup read
// through the host, or a text already in memory. They are read a piece at a time: a large business's file is
// hundreds of megabytes, more than one text or one answer of the host may hold.
import { ceder } from '../octets';
import { LecteurEnveloppe, type LectureEnveloppe } from './lectureEnveloppe';

export interface SourceSauvegarde {
  /** The file's length when known beforehand. */
  taille?: number;
  /** Up to `longueur` bytes from `debut`, in an array of their own; fewer means the file ends there. */
  lire(debut: number, longueur: number): Promise<Uint8Array>;
}

/** A read that failed (a USB key taken out, a file removed meanwhile): its cause, as the system gave it. */
export class ErreurLecture extends Error {}

export const OCTETS_PAR_LECTURE = 4 * 1024 * 1024;

export const sourceFichier = (f: Blob): SourceSauvegarde => ({
  taille: f.size,
  lire: async (debut, longueur) => {
    try {
      return new Uint8Array(await f.slice(debut, debut + longueur).arrayBuffer());
    } catch (e) {
      throw new ErreurLecture(e instanceof Error && e.message ? e.message : 'fichier illisible');
    }
  },
});

export function sourceTexte(texte: string): SourceSauvegarde {
  const octets = new TextEncoder().encode(texte);
  return { taille: octets.length, lire: async (debut, longueur) => octets.slice(debut, debut + longueur) };
}

/** The file's pieces in order, until a short one. Each may be handed over (its buffer transferred) once yielded. */
export async function* morceaux(source: SourceSauvegarde, taille = OCTETS_PAR_LECTURE): AsyncGenerator<Uint8Array> {
  for (let debut = 0; ; debut += taille) {
    const m = await source.lire(debut, taille);
    const dernier = m.length < taille || (source.taille !== undefined && debut + m.length >= source.taille);
    if (m.length > 0) yield m;
    if (dernier) return;
  }
}

/** Reads the whole file into the envelope reader, handing the thread back between pieces; `surLu`: the share read. */
export async function lireSource(
  source: SourceSauvegarde,
  pause: () => Promise<void> = ceder,
  surLu: (part: number) => void = () => undefined,
): Promise<LectureEnveloppe> {
  const lecteur = new LecteurEnveloppe(source.taille);
  let lus = 0;
  for await (const m of morceaux(source)) {
    lus += m.length;
    lecteur.ajouter(m);
    if (source.taille) surLu(lus / source.taille);
    await pause();
  }
  return lecteur.terminer();
}
