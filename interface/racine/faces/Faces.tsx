// The faces shown before the working shell: each puts the product header above its screen.
import { useEffect, type ReactNode } from 'react';
import { EcranConnexion } from '../../access/connexion/EcranConnexion';
import { EcranInstallation } from '../../access/installation/EcranInstallation';
import { EcranRejoindre, type ProprietesRejoindre } from '../../collaboration/collaborateur/EcranRejoindre';
import { PRODUIT } from '../../data/produit';
import type { Structure } from '../../data/profil/structure';
import { chargerShell, prechargerShell } from '../shell/chargeurShell';
import type { CompteVue } from '../../access/comptes';
import { CLASSE_CHARGEMENT, TEXTE_CHARGEMENT } from './chargement';

export function Chargement() {
  return <div className={CLASSE_CHARGEMENT}>{TEXTE_CHARGEMENT}</div>;
}

function AvecEnTete({ children, testid }: { children: ReactNode; testid: string }) {
  useEffect(prechargerShell, []);
  return (
    <div className="korval-face" data-testid={testid}>
      <header className="korval-face-entete">
        <img src="favicon.svg" alt="" aria-hidden="true" width={40} height={40} />
        <h1>{PRODUIT.nom}</h1>
      </header>
      <main className="korval-face-contenu">{children}</main>
    </div>
  );
}

export function FaceInstallation({ onTerminer }: { onTerminer(identifiant: string, pin: string, structure: Structure): Promise<void> }) {
  return (
    <AvecEnTete testid="face-installation">
      <EcranInstallation onTerminer={onTerminer} />
    </AvecEnTete>
  );
}

interface ProprietesConnexion {
  raison: string;
  comptes: readonly CompteVue[];
  /** Called by the PIN screen once an account has signed in. */
  surConnexion(compte: CompteVue): void;
}

export function FaceConnexion({ raison, comptes, surConnexion }: ProprietesConnexion) {
  return (
    <AvecEnTete testid="face-connexion">
      <EcranConnexion comptes={comptes} raison={raison} onConnexion={(c) => surConnexion(c as CompteVue)} />
    </AvecEnTete>
  );
}

/** A staff phone also fetches the module workspace ahead, through the shell that brings its loader. */
function prechargerEspaceModule(): () => void {
  let arreter: (() => void) | null = null;
  let fini = false;
  chargerShell().then(
    (m) => {
      if (!fini) arreter = m.prechargerEspaceModule();
    },
    () => undefined,
  );
  return () => {
    fini = true;
    arreter?.();
  };
}

export function FaceRejoindre(p: Omit<ProprietesRejoindre, 'titreApplication'>) {
  useEffect(prechargerEspaceModule, []);
  return (
    <AvecEnTete testid="face-rejoindre">
      <EcranRejoindre {...p} titreApplication={PRODUIT.nom} />
    </AvecEnTete>
  );
}
