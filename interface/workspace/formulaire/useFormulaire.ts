// State of the record form: values, errors, dirty flag, the record being edited and the creation draft.
import { useCallback, useMemo, useRef, useState } from 'react';
import { validerFiche } from '../../data/modele/validation';
import { valeursParDefaut } from '../../data/modele/valeurs';
import type { DefinitionModule, Fiche, Valeurs } from '../../data/modele/types';
import { stockageLocal } from '../../kit/stockage';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon, valeursCreation } from './brouillon';
import { changerValeur, ficheAEnregistrer, nombresInexacts, valeursCalculees } from './saisie';
import type { SourceFiches } from '../source/source';

export interface Edition {
  id: string;
  version: number;
}

export type IssueEnregistrement = { ok: true; message: string } | { ok: false; message: string; conflit?: boolean; validation?: boolean };

export function useFormulaire(def: DefinitionModule, formation: boolean) {
  const [valeurs, setValeurs] = useState<Valeurs>({});
  const [erreurs, setErreurs] = useState<Record<string, string>>({});
  const [dirty, setDirty] = useState(false);
  const [edition, setEdition] = useState<Edition | null>(null);
  const [enCours, setEnCours] = useState(false);
  const courant = useRef({ valeurs, edition });
  courant.current = { valeurs, edition };
  // What a creation started with: a linked event replaces only the values still equal to these.
  const depart = useRef<Valeurs>({});
  const cle = cleBrouillon(def.id, formation);

  const ouvrirCreation = useCallback(
    (modele?: Valeurs) => {
      const v = modele ?? valeursCreation(def, lireBrouillon(stockageLocal(), cle));
      depart.current = modele ? {} : valeursParDefaut(def);
      setValeurs(v);
      setEdition(null);
      setErreurs({});
      setDirty(modele !== undefined);
    },
    [def, cle],
  );

  const ouvrirEdition = useCallback(
    (fiche: Fiche) => {
      const v: Valeurs = { id: fiche.id };
      for (const champ of def.champs) v[champ.cle] = fiche[champ.cle] ?? '';
      const version = typeof fiche.version_enregistrement === 'number' ? fiche.version_enregistrement : 1;
      setValeurs(v);
      setEdition({ id: fiche.id, version });
      setErreurs({});
      setDirty(false);
    },
    [def],
  );

  const changer = useCallback(
    (champ: string, valeur: unknown, referencees: readonly Valeurs[] = []) => {
      const creation = courant.current.edition === null;
      const suivantes = changerValeur(def, courant.current.valeurs, champ, valeur, referencees, creation ? depart.current : undefined);
      courant.current = { ...courant.current, valeurs: suivantes };
      setValeurs(suivantes);
      setDirty(true);
      if (courant.current.edition === null) ecrireBrouillon(stockageLocal(), cle, def, suivantes);
    },
    [def, cle],
  );

  /** Validates and saves; the caller has already checked the right to write. */
  const enregistrer = useCallback(
    async (source: SourceFiches): Promise<IssueEnregistrement> => {
      const { valeurs: v, edition: ed } = courant.current;
      const calculees = valeursCalculees(def, v);
      const e = { ...nombresInexacts(def, calculees), ...validerFiche(def, calculees) };
      setErreurs(e);
      if (Object.keys(e).length > 0) return { ok: false, message: '', validation: true };
      setEnCours(true);
      try {
        const r = await source.enregistrer(def.table, ficheAEnregistrer(def, v, ed?.id ?? null), ed?.version);
        if (!r.ok) return { ok: false, message: r.message || 'Enregistrement non appliqué.', conflit: r.conflit };
        if (ed === null) supprimerBrouillon(stockageLocal(), cle);
        setDirty(false);
        setEdition(null);
        return { ok: true, message: r.message || (ed ? 'Modifications enregistrées.' : 'Enregistrement créé avec succès.') };
      } finally {
        setEnCours(false);
      }
    },
    [def, cle],
  );

  const calculees = useMemo(() => valeursCalculees(def, valeurs), [def, valeurs]);

  const reinitialiser = useCallback(() => {
    setValeurs({});
    setErreurs({});
    setDirty(false);
    setEdition(null);
  }, []);

  return {
    valeurs,
    calculees,
    erreurs,
    dirty,
    edition,
    enCours,
    ouvrirCreation,
    ouvrirEdition,
    changer,
    enregistrer,
    reinitialiser,
    setDirty,
  };
}

export type Formulaire = ReturnType<typeof useFormulaire>;
