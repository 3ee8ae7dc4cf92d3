import { useEffect, useState, type FormEvent } from 'react';
import { ChoixPays } from '../../kit/pays/ChoixPays';
import { stockageLocal } from '../../kit/stockage';
import type { Structure } from '../../data/profil/structure';
import '../access.css';
import {
  ecrireBrouillon,
  effacerBrouillon,
  filtrerPin,
  lireBrouillon,
  messageInstallation,
  structureInitiale,
  type Brouillon,
} from './brouillon';

export interface ProprietesInstallation {
  /** Creates the owner; resolves once the application may open. A rejection is shown as the message. */
  onTerminer(identifiant: string, pin: string, structure: Structure): Promise<void>;
}

export function EcranInstallation({ onTerminer }: ProprietesInstallation) {
  const [brouillon, setBrouillon] = useState<Brouillon>(() => lireBrouillon(stockageLocal()));
  const [pin, setPin] = useState('');
  const [message, setMessage] = useState('');
  const [enCours, setEnCours] = useState(false);

  useEffect(() => ecrireBrouillon(stockageLocal(), brouillon), [brouillon]);

  const changer = <K extends keyof Brouillon>(cle: K, valeur: Brouillon[K]) => setBrouillon((b) => ({ ...b, [cle]: valeur }));

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    const refus = messageInstallation(brouillon.identifiant, pin);
    if (refus) {
      setMessage(refus);
      return;
    }
    setMessage('');
    setEnCours(true);
    try {
      await onTerminer(brouillon.identifiant.trim(), pin, structureInitiale(brouillon));
      effacerBrouillon(stockageLocal());
    } catch (err) {
      setMessage(`Création du compte impossible : ${err instanceof Error ? err.message : String(err)}`);
      setEnCours(false);
    }
  }

  return (
    <form className="korval-acces-carte" onSubmit={soumettre} data-testid="ecran-installation" noValidate>
      <h2>Initialisation de l'appareil maître</h2>
      {brouillon.etape === 1 ? (
        <>
          <label className="korval-acces-champ">
            <span>Identifiant du Propriétaire *</span>
            <input
              data-testid="champ-identifiant"
              value={brouillon.identifiant}
              autoComplete="username"
              onChange={(e) => changer('identifiant', e.target.value)}
            />
          </label>
          <label className="korval-acces-champ">
            <span>Code PIN personnel (6 chiffres) *</span>
            <input
              data-testid="champ-pin"
              type="password"
              inputMode="numeric"
              autoComplete="new-password"
              maxLength={6}
              value={pin}
              onChange={(e) => setPin(filtrerPin(e.target.value))}
            />
          </label>
          <label className="korval-acces-champ">
            <span>Pays et devise (CFA / RDC hors ligne) *</span>
            <ChoixPays testId="champ-pays" code={brouillon.paysCode} onChange={(code) => changer('paysCode', code)} />
          </label>
          <div className="korval-acces-actions">
            <button type="button" onClick={() => changer('etape', 2)}>
              Configurer ma structure
            </button>
          </div>
        </>
      ) : (
        <>
          {(
            [
              ['nomOrganisme', 'Nom de votre structure'],
              ['villeSignature', 'Ville de signature'],
              ['signataireNom', 'Nom complet du signataire'],
              ['signataireFonction', 'Fonction du signataire'],
            ] as const
          ).map(([cle, libelle]) => (
            <label key={cle} className="korval-acces-champ">
              <span>{libelle}</span>
              <input value={brouillon[cle]} onChange={(e) => changer(cle, e.target.value)} />
            </label>
          ))}
          <div className="korval-acces-actions">
            <button type="button" onClick={() => changer('etape', 1)}>
              Précédent
            </button>
          </div>
        </>
      )}
      {message && (
        <p className="korval-acces-erreur" role="alert">
          {message}
        </p>
      )}
      <button type="submit" className="korval-acces-principal" data-testid="bouton-creer-proprietaire" disabled={enCours}>
        Créer le compte et démarrer
      </button>
    </form>
  );
}
