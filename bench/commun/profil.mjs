// Reading a CPU profile of the DevTools protocol: self time per function (name, file and line), most first.

/** The `max` functions with the most self time, as printed lines: milliseconds, share, function at file:line. */
export function resumerProfil(profil, max = 30) {
  const parNoeud = new Map(profil.nodes.map((n) => [n.id, n]));
  const temps = new Map();
  for (let i = 0; i < profil.samples.length; i++) {
    const noeud = parNoeud.get(profil.samples[i]);
    const ecart = (profil.timeDeltas[i + 1] ?? 0) / 1000;
    const { functionName, url, lineNumber } = noeud.callFrame;
    const cle = `${functionName || '(anonyme)'} ${url.split('/').pop()}:${lineNumber + 1}`;
    temps.set(cle, (temps.get(cle) ?? 0) + ecart);
  }
  const total = [...temps.values()].reduce((a, b) => a + b, 0);
  const lignes = [...temps.entries()].sort((a, b) => b[1] - a[1]).slice(0, max);
  return (
    lignes.map(([cle, ms]) => `${ms.toFixed(0).padStart(7)} ms ${((100 * ms) / total).toFixed(1).padStart(5)} %  ${cle}`).join('\n') +
    `\n${total.toFixed(0).padStart(7)} ms in all\n`
  );
}
