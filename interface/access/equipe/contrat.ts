// What the team screen needs from whoever runs local collaboration on the principal: the lists it shows and the
// steps that keep the server in step. Collaboration provides it; the team screen never reaches into collaboration.
import type { CompteVue } from '../comptes';
import type { Invitation } from './invitations';

export interface EquipeEnService {
  invitations: Invitation[];
  comptes: CompteVue[];
  /** The invitation last created or renewed on the team screen, until the page is reloaded. */
  invitationCourante: Invitation | null;
  /** Whether the local server runs: invitations are offered only then. */
  collaboration: { readonly actif: boolean };
  message: string;
  afficher(message: string): void;
  /** Publishes a fresh snapshot while collaboration runs; does nothing otherwise. */
  publier(): Promise<void>;
  /** One synchronisation cycle now, while collaboration runs. */
  synchroniser(): Promise<void>;
  adopterInvitations(liste: Invitation[], courante?: Invitation): void;
  rechargerComptes(): Promise<void>;
  /** Where join links point: the server while it runs, else this page's own origin. */
  adresseInvitation(): string;
}
