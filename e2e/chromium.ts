// Debian's Chromium only, kept off every network but loopback.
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
