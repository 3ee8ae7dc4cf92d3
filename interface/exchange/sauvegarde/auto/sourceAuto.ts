// An automatic backup as the restore reads it: a range at a time where the host can (a large business's file is
// more than one answer may hold), whole through the plug-in otherwise.
import { hoteLitParPlages, lirePlageSauvegardeAuto, lireSauvegardeAuto, type ReponseAuto } from '../../../host/sauvegardesAuto';
import { ErreurLecture, sourceTexte, type SourceSauvegarde } from '../source';

export async function sourceSauvegardeAuto(dossier: string, nom: string): Promise<ReponseAuto<SourceSauvegarde>> {
  if (!hoteLitParPlages()) {
    const r = await lireSauvegardeAuto(dossier, nom);
    return r.ok ? { ok: true, valeur: sourceTexte(r.valeur) } : r;
  }
  // Our files are ASCII: each range's text is its bytes.
  const encodeur = new TextEncoder();
  const lire = async (position: number, longueur: number) => {
    const r = await lirePlageSauvegardeAuto(dossier, nom, position, longueur);
    if (!r.ok) throw new ErreurLecture(r.erreur);
    return encodeur.encode(r.valeur);
  };
  return { ok: true, valeur: { lire } };
}
