// The record workspace of one module: list, record sheet and form, with their dialogs. The root mounts it with
// the module definition; a fresh instance per module and mode keeps one module's state out of another's.
import { useEffect, useRef } from 'react';
import { DEVISE_PAR_DEFAUT } from '../data/formats/montants';
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Fiche } from '../data/modele/types';
import { moduleParTable } from '../data/modules/index';
import { useDocumentsEspace } from './documents/useDocumentsEspace';
import { VisualiseurEspace } from './documents/VisualiseurEspace';
import '../documents/documents.css';
import { useDisposition } from '../kit/layout/useDisposition';
import { DialogueSuppression } from './DialogueSuppression';
import { REFUS_ENREGISTREMENT } from './droits';
import { VueFiche } from './fiche/VueFiche';
import { DialogueCreationRapide } from './formulaire/DialogueCreationRapide';
import { DialogueProtectionSaisie } from './formulaire/DialogueProtectionSaisie';
import { VueFormulaire } from './formulaire/VueFormulaire';
import { ligneComptage } from './liste/comptage';
import { MenuActionsLigne } from './liste/MenuActionsLigne';
import { OutilsListe } from './liste/OutilsListe';
import { VueListe } from './liste/VueListe';
import type { EspaceModuleProps, VueEspace } from './types';
import { useEspace, type Espace } from './useEspace';
import { useLargeur } from './useLargeur';
import './espace.css';

export type { EspaceModuleProps, VueEspace } from './types';

export function EspaceModule(p: EspaceModuleProps) {
  return <EspaceInterne key={`${p.definition.id}-${p.formation ? 'formation' : 'op'}`} {...p} />;
}

export function titreVue(vue: VueEspace, e: Pick<Espace, 'def' | 'formulaire'>): string {
  if (vue === 'formulaire') return `${e.formulaire.edition ? 'Modifier' : 'Nouveau'} — ${e.def.objetCentral}`;
  if (vue === 'fiche') return `Fiche — ${e.def.objetCentral}`;
  return e.def.nom;
}

