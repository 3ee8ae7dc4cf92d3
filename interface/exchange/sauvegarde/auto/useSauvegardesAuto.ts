// The automatic backups' state for a component, kept current as backups happen.
import { useEffect, useState } from 'react';
import { typeHote } from '../../../host/detection';
import { hotePermetSauvegardesAuto } from '../../../host/sauvegardesAuto';
import { avertissementRetard, sauvegardeEnRetard, texteDerniereSauvegarde } from './regles';
import { abonnerSauvegardes, type EtatSauvegardesAuto } from './service';

export function useEtatSauvegardes(): EtatSauvegardesAuto | null {
  const [etat, setEtat] = useState<EtatSauvegardesAuto | null>(null);
  useEffect(() => abonnerSauvegardes(setEtat), []);
  return etat;
}

/** The dashboard's sentences; null where no backups are made (a collaborator's browser). */
export function useLigneSauvegarde(maintenant: () => number = Date.now): { texte: string; retard: string; echec: string } | null {
  const etat = useEtatSauvegardes();
  if (!etat || !hotePermetSauvegardesAuto()) return null;
  return {
    texte: texteDerniereSauvegarde(etat.derniere),
    retard: sauvegardeEnRetard(etat.derniere, maintenant()) ? avertissementRetard(typeHote() === 'mobile') : '',
    echec: etat.echec,
  };
}
