// The faces shown before the working shell. Set-up, PIN and join screens arrive with their own work; until then
// each says what it is and does nothing else (in particular, the set-up face creates no account).
import type { ReactNode } from 'react';
import type { CompteVue } from '../racine/comptes';

export function Chargement() {
  return <div className="korval-chargement">Chargement de KORVAL Festivo Pro...</div>;
}

function AvecEnTete({ children, testid }: { children: ReactNode; testid: string }) {
  return (
    <div className="korval-face" data-testid={testid}>
      <header className="korval-face-entete">
        <img src="favicon.svg" alt="" aria-hidden="true" width={40} height={40} />
        <h1>KORVAL Festivo Pro</h1>
      </header>
      <main className="korval-face-contenu">{children}</main>
    </div>
  );
}

export function FaceInstallation() {
  return (
    <AvecEnTete testid="face-installation">
      <h2>Configuration de l'appareil maître</h2>
      <p>La création du compte Propriétaire sera bientôt disponible sur cet appareil.</p>
    </AvecEnTete>
  );
}

interface ProprietesConnexion {
  raison: string;
  comptes: readonly CompteVue[];
  /** Called by the PIN screen once an account has signed in. */
  surConnexion(compte: CompteVue): void;
}

export function FaceConnexion({ raison }: ProprietesConnexion) {
  return (
    <AvecEnTete testid="face-connexion">
      <h2>Session verrouillée</h2>
      <p>{raison || 'Session verrouillée — Déverrouillage local par PIN'}</p>
    </AvecEnTete>
  );
}

export function FaceRejoindre({ message }: { message: string }) {
  return (
    <AvecEnTete testid="face-rejoindre">
      <h2>Rejoindre l'équipe</h2>
      <p>{message || "Connectez-vous à l'équipe depuis l'appareil maître."}</p>
    </AvecEnTete>
  );
}
