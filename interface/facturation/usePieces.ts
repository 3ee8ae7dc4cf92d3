// The issued pieces a screen shows, from their source: the register read again whenever a piece is issued on this
// device, or the received copy as it stands. Null while the register is being read, and in training mode.
import { useEffect, useMemo, useState } from 'react';
import type { PieceFacturation } from '../documents/client/piece';
import { lirePieces } from './registre';
import { surPiecesModifiees } from './signal';
import { piecesRecues, type SourcePieces } from './sourcePieces';

export function usePieces(source: SourcePieces): PieceFacturation[] | null {
  const registre = source?.type === 'registre';
  const recues = source?.type === 'recues' ? source.pieces : null;
  const [lues, setLues] = useState<PieceFacturation[] | null>(null);

  useEffect(() => {
    if (!registre) return;
    let vivant = true;
    const lire = () =>
      void lirePieces().then(
        (l) => vivant && setLues(l),
        () => vivant && setLues([]),
      );
    lire();
    const fin = surPiecesModifiees(lire);
    return () => {
      vivant = false;
      fin();
    };
  }, [registre]);

  const deLaCopie = useMemo(() => (recues ? piecesRecues(recues) : null), [recues]);
  return registre ? lues : deLaCopie;
}
