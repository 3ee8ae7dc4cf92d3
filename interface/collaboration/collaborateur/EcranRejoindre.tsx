// The join screen of a staff browser: the invitation code tab, then the sign-in tab (direct, or after a code).
// Rules and texts live in rejoindre.ts; this component holds the fields and the busy states.
import { useEffect, useMemo, useState, type FormEvent } from 'react';
import '../../access/access.css';
import './collaborateur.css';
import { Anticipation, secretsPrets } from './anticipation';
import { FilesEnAttente } from './FilesEnAttente';
import type { Reseau } from './reseau';
import {
  chiffres,
  codeValide,
  corpsConnexion,
  erreurApresSel,
  erreurAvantSel,
  lireIssueCode,
  lireIssueConnexion,
  lireIssueSel,
  OUTILS_REELS,
  TEXTES,
  type IssueConnexion,
  type SaisieConnexion,
} from './rejoindre';
import { stockageNavigateur, type StockageClient } from './stockage';

export interface ProprietesRejoindre {
  titreApplication: string;
  structureNom?: string;
  codeInvitation: string;
  message: string;
  reseau: Reseau;
  etiquette: string;
  /** A sign-in accepted by the server, its token already stored. */
  onConnexion(issue: Extract<IssueConnexion, { ok: true }>): void;
  /** Stores the token before the root learns of it, so a reload in between stays signed in. */
  stockerJeton(jeton: string): void;
  /** Where other accounts' waiting changes are read; this browser's storage unless given. */
  stockage?: StockageClient;
}

const SAISIE_VIDE: SaisieConnexion = {
  identifiant: '',
  mdp: '',
  pin: '',
  nouveauMdp: '',
  nouveauMdpConfirmation: '',
  nouveauPin: '',
  nouveauPinConfirmation: '',
};

interface Compte {
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
}