function EspaceInterne(p: EspaceModuleProps) {
  const e = useEspace(p);
  const docs = useDocumentsEspace(e, p);
  const { def, formulaire: f } = e;
  const devise = p.devise || DEVISE_PAR_DEFAUT;
  const telephone = useDisposition() === 'telephone';
  const largeur = useLargeur();
  const titre = titreVue(e.vue, e);
  const rappels = useRef(p);
  rappels.current = p;

  useEffect(() => rappels.current.onVueChange?.(e.vue, titre), [e.vue, titre]);
  const dirty = e.vue === 'formulaire' && f.dirty;
  useEffect(() => rappels.current.onDirtyChange?.(dirty), [dirty]);
  useEffect(() => () => rappels.current.onDirtyChange?.(false), []);

  const enregistrer = async () => {
    if (!e.droits.peutEcrire) {
      e.setProtection(false);
      return e.setMessage(REFUS_ENREGISTREMENT);
    }
    const r = await f.enregistrer(e.source);
    if (!r.ok) {
      e.setProtection(false);
      if (r.validation) return;
      e.setMessage(r.message);
      if (r.conflit) e.retourListe();
      return;
    }
    e.setMessage(r.message);
    e.retourListe();
    await e.charger();
    p.onDonneesModifiees?.();
  };

  // Back requests close the workspace's own layers first; only a bare list lets the root navigate.
  const courant = useRef({ e, enregistrer, docs });
  courant.current = { e, enregistrer, docs };
  useEffect(() => {
    const surRetour = (ev: Event) => {
      const { e: x, docs: d } = courant.current;
      if (x.protection) x.setProtection(false);
      else if (d.outilsOuverts) d.setOutilsOuverts(false);
      else if (x.suppression) x.setSuppression(null);
      else if (x.creationRapide) x.setCreationRapide(null);
      else if (d.visualiseur) d.fermerVisualiseur();
      else if (x.menuLigne) x.setMenuLigne(null);
      else if (x.vue !== 'liste') x.quitterVue();
      else return;
      ev.preventDefault();
    };
    window.addEventListener('korval-back-module', surRetour);
    return () => window.removeEventListener('korval-back-module', surRetour);
  }, []);

  const champRapide = e.creationRapide ? def.champs.find((c) => c.cle === e.creationRapide) : undefined;
  const cibleRapide = champRapide?.reference ? moduleParTable(champRapide.reference) : undefined;
  const surCree = async (fiche: Fiche, message: string) => {
    const cle = champRapide!.cle;
    const table = champRapide!.reference!;
    e.setCreationRapide(null);
    await e.charger();
    f.changer(cle, cleAffichage(fiche), [...(e.referencees[table] ?? []), fiche]);
    p.onDonneesModifiees?.();
    e.setMessage(message);
  };

  const prefixe = e.vue === 'formulaire' ? (f.edition ? 'Modifier · ' : 'Nouveau · ') : 'Fiche · ';
  return (
    <section className="korval-espace" data-testid={`module-${def.id}`} data-vue={e.vue}>
      {/* One way out of a sheet or a form: "Retour", where and as every sub-page says it (the system back key does
          the same); typed values are guarded by the unsaved-input dialog. */}
      {e.vue !== 'liste' && (
        <div className="korval-barre-vue" data-testid="barre-contextuelle-module">
          <button type="button" data-testid="btn-retour-vue-module" onClick={e.quitterVue}>
            Retour
          </button>
          <h2>{prefixe + def.objetCentral}</h2>
        </div>
      )}
      <header className="korval-espace-entete">
        <div>
          <h1>{def.nom}</h1>
          <p className="korval-comptage" data-testid={`comptage-${def.id}`} aria-busy={e.rechercheEnCours || undefined}>
            {ligneComptage(e.visibles, e.droits.peutEcrire)}
          </p>
        </div>
        {e.vue === 'liste' && <OutilsListe e={e} docs={docs} telephone={telephone} onDonneesModifiees={p.onDonneesModifiees} />}
      </header>
      {e.message && (
        <div className="korval-message korval-message-module" role="status" data-testid="message-info-module">
          <span>{e.message}</span>
          <button type="button" onClick={() => e.setMessage('')}>
            Fermer
          </button>
        </div>
      )}
      {e.vue === 'liste' && <VueListe e={e} devise={devise} telephone={telephone} docs={docs} />}
      {e.vue === 'fiche' && e.ficheOuverte && (
        <VueFiche
          e={e}
          fiche={e.ficheOuverte}
          devise={devise}
          nomOrganisme={p.structure.nomOrganisme}
          docs={docs}
          telephone={telephone}
          ouvrirDossier={p.onOuvrirDossier}
          actionsEnPlus={
            p.ActionsFiche && (
              <p.ActionsFiche
                def={def}
                fiche={e.ficheOuverte}
                source={e.source}
                structure={p.structure}
                devise={devise}
                utilisateur={p.utilisateur}
                formation={p.formation}
                collaborateur={p.tablesCollaborateur !== undefined}
                role={p.role}
                setMessage={e.setMessage}
              />
            )
          }
        />
      )}
      {e.vue === 'formulaire' && (
        <VueFormulaire
          e={e}
          devise={devise}
          largeur={largeur}
          enregistrer={() => void enregistrer()}
          entrainer={p.onEntrainerFormulaire && !p.formation ? () => p.onEntrainerFormulaire!(def.id) : undefined}
        />
      )}
      {e.menuLigne && <MenuActionsLigne e={e} fiche={e.menuLigne} docs={docs} />}
      <VisualiseurEspace e={e} docs={docs} />
      {e.suppression && (
        <DialogueSuppression cible={e.suppression} annuler={() => e.setSuppression(null)} confirmer={() => void e.confirmerSuppression()} />
      )}
      {cibleRapide && (
        <DialogueCreationRapide
          cible={cibleRapide}
          peutEcrire={e.droits.peutEcrire}
          source={e.source}
          devise={devise}
          largeur={largeur}
          fermer={() => e.setCreationRapide(null)}
          cree={(fiche, message) => void surCree(fiche, message)}
        />
      )}
      {e.protection && (
        <DialogueProtectionSaisie
          continuer={() => e.setProtection(false)}
          abandonner={e.retourListe}
          enregistrer={() => void enregistrer()}
        />
      )}
    </section>
  );
}
