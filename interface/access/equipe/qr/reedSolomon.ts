// Reed–Solomon error correction over GF(256) with the reducing polynomial x⁸+x⁴+x³+x²+1 (285), as QR symbols use.

const EXP = new Uint8Array(512);
const LOG = new Uint8Array(256);
{
  let x = 1;
  for (let i = 0; i < 255; i++) {
    EXP[i] = x;
    LOG[x] = i;
    x <<= 1;
    if (x & 0x100) x ^= 285;
  }
  // Doubled so that a product's exponent sum never needs a modulo.
  for (let i = 255; i < 512; i++) EXP[i] = EXP[i - 255];
}

export function multiplier(a: number, b: number): number {
  return a === 0 || b === 0 ? 0 : EXP[LOG[a] + LOG[b]];
}

/** Coefficients of ∏ (x − αⁱ) for i from 0 to degre − 1, highest power first, the leading 1 left out. */
export function polynomeGenerateur(degre: number): Uint8Array {
  const g = new Uint8Array(degre + 1);
  g[0] = 1;
  for (let i = 0; i < degre; i++) {
    // Multiply the current polynomial by (x + αⁱ); subtraction is addition in GF(2⁸).
    for (let j = i + 1; j > 0; j--) g[j] = g[j] ^ multiplier(g[j - 1], EXP[i]);
  }
  return g.slice(1);
}

/** The remainder of data·x^degre divided by the generator: the error-correction codewords of one block. */
export function codewordsCorrection(donnees: ArrayLike<number>, degre: number): Uint8Array {
  const g = polynomeGenerateur(degre);
  const reste = new Uint8Array(degre);
  for (let i = 0; i < donnees.length; i++) {
    const facteur = donnees[i] ^ reste[0];
    reste.copyWithin(0, 1);
    reste[degre - 1] = 0;
    for (let j = 0; j < degre; j++) reste[j] ^= multiplier(g[j], facteur);
  }
  return reste;
}
