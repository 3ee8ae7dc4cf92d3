import { Suspense } from 'react';
import { useShell } from '../shell/contexte';
import { RENDUS } from './chargeurs';

export function EcranCourant() {
  return (
    <Suspense fallback={<div className="korval-chargement-ecran" aria-busy="true" />}>
      <Ecran />
    </Suspense>
  );
}

function Ecran() {
  const c = useShell();
  return RENDUS[c.nav.ecran](c);
}
