// A port nobody listens on at this moment, for a host the test starts on a port it chooses (a restart on the same
// port, a collaboration server away from the defaults). Another process may still take it before the host does.
import { createServer } from 'node:net';

/**
 * @param {string} [adresse] where the port must be free: loopback, or every interface for the collaboration server
 * @returns {Promise<number>}
 */
export function portLibre(adresse = '127.0.0.1') {
  return new Promise((ok, ko) => {
    const s = createServer();
    s.once('error', ko);
    s.listen(0, adresse, () => {
      const port = /** @type {{ port: number }} */ (s.address()).port;
      s.close(() => ok(port));
    });
  });
}
