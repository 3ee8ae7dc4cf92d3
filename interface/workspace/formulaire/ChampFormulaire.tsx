// One field of the record form (and of the quick-creation dialog), drawn by type with its compact label, hint and
// error line.
import { useState } from 'react';
import { afficherMontant } from '../../data/formats/montants';
import type { DefinitionChamp, Valeurs } from '../../data/modele/types';
import { SaisieDate } from './SaisieDate';
import { SaisieNombre } from './SaisieNombre';
import { SaisieReference } from './SaisieReference';
import { estTelephone, indiceChamp, libelleCompact, placeholderChamp } from './libelles';

export interface ChampProps {
  champ: DefinitionChamp;
  valeur: unknown;
  /** Value after recalculation (what a `calcule` field shows). */
  valeurCalculee: unknown;
  erreur?: string;
  devise: string;
  /** Records a reference field may name. */
  referencees?: readonly Valeurs[];
  /** Quick creation beside a reference field; absent without the right to write. */
  creationRapide?: { titre: string; ouvrir(): void };
  /** The quick-creation dialog's lists have no empty entry. */
  sansEntreeVide?: boolean;
  compact?: boolean;
  prefixeId: string;
  /** The quick-creation dialog uses its own test ids so they never clash with the form's. */
  prefixeTestid?: string;
  onChange(valeur: unknown): void;
}

const texte = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function ChampFormulaire(p: ChampProps) {
  const { champ } = p;
  // The box's own message (a date being typed, a refused number) wins over the one of the last save attempt.
  const [note, setNote] = useState('');
  const erreur = note || p.erreur || '';
  const id = `${p.prefixeId}-${champ.cle}`;
  const idErreur = `${id}-erreur`;
  const libelle = libelleCompact(champ, p.devise);
  const indice = indiceChamp(champ);
  const testid = `${p.prefixeTestid ?? 'champ-'}${champ.cle}`;
  const classe = p.compact ? 'korval-controle korval-centre' : 'korval-controle';
  let controle: React.ReactNode;
  switch (champ.type) {
    case 'date':
      controle = (
        <SaisieDate
          id={id}
          testid={testid}
          libelle={libelle}
          valeur={texte(p.valeur)}
          obligatoire={champ.obligatoire === true}
          invalide={erreur !== ''}
          idErreur={erreur ? idErreur : undefined}
          onChange={p.onChange}
          onErreur={setNote}
        />
      );
      break;
    case 'select':
    case 'statut':
      controle = (
        <select id={id} data-testid={testid} className={classe} value={texte(p.valeur)} onChange={(e) => p.onChange(e.target.value)}>
          {!p.sansEntreeVide && <option value="">Sélectionner...</option>}
          {(champ.options ?? []).map((o) => (
            <option key={o} value={o}>
              {o}
            </option>
          ))}
        </select>
      );
      break;
    case 'textarea':
      controle = (
        <textarea
          id={id}
          data-testid={testid}
          className={classe}
          placeholder={placeholderChamp(champ)}
          value={texte(p.valeur)}
          onChange={(e) => p.onChange(e.target.value)}
        />
      );
      break;
    case 'calcule':
      controle = (
        <input
          id={id}
          data-testid={testid}
          className={classe}
          readOnly
          tabIndex={-1}
          value={typeof p.valeurCalculee === 'number' ? afficherMontant(p.valeurCalculee, p.devise) : texte(p.valeurCalculee)}
        />
      );
      break;
    case 'entier':
    case 'montant':
    case 'decimal':
      controle = (
        <SaisieNombre
          id={id}
          testid={testid}
          className={classe}
          type={champ.type}
          placeholder={placeholderChamp(champ)}
          valeur={p.valeur}
          idErreur={erreur ? idErreur : undefined}
          onChange={p.onChange}
          onRefus={setNote}
        />
      );
      break;
    case 'reference':
      controle = (
        <div className="korval-reference">
          <SaisieReference
            id={id}
            testid={testid}
            className={classe}
            placeholder={placeholderChamp(champ)}
            valeur={texte(p.valeur)}
            referencees={p.referencees ?? []}
            onChange={p.onChange}
          />
          {p.creationRapide && (
            <button
              type="button"
              className="korval-bouton-icone"
              title={p.creationRapide.titre}
              aria-label={p.creationRapide.titre}
              onClick={p.creationRapide.ouvrir}
            >
              +
            </button>
          )}
        </div>
      );
      break;
    default: {
      const tel = estTelephone(champ);
      controle = (
        <input
          id={id}
          data-testid={testid}
          className={classe}
          type={tel ? 'tel' : 'text'}
          inputMode={tel ? 'tel' : undefined}
          placeholder={placeholderChamp(champ)}
          value={texte(p.valeur)}
          onChange={(e) => p.onChange(e.target.value)}
        />
      );
    }
  }
  return (
    <div className="korval-champ">
      <Libelle id={id} champ={champ} libelle={libelle} indice={indice} />
      {controle}
      <small className="korval-indice">{indice}</small>
      {erreur && (
        <span className="korval-erreur-champ" id={idErreur} role="alert">
          {erreur}
        </span>
      )}
    </div>
  );
}

/**
 * A label may wrap but is never cut; its last word moves with the required mark and the hint marker, so
 * " *" starts a line of its own only in a box too narrow for both.
 */
function Libelle({ id, champ, libelle, indice }: { id: string; champ: DefinitionChamp; libelle: string; indice: string }) {
  const coupure = libelle.lastIndexOf(' ') + 1;
  return (
    <label htmlFor={id} className="korval-libelle" title={`${champ.libelle} — ${indice}`}>
      {libelle.slice(0, coupure)}
      <span className="korval-libelle-fin">
        {libelle.slice(coupure)}
        {champ.obligatoire ? ' *' : ''}
        <span className="korval-marque-aide" aria-hidden="true">
          ?
        </span>
      </span>
    </label>
  );
}
