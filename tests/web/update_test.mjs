// An update of the installed page: version 1 served and kept by its worker, then version 2,
// made here from the same sources with a line added to the script and the style. A visit
// never pairs files of two versions: online and offline after one of version 2's requests
// was dropped, online again, and through the browser's own cache where the server sends only
// Last-Modified, ten days old; and a returning visitor online gets version 2 at once.
// Usage: node update_test.mjs SITE-DIR WEB-DIR WASM ICON-DIR
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { check, finish, launchBrowser, openPage, removeDir, serveSite, sleep } from "./lib.mjs";

const [siteDir, webDir, wasm, iconDir] = process.argv.slice(2).map((p) => resolve(p));

// Version 2: the sources with a line more in the script and in the style.
const scratch = mkdtempSync(join(tmpdir(), "velkorin-update-"));
cpSync(webDir, join(scratch, "web"), { recursive: true });
appendFileSync(join(scratch, "web", "page.js"), "// version 2\n");
appendFileSync(join(scratch, "web", "style.css"), "/* version 2 */\n");
execFileSync(process.execPath, [join(webDir, "build_site.mjs"), join(scratch, "web"), wasm, iconDir, join(scratch, "v2")]);
const versions = { 1: readdirSync(siteDir), 2: readdirSync(join(scratch, "v2")) };
const dirs = { 1: siteDir, 2: join(scratch, "v2") };
const scriptOf = (v) => versions[v].find((name) => /^page\..*\.js$/.test(name));
check(scriptOf(1) !== scriptOf(2), "version 2's script has a name of its own");

const site = await serveSite({ dir: dirs[1] });
const browser = await launchBrowser();

// Which version the page shows: that of every file it loaded, or "mixed"; whether it works.
async function visit(page, what, expected) {
  await page.reload().catch(() => {});
  await page.waitForSelector("#transcript .question, .failure", { timeout: 15000 }).catch(() => {});
  await sleep(300);
  const seen = await page.evaluate(() => ({
    names: [...performance.getEntriesByType("resource").map((e) => e.name),
      ...Array.from(document.querySelectorAll("script[src], link[href]"), (e) => e.src || e.href)]
      .map((url) => new URL(url).pathname.split("/").pop()).filter((name) => /\.[0-9a-f]{10}\./.test(name)),
    works: document.querySelector("#transcript .question") !== null && document.querySelector(".failure") === null,
  }));
  const of = [1, 2].filter((v) => seen.names.every((name) => versions[v].includes(name)));
  const version = seen.names.length === 0 ? "none" : of.length === 1 ? of[0] : "mixed";
  check(version !== "mixed" && seen.works && (expected === undefined || version === expected),
    `${what}: the page works, all of version ${expected ?? "1 or 2"}: ${version}, ${seen.works ? "works" : "does not work"}`);
  return version;
}

// The worker's caches: their names, and how many files each holds.
const cachesOf = (page) =>
  page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) =>
    [name, (await (await caches.open(name)).keys()).length])));

// Waits until the worker's registration has no version installing or waiting, and its
// active one has done activating.
const settled = (page) =>
  page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    for (let i = 0; i < 100 && (registration.installing || registration.waiting ||
      registration.active?.state !== "activated"); i += 1) {
      await new Promise((done) => setTimeout(done, 100));
    }
  });

// ---- Through the worker: version 1 kept, then version 2 with a dropped request ----

const context = await browser.createBrowserContext();
const page = await openPage(context, `${site.origin}/index.html`, { width: 360, height: 740 });
await page.evaluate(() => navigator.serviceWorker.ready);
await visit(page, "version 1, kept by its worker", 1);
check(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker answers for the page");
const kept1 = await cachesOf(page);
check(kept1.length === 1 && kept1[0][1] === versions[1].length - 1,
  `one cache holds all of version 1 but its worker: ${JSON.stringify(kept1)}`);

// Version 2 on the server; the first request for its script from the page is dropped, and
// every one from the new worker's install, until the network is back whole.
site.dir = dirs[2];
const dropped = { script: 0, install: 0 };
site.drop = (name, request) => {
  if (name !== scriptOf(2)) return false;
  // The page asks for a script (no-cors), the worker's install fetches it (cors).
  const which = request.headers["sec-fetch-mode"] === "cors" ? "install" : "script";
  dropped[which] += 1;
  return which === "install" || dropped[which] === 1;
};
await visit(page, "online, version 2 with its script's first request dropped", 2);
check(dropped.script >= 2, `the page's script was asked again after the drop: ${JSON.stringify(dropped)}`);
await sleep(500);
await settled(page);
check(dropped.install >= 1, `the new worker's install asked for the script: ${JSON.stringify(dropped)}`);
const kept2 = await cachesOf(page);
check(kept2.length === 1 && kept2[0][1] === versions[1].length - 1,
  `the failed install left version 1's cache alone, and no part of version 2: ${JSON.stringify(kept2)}`);

// Offline: the server refuses everything.
site.drop = () => true;
await visit(page, "offline after the failed update", 1);
await visit(page, "offline, again", 1);

// Online again: version 2 whole, and its worker keeps all of it.
site.drop = undefined;
await visit(page, "online again", 2);
await settled(page);
await sleep(500);
const kept3 = await cachesOf(page);
check(kept3.length === 1 && kept3[0][1] === versions[2].length - 1,
  `version 2's worker keeps all of version 2, and version 1 is gone: ${JSON.stringify(kept3)}`);
site.drop = () => true;
await visit(page, "offline after the update", 2);
site.drop = undefined;
check(page.problems.filter((p) => !/ERR_|Failed to load resource/.test(p)).length === 0,
  `through the update, no error but the network's: ${page.problems.join("; ")}`);
await context.close();

// ---- A server that sends only Last-Modified, ten days old ----

site.lastModified = new Date(Date.now() - 10 * 24 * 3600 * 1000);
site.dir = dirs[1];
// The browser's own cache alone, without the worker.
const plainContext = await browser.createBrowserContext();
const cached = await openPage(plainContext, null, { width: 360, height: 740 });
await cached.setBypassServiceWorker(true);
await cached.goto(`${site.origin}/index.html`);
await visit(cached, "the browser's cache, version 1", 1);
site.dir = dirs[2];
for (let i = 1; i <= 3; i += 1) {
  await visit(cached, `the browser's cache, visit ${i} after the change`);
}
await plainContext.close();

// A returning visitor online, through the worker: version 2 at the first visit after the change.
site.dir = dirs[1];
const returning = await browser.createBrowserContext();
const again = await openPage(returning, `${site.origin}/index.html`, { width: 360, height: 740 });
await again.evaluate(() => navigator.serviceWorker.ready);
await visit(again, "a returning visitor, version 1", 1);
site.dir = dirs[2];
await visit(again, "a returning visitor online, at the first visit after the change", 2);
await returning.close();

await browser.done();
site.server.close();
removeDir(scratch);
finish();
