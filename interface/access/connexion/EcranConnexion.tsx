import { useMemo, useState, type FormEvent } from 'react';
import { lireDernierCompte } from '../comptes';
import { deriverEmpreinte } from '../derivation';
import '../access.css';
import { filtrerPin } from '../installation/brouillon';
import { compteInitial, estActif, libelleCompte, statutPin, verifierConnexion, type CompteConnexion } from './verification';

export interface ProprietesConnexion {
  comptes: readonly CompteConnexion[];
  raison?: string;
  onConnexion(compte: CompteConnexion): void;
}

export function EcranConnexion({ comptes, raison, onConnexion }: ProprietesConnexion) {
  const actifs = useMemo(() => comptes.filter(estActif), [comptes]);
  const [identifiant, setIdentifiant] = useState(() => compteInitial(comptes, lireDernierCompte())?.identifiant ?? '');
  const [pin, setPin] = useState('');
  const [message, setMessage] = useState('');
  const [verification, setVerification] = useState(false);

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (verification) return;
    setVerification(true);
    try {
      const r = await verifierConnexion(comptes, identifiant, pin, (s, sel) => deriverEmpreinte(s, sel));
      if (r.ok) {
        setMessage('');
        onConnexion(r.compte);
        return;
      }
      setMessage(r.message);
      if (r.viderPin) setPin('');
    } finally {
      setVerification(false);
    }
  }

  return (
    <form className="korval-acces-carte" data-testid="ecran-connexion" onSubmit={soumettre} noValidate>
      <p className="korval-acces-sous-titre">{raison || 'Session verrouillée — Déverrouillage local par PIN'}</p>
      <label className="korval-acces-champ">
        <span>Compte *</span>
        {actifs.length > 1 ? (
          <select
            data-testid="login-identifiant"
            value={identifiant}
            onChange={(e) => {
              setIdentifiant(e.target.value);
              setMessage('');
            }}
          >
            {actifs.map((c) => (
              <option key={c.id} value={c.identifiant}>
                {libelleCompte(c)}
              </option>
            ))}
          </select>
        ) : (
          <input
            data-testid="login-identifiant"
            value={identifiant}
            autoComplete="username"
            onChange={(e) => {
              setIdentifiant(e.target.value);
              setMessage('');
            }}
          />
        )}
      </label>
      <label className="korval-acces-champ">
        <span>Code PIN (6 chiffres) *</span>
        <input
          data-testid="login-pin"
          type="password"
          inputMode="numeric"
          autoComplete="current-password"
          maxLength={6}
          placeholder="••••••"
          value={pin}
          autoFocus
          onChange={(e) => {
            setPin(filtrerPin(e.target.value));
            setMessage('');
          }}
        />
      </label>
      <div className="korval-acces-points" aria-hidden="true">
        {Array.from({ length: 6 }, (_, i) => (
          <span key={i} className={i < pin.length ? 'plein' : ''} />
        ))}
      </div>
      <p className="korval-acces-statut" aria-live="polite">
        {statutPin(pin.length, verification)}
      </p>
      {message && (
        <p className="korval-acces-erreur" role="alert">
          {message}
        </p>
      )}
      <button type="submit" className="korval-acces-principal" data-testid="bouton-deverrouiller" disabled={verification}>
        {verification ? 'Vérification...' : "Déverrouiller l'application"}
      </button>
    </form>
  );
}
