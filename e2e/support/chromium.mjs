// Debian's Chromium only, kept off every network but loopback. One list for the end-to-end suites and the
// benchmarks; a caller that needs one more flag adds it on top of these.
export const CHROMIUM = '/usr/bin/chromium';
export const ARGUMENTS_CHROMIUM = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

/**
 * Staff pages are opened at this name, which the browser alone maps to loopback: plain HTTP from a non-loopback
 * name, not a secure context, as a phone on the caterer's Wi-Fi sees the owner's server.
 */
export const HOTE_LAN = 'traiteur.lan';
export const ARGUMENT_HOTE_LAN = `--host-resolver-rules=MAP ${HOTE_LAN} 127.0.0.1`;

/**
 * Playwright's launch options for Debian's Chromium with the shared flags and `enPlus` after them.
 * @param {string[]} [enPlus]
 */
export function optionsLancement(enPlus = []) {
  return { executablePath: CHROMIUM, args: [...ARGUMENTS_CHROMIUM, ...enPlus] };
}
