// Derivations started while the staff member is still typing. A phone takes about a second per derivation and
// a first access needs four: begun as each secret is complete, they are mostly done by the time "Se connecter"
// is tapped. The sign-in asks through `outils()`, which reuses a derivation of the same secret under the same
// salt and derives anything else then; the bytes sent are the same either way.
import type { OutilsDerivation, SaisieConnexion } from './rejoindre';

const SIX_CHIFFRES = /^\d{6}$/;

export type ChampDerive = 'pin' | 'mdp' | 'nouveauPin' | 'nouveauMdp';

interface Derivation {
  secret: string;
  sel: string;
  resultat: Promise<string>;
}

export class Anticipation {
  private readonly parChamp = new Map<ChampDerive, Derivation>();
  /** Begun by a sign-in itself (e.g. after a direct sign-in fetched the salt): a later preparation reuses them. */
  private readonly autres: Derivation[] = [];
  private sel: string | null = null;

  constructor(private readonly base: OutilsDerivation) {}

  /** The salt for the new secrets of a first access: one per screen, so what was begun under it stays usable. */
  nouveauSel(): string {
    this.sel ??= this.base.nouveauSel();
    return this.sel;
  }

  /** Begins deriving the field's value unless the same value under the same salt is already under way. */
  /** Begins what `secretsPrets` lists, under the account's salt or the new one. */
  preparerPrets(prets: readonly SecretPret[], selCompte: string): void {
    if (selCompte === '') return;
    for (const p of prets) this.preparer(p.champ, p.secret, p.nouveau ? this.nouveauSel() : selCompte);
  }

  preparer(champ: ChampDerive, secret: string, sel: string): void {
    this.parChamp.set(champ, this.trouver(secret, sel) ?? this.lancer(secret, sel));
  }

  outils(): OutilsDerivation {
    return {
      deriver: (secret, sel) => {
        const d = this.trouver(secret, sel);
        if (d) return d.resultat.catch(() => this.base.deriver(secret, sel));
        const nouvelle = this.lancer(secret, sel);
        this.autres.push(nouvelle);
        return nouvelle.resultat;
      },
      nouveauSel: () => this.nouveauSel(),
    };
  }

  private trouver(secret: string, sel: string): Derivation | undefined {
    for (const d of [...this.parChamp.values(), ...this.autres]) if (d.secret === secret && d.sel === sel) return d;
    return undefined;
  }

  private lancer(secret: string, sel: string): Derivation {
    const resultat = this.base.deriver(secret, sel);
    // A failure is met by the sign-in, which derives again: never an unhandled rejection meanwhile.
    resultat.catch(() => undefined);
    return { secret, sel, resultat };
  }
}

export interface SecretPret {
  champ: ChampDerive;
  secret: string;
  /** Under the new salt of a first access, else under the account's. */
  nouveau: boolean;
}

/**
 * The secrets worth deriving now: the ones the sign-in would accept as typed. A password has no length that says
 * it is finished, so it counts once the person has left its field.
 */
export function secretsPrets(s: SaisieConnexion, c: { aMotDePasse: boolean; premierAcces: boolean }, mdpQuitte: boolean): SecretPret[] {
  const prets: SecretPret[] = [];
  if (SIX_CHIFFRES.test(s.pin)) prets.push({ champ: 'pin', secret: s.pin, nouveau: false });
  if (c.aMotDePasse && mdpQuitte && s.mdp !== '') prets.push({ champ: 'mdp', secret: s.mdp, nouveau: false });
  if (!c.premierAcces) return prets;
  if (SIX_CHIFFRES.test(s.nouveauPin) && s.nouveauPinConfirmation === s.nouveauPin && s.nouveauPin !== s.pin)
    prets.push({ champ: 'nouveauPin', secret: s.nouveauPin, nouveau: true });
  if (s.nouveauMdp.length >= 6 && s.nouveauMdpConfirmation === s.nouveauMdp && !(c.aMotDePasse && s.nouveauMdp === s.mdp))
    prets.push({ champ: 'nouveauMdp', secret: s.nouveauMdp, nouveau: true });
  return prets;
}