export function EcranRejoindre(p: ProprietesRejoindre) {
  const [onglet, setOnglet] = useState<'code' | 'connexion'>('code');
  const [erreur, setErreur] = useState(p.message);
  const [info, setInfo] = useState('');
  const [code, setCode] = useState(() => chiffres(p.codeInvitation));
  const [codeRetenu, setCodeRetenu] = useState('');
  const [nom, setNom] = useState('');
  const [compte, setCompte] = useState<Compte>({ sel: '', aMotDePasse: true, premierAcces: false });
  const [saisie, setSaisie] = useState<SaisieConnexion>(SAISIE_VIDE);
  const [occupe, setOccupe] = useState(false);
  const change = (cle: keyof SaisieConnexion, valeur: string) => setSaisie((s) => ({ ...s, [cle]: valeur }));
  const anticipation = useMemo(() => new Anticipation(OUTILS_REELS), []);
  const stockage = useMemo(() => p.stockage ?? stockageNavigateur(), [p.stockage]);
  const [mdpQuitte, setMdpQuitte] = useState(false);
  useEffect(
    () => anticipation.preparerPrets(secretsPrets(saisie, compte, mdpQuitte), compte.sel),
    [anticipation, saisie, compte, mdpQuitte],
  );

  function choisirCode() {
    setOnglet('code');
    setErreur('');
  }

  function choisirConnexionDirecte() {
    setOnglet('connexion');
    setErreur('');
    setCodeRetenu('');
    setNom('');
    setCompte({ sel: '', aMotDePasse: true, premierAcces: false });
  }

  async function verifierCode(e: FormEvent) {
    e.preventDefault();
    if (occupe) return;
    setErreur('');
    if (!codeValide(code)) {
      setErreur(TEXTES.codeInvalide);
      return;
    }
    setOccupe(true);
    const issue = lireIssueCode(await p.reseau.rejoindre(code, p.etiquette));
    setOccupe(false);
    if (!issue.ok) {
      setErreur(issue.message);
      return;
    }
    const inv = issue.invitation;
    setNom(inv.nom);
    setCompte({ sel: inv.sel, aMotDePasse: inv.aMotDePasse, premierAcces: inv.premierAcces });
    setCodeRetenu(code.trim());
    setSaisie((s) => ({ ...s, identifiant: inv.identifiant }));
    setInfo(issue.info);
    setOnglet('connexion');
  }

  async function connecter(e: FormEvent) {
    e.preventDefault();
    if (occupe) return;
    setErreur('');
    const avant = erreurAvantSel(saisie);
    if (avant) {
      setErreur(avant);
      return;
    }
    setOccupe(true);
    try {
      let c = compte;
      if (!c.sel) {
        const sel = lireIssueSel(await p.reseau.sel(saisie.identifiant));
        if (!sel.ok) {
          setErreur(sel.message);
          return;
        }
        c = { sel: sel.sel, aMotDePasse: sel.aMotDePasse, premierAcces: sel.premierAcces };
        setCompte(c);
        if (c.premierAcces && (saisie.nouveauMdp === '' || saisie.nouveauPin === '')) {
          setErreur(TEXTES.premierAcces);
          return;
        }
      }
      const apres = erreurApresSel(saisie, c.aMotDePasse, c.premierAcces);
      if (apres) {
        setErreur(apres);
        return;
      }
      const corps = await corpsConnexion(
        {
          identifiant: saisie.identifiant,
          sel: c.sel,
          pin: saisie.pin,
          mdp: c.aMotDePasse ? saisie.mdp : undefined,
          codeInvite: codeRetenu,
          nouveauPin: c.premierAcces ? saisie.nouveauPin : undefined,
          nouveauMdp: c.premierAcces ? saisie.nouveauMdp : undefined,
          etiquette: p.etiquette,
        },
        anticipation.outils(),
      );
      const issue = lireIssueConnexion(await p.reseau.connexion(corps));
      if (!issue.ok) {
        if (issue.premierAcces) setCompte({ ...c, premierAcces: true });
        setErreur(issue.message);
        return;
      }
      p.stockerJeton(issue.jeton);
      p.onConnexion(issue);
    } finally {
      setOccupe(false);
    }
  }

  const premier = compte.premierAcces;
  const titre = onglet === 'code' ? "Rejoindre l'équipe" : 'Connexion collaborateur';
  return (
    <div className="korval-acces-carte korval-rejoindre" data-testid="ecran-rejoindre-equipe">
      <h2>{titre}</h2>
      <p className="korval-acces-sous-titre">
        {p.titreApplication} · {p.structureNom || "Réseau Wi-Fi local de l'équipe"}
      </p>
      <div className="korval-rejoindre-onglets" role="group" aria-label="Mode de connexion">
        <button type="button" data-testid="onglet-rejoindre-invite" aria-pressed={onglet === 'code'} onClick={choisirCode}>
          Code d'invitation (15 min)
        </button>
        <button
          type="button"
          data-testid="onglet-connexion-directe"
          aria-pressed={onglet === 'connexion'}
          onClick={choisirConnexionDirecte}
        >
          Connexion directe
        </button>
      </div>
      <div className="korval-rejoindre-info" data-testid="info-rejoindre">
        {info || "Connectez-vous au réseau Wi-Fi de l'appareil maître, puis saisissez votre code d'invitation ou vos identifiants."}
      </div>
      <p className="korval-acces-erreur" data-testid="erreur-rejoindre" role="alert">
        {erreur}
      </p>
      <FilesEnAttente stockage={stockage} />
      {onglet === 'code' ? (
        <form className="korval-rejoindre-form" data-testid="form-rejoindre-code" onSubmit={verifierCode} noValidate>
          <p className="korval-acces-statut">
            Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire de l'appareil maître.
          </p>
          <label className="korval-acces-champ">
            <span>Code d'invitation à 6 chiffres *</span>
            <input
              data-testid="wifi-input-code"
              inputMode="numeric"
              autoComplete="one-time-code"
              placeholder="000000"
              maxLength={6}
              value={code}
              onChange={(e) => setCode(chiffres(e.target.value))}
            />
          </label>
          <button type="submit" className="korval-acces-principal" data-testid="btn-verifier-invitation-wifi" disabled={occupe}>
            {occupe ? 'Vérification en cours...' : "Valider le code d'invitation"}
          </button>
        </form>
      ) : (
        <form className="korval-rejoindre-form" data-testid="form-connexion-collaborateur" onSubmit={connecter} noValidate>
          {nom && (
            <p className="korval-acces-statut">
              Collaborateur : <strong>{nom}</strong>
            </p>
          )}
          <label className="korval-acces-champ">
            <span>Identifiant collaborateur *</span>
            <input
              data-testid="wifi-login-identifiant"
              autoComplete="username"
              autoCapitalize="none"
              readOnly={codeRetenu !== ''}
              value={saisie.identifiant}
              onChange={(e) => {
                change('identifiant', e.target.value);
                if (!codeRetenu) setCompte((c) => ({ ...c, sel: '' }));
              }}
            />
          </label>
          {compte.aMotDePasse && (
            <label className="korval-acces-champ">
              <span>{premier ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *'}</span>
              <input
                data-testid="wifi-login-mdp"
                type="password"
                autoComplete="current-password"
                value={saisie.mdp}
                onChange={(e) => {
                  change('mdp', e.target.value);
                  setMdpQuitte(false);
                }}
                onBlur={() => setMdpQuitte(true)}
              />
            </label>
          )}
          <ChampPin
            testid="wifi-login-pin"
            libelle={premier ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'}
            valeur={saisie.pin}
            changer={(v) => change('pin', v)}
            placeholder="••••••"
          />
          {premier && (
            <div
              className="korval-rejoindre-premier"
              data-testid="bloc-personnalisation-premier-acces"
              role="group"
              aria-labelledby="titre-premier-acces"
            >
              <h3 id="titre-premier-acces">Premier accès — Personnalisation obligatoire</h3>
              <label className="korval-acces-champ">
                <span>Nouveau mot de passe personnel (6+ car.) *</span>
                <input
                  data-testid="wifi-new-mdp"
                  type="password"
                  autoComplete="new-password"
                  value={saisie.nouveauMdp}
                  onChange={(e) => change('nouveauMdp', e.target.value)}
                />
              </label>
              <label className="korval-acces-champ">
                <span>Confirmer le nouveau mot de passe *</span>
                <input
                  data-testid="wifi-new-mdp-confirm"
                  type="password"
                  autoComplete="new-password"
                  value={saisie.nouveauMdpConfirmation}
                  onChange={(e) => change('nouveauMdpConfirmation', e.target.value)}
                />
              </label>
              <ChampPin
                testid="wifi-new-pin"
                libelle="Nouveau PIN (6 chiffres) *"
                valeur={saisie.nouveauPin}
                changer={(v) => change('nouveauPin', v)}
              />
              <ChampPin
                testid="wifi-new-pin-confirm"
                libelle="Confirmer le nouveau PIN *"
                valeur={saisie.nouveauPinConfirmation}
                changer={(v) => change('nouveauPinConfirmation', v)}
              />
            </div>
          )}
          <button type="submit" className="korval-acces-principal" data-testid="btn-connexion-collaborateur-wifi" disabled={occupe}>
            {occupe
              ? 'Authentification sécurisée...'
              : premier
                ? "Enregistrer mes accès et ouvrir l'application"
                : "Se connecter à l'équipe"}
          </button>
        </form>
      )}
    </div>
  );
}

function ChampPin(p: { testid: string; libelle: string; valeur: string; changer(v: string): void; placeholder?: string }) {
  return (
    <label className="korval-acces-champ">
      <span>{p.libelle}</span>
      <input
        data-testid={p.testid}
        type="password"
        inputMode="numeric"
        autoComplete="off"
        maxLength={6}
        placeholder={p.placeholder}
        value={p.valeur}
        onChange={(e) => p.changer(chiffres(e.target.value))}
      />
    </label>
  );
}
