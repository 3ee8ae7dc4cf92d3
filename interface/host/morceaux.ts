// A file too large for one call to the desktop host goes in pieces: no single text then holds the whole file (a
// page's longest string is shorter than a large backup's Base64) and no call comes near the host's body cap. The
// host appends each piece to a hidden file beside the target and gives it the target's name with the last one.

/** Bytes per piece: their Base64 is about 85 MiB, a third of the headless host's 256 MiB cap on a call. */
export const OCTETS_PAR_MORCEAU = 64 * 1024 * 1024;

/** The host's answer to one piece, as each wrapper words it. */
export type EnvoiMorceau<R extends { ok: boolean }> = (contenuBase64: string, position: number, octetsAttendus: number) => Promise<R>;

/**
 * Sends the bytes piece by piece, in order, each once the previous one is written: the answer to the first piece
 * that failed (the host then drops what it had), or to the last one, which names the written file. `surEnvoye`: the
 * share written so far.
 */
export async function envoyerParMorceaux<R extends { ok: boolean }>(
  octets: Uint8Array,
  envoyer: EnvoiMorceau<R>,
  encoder: (o: Uint8Array) => Promise<string>,
  taille: number,
  surEnvoye: (part: number) => void = () => undefined,
): Promise<R> {
  let reponse: R | null = null;
  for (let position = 0; position < octets.length || reponse === null; position += taille) {
    reponse = await envoyer(await encoder(octets.subarray(position, position + taille)), position, octets.length);
    if (!reponse.ok) return reponse;
    surEnvoye(Math.min(1, (position + taille) / octets.length));
  }
  return reponse;
}
