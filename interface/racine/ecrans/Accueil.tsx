import { lazy, Suspense, useState } from 'react';
import { libelleRole } from '../../access/droits';
import { Icone } from '../../kit/icone/Icone';
import { paysDeStructure } from '../../data/profil/structure';
import { nomDuCompte } from '../../access/comptes';
import { total } from '../../collaboration/etat';
import { choisirEvenement } from '../../evenement/selection';
import { useLigneSauvegarde } from '../../exchange/sauvegarde/auto/useSauvegardesAuto';
import { DerniereSauvegarde } from '../../tableau/DerniereSauvegarde';
import { useShell } from '../shell/contexte';
import { avecReprises } from './reprise';

// The day's parts read every module table and carry the document outputs: they load after the first paint.
const TableauDuJour = lazy(() => avecReprises(() => import('../../tableau/TableauDuJour')).then((m) => ({ default: m.TableauDuJour })));

function texte(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

export function Accueil() {
  const c = useShell();
  const [occupe, setOccupe] = useState(false);
  const [message, setMessage] = useState('');
  const telephone = c.disposition === 'telephone';
  const somme = total(c.comptages);
  const pays = paysDeStructure(c.structure).nom;
  const devise = texte(c.structure.devise);
  const role = libelleRole(c.compte.role);
  const nom = nomDuCompte(c.compte);
  const sauvegarde = useLigneSauvegarde();

  const charger = async () => {
    setOccupe(true);
    setMessage('');
    const erreur = await c.chargerExemples();
    setOccupe(false);
    if (erreur) setMessage(erreur);
  };

  return (
    <section className="korval-accueil" data-testid="accueil">
      <h2 className="korval-accueil-titre">Tableau de bord — {texte(c.structure.nomOrganisme)}</h2>
      {telephone ? (
        <ul className="korval-puces">
          <li>{pays}</li>
          <li>{devise}</li>
          <li>
            <b>{nom}</b> ({role})
          </li>
        </ul>
      ) : (
        <p className="korval-accueil-session">
          {pays} · {devise} · Session : <b>{nom}</b> ({role})
        </p>
      )}

      <div className="korval-accueil-boutons">
        {somme === 0 && !c.collaborateur && c.droits.peutEcrire && (
          <button
            type="button"
            className="korval-bouton-principal"
            data-testid="charger-exemples-accueil"
            disabled={occupe}
            onClick={charger}
          >
            <Icone nom="ajouter" />
            <span>Charger des exemples (5 modules)</span>
          </button>
        )}
        <button type="button" className="korval-bouton" data-testid="ouvrir-dossier-accueil" onClick={() => c.aller('dossier')}>
          <Icone nom="liste" />
          <span>Dossier de l'événement</span>
        </button>
        <button type="button" className="korval-bouton" data-testid="ouvrir-planning-accueil" onClick={() => c.aller('planning')}>
          <Icone nom="calendrier" />
          <span>Planning</span>
        </button>
        <button type="button" className="korval-bouton" onClick={() => c.aller('aide')}>
          <Icone nom="aide" />
          <span>Guide interactif</span>
        </button>
      </div>
      {message && (
        <p className="korval-message" role="status">
          {message}
        </p>
      )}

      <div className="korval-cartes">
        <div className="korval-carte">
          <span className="korval-carte-libelle">Total enregistrements</span>
          <strong className="korval-carte-valeur" data-testid="total-enregistrements">
            {somme}
          </strong>
        </div>
        <div className="korval-carte">
          <span className="korval-carte-libelle">Modules intégrés</span>
          <strong className="korval-carte-valeur">{c.modules.length}</strong>
        </div>
        {c.collaborateur && (
          <div className="korval-carte">
            <span className="korval-carte-libelle">Mode collaborateur</span>
            <strong className="korval-carte-valeur">{c.enLigne ? 'Wi-Fi synchronisé' : 'Hors ligne'}</strong>
          </div>
        )}
      </div>

      <h3 className="korval-accueil-sous-titre">Accès rapide aux cinq modules</h3>
      <div className="korval-acces-rapide">
        {c.modules.map((m) => (
          <button
            key={m.id}
            type="button"
            className="korval-acces-module"
            data-testid={`acces-${m.id}`}
            onClick={() => c.ouvrirModule(m.id)}
          >
            <Icone nom={m.icone} taille={24} />
            <span>{telephone ? (m.nomCourt ?? m.nom) : m.nom}</span>
            <span className="korval-badge">{c.comptages[m.id] ?? 0}</span>
          </button>
        ))}
      </div>

      {sauvegarde && !c.collaborateur && <DerniereSauvegarde ligne={sauvegarde} />}
      <Suspense fallback={null}>
        <TableauDuJour
          compte={c.compte}
          structure={c.structure}
          formation={c.formation}
          tablesCollaborateur={c.collaborateur ? c.tablesCollaborateur : undefined}
          version={c.comptages}
          ouvrirModule={c.ouvrirModule}
          ouvrirDossier={(id) => {
            choisirEvenement(id);
            c.aller('dossier');
          }}
        />
      </Suspense>
    </section>
  );
}
