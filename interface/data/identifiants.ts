// Record, operation and journal identifiers. crypto.randomUUID is absent on the plain-HTTP LAN pages that staff
// browsers load, while getRandomValues works everywhere, so version-4 UUIDs are assembled by hand.

const HEX = Array.from({ length: 256 }, (_, i) => i.toString(16).padStart(2, '0'));

/** Random version-4 UUID, lower case, 36 characters with hyphens. */
export function uuidV4(): string {
  const o = new Uint8Array(16);
  crypto.getRandomValues(o);
  o[6] = (o[6] & 0x0f) | 0x40; // version 4
  o[8] = (o[8] & 0x3f) | 0x80; // RFC 4122 variant
  const h = Array.from(o, (b) => HEX[b]);
  return `${h.slice(0, 4).join('')}-${h.slice(4, 6).join('')}-${h.slice(6, 8).join('')}-${h.slice(8, 10).join('')}-${h.slice(10).join('')}`;
}
