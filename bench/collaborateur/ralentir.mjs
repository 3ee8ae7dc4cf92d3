// Slowing a page's dedicated workers as CDP slows the page itself: the page's session auto-attaches to each
// worker, which waits for its debugger; the rate is sent to the worker's own session before it is let run.
// Playwright's CDP sessions cannot address a flat child session, so the worker's session is reached through
// Target.sendMessageToTarget (the protocol's non-flat mode).

/** Starts slowing the page's workers to come; the returned list gathers Chromium's refusals, if any. */
export async function ralentirTravailleurs(cdp, taux) {
  const refus = [];
  let numero = 0;
  const envoyer = (sessionId, method, params = {}) =>
    cdp.send('Target.sendMessageToTarget', { sessionId, message: JSON.stringify({ id: ++numero, method, params }) });
  cdp.on('Target.receivedMessageFromTarget', (m) => {
    const r = JSON.parse(m.message);
    if (r.error) refus.push(r.error.message);
  });
  cdp.on('Target.attachedToTarget', async ({ sessionId, targetInfo }) => {
    if (targetInfo.type !== 'worker') return;
    await envoyer(sessionId, 'Emulation.setCPUThrottlingRate', { rate: taux });
    await envoyer(sessionId, 'Runtime.runIfWaitingForDebugger');
  });
  await cdp.send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
  return refus;
}
