// The client documents on a record's sheet: an event's quote, invoice and credit note; a client payment's receipt.
import { useState } from 'react';
import { cleAffichage } from '../data/modele/cleAffichage';
import type { Valeurs } from '../data/modele/types';
import { utilisateurActif } from '../data/journal/journal';
import { fusionnerStructure } from '../data/profil/structure';
import { module1, module2, module4, module5 } from '../data/modules/index';
import { nomFichierClient } from '../documents/client/devis';
import { descriptionRecu, peutAvoirRecu } from '../documents/client/recu';
import { reglagesClient } from '../documents/client/reglages';
import type { ProprietesActionsFiche } from '../workspace/types';
import { ActionsEvenement } from './ActionsEvenement';
import { ApercuClient, type DocumentClient } from './ApercuClient';
import { refusEmission } from './emission';
import { sourcePieces } from './sourcePieces';

const lireOuVide = (p: ProprietesActionsFiche, table: string) => p.source.lire(table).catch((): Valeurs[] => []);

export function ActionsFiche(p: ProprietesActionsFiche) {
  const structure = fusionnerStructure(p.structure);
  if (p.def.id === module1.id) {
    return (
      <ActionsEvenement
        evenement={p.fiche}
        lireLignes={async () => {
          const [cuisine, missions, caisse] = await Promise.all([module2.table, module4.table, module5.table].map((t) => lireOuVide(p, t)));
          return { cuisine, missions, caisse };
        }}
        structure={structure}
        devise={p.devise}
        emetteur={utilisateurActif(p.utilisateur)}
        pieces={sourcePieces({ collaborateur: p.collaborateur, formation: p.formation, recues: p.piecesRecues })}
        refusEmission={refusEmission({ collaborateur: p.collaborateur, formation: p.formation, role: p.role })}
        setMessage={p.setMessage}
      />
    );
  }
  if (
    p.def.id === module5.id &&
    String(p.fiche.type_mouvement ?? '')
      .toLowerCase()
      .includes('entr')
  )
    return <BoutonRecu {...p} />;
  return null;
}

function BoutonRecu(p: ProprietesActionsFiche) {
  const [apercu, setApercu] = useState<DocumentClient | null>(null);
  const valide = peutAvoirRecu(p.fiche);
  const ouvrir = async () => {
    const [evenements, mouvements] = await Promise.all([lireOuVide(p, module1.table), lireOuVide(p, module5.table)]);
    const numero = String(p.fiche.numero_evenement ?? '').trim();
    const evenement = numero === '' ? undefined : evenements.find((e) => cleAffichage(e) === numero);
    const structure = fusionnerStructure(p.structure);
    setApercu({
      decrire: (o) =>
        descriptionRecu({
          mouvement: p.fiche,
          evenement,
          mouvements,
          reglages: reglagesClient(structure.documentsClient),
          structure,
          devise: p.devise,
          orientation: o,
        }),
      // A movement's display key is its event's number; the receipt is named after the movement's own reference.
      nomFichier: () => nomFichierClient('recu', String(p.fiche.reference_mvt ?? '').trim() || p.fiche.id),
      cle: 'recu',
    });
  };
  return (
    <>
      <button
        type="button"
        data-testid="recu-client"
        disabled={!valide}
        title={valide ? undefined : 'Un reçu ne se fait que pour un encaissement « Validé ».'}
        onClick={() => void ouvrir()}
      >
        Reçu client (PDF)
      </button>
      {apercu && <ApercuClient doc={apercu} fermer={() => setApercu(null)} setMessage={p.setMessage} />}
    </>
  );
}
