// An update of the installed page: version 1 served and kept by its worker, then version 2,
// made here from the same sources with a line added to the script and the style. A visit
// never shows a page without all of its version: each visit shows version 1 or version 2
// whole, styled and working, never the page's failure sentence. Through the worker, while
// the server drops version 2's script or its style (1 to 4 times, or always), and during a
// half-finished upload (only the new index.html there, or it and the new worker), the kept
// version 1 is shown, online and offline; once the drops end or the upload is done, version 2
// at the next visit. Through the browser's own cache where the server sends only
// Last-Modified, ten days old; and a returning visitor online gets version 2 at once.
// Usage: node update_test.mjs SITE-DIR WEB-DIR WASM ICON-DIR
import { execFileSync } from "node:child_process";
import { appendFileSync, copyFileSync, cpSync, mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { check, finish, launchBrowser, openPage, removeDir, serveSite, sleep } from "./lib.mjs";

const [siteDir, webDir, wasm, iconDir] = process.argv.slice(2).map((p) => resolve(p));

// Version 2: the sources with a line more in each script and in the style.
const scratch = mkdtempSync(join(tmpdir(), "velkorin-update-"));
cpSync(webDir, join(scratch, "web"), { recursive: true });
appendFileSync(join(scratch, "web", "page.js"), "globalThis.velkorinVersion = 2;\n");
appendFileSync(join(scratch, "web", "style.css"), "main { outline: 0 solid transparent; }\n");
appendFileSync(join(scratch, "web", "study.js"), "globalThis.velkorinStudyVersion = 2;\n");
execFileSync(process.execPath, [join(webDir, "build_site.mjs"), join(scratch, "web"), wasm, iconDir, join(scratch, "v2")]);
const versions = { 1: readdirSync(siteDir), 2: readdirSync(join(scratch, "v2")) };
const dirs = { 1: siteDir, 2: join(scratch, "v2") };
const fileOf = (v, pattern) => versions[v].find((name) => pattern.test(name));
const scriptOf = (v) => fileOf(v, /^page\..*\.js$/);
const styleOf = (v) => fileOf(v, /^style\..*\.css$/);
check(scriptOf(1) !== scriptOf(2) && styleOf(1) !== styleOf(2), "version 2's script and style have names of their own");
// Half-finished uploads: version 1's files with version 2's page, and with its worker too.
for (const [half, names] of [["half-page", ["index.html"]], ["half-worker", ["index.html", "sw.js"]]]) {
  dirs[half] = join(scratch, half);
  cpSync(siteDir, dirs[half], { recursive: true });
  for (const name of names) copyFileSync(join(dirs[2], name), join(dirs[half], name));
}

const site = await serveSite({ dir: dirs[1], closeEach: true });
const browser = await launchBrowser();

// Which version the page shows: that of every file it loaded, or "mixed"; whether it works
// (its question asked, no failure sentence) and is styled (its style's rules applied).
async function visit(page, what, expected) {
  await page.reload().catch(() => {});
  await page.waitForSelector("#transcript .question, .failure", { timeout: 15000 }).catch(() => {});
  await sleep(300);
  const seen = await page.evaluate(() => ({
    names: [...performance.getEntriesByType("resource").map((e) => e.name),
      ...Array.from(document.querySelectorAll("script[src], link[href]"), (e) => e.src || e.href)]
      .map((url) => new URL(url).pathname.split("/").pop()).filter((name) => /\.[0-9a-f]{10}\./.test(name)),
    works: document.querySelector("#transcript .question") !== null && document.querySelector(".failure") === null &&
      !document.body.textContent.includes("Kviz sa nepodarilo"),
    // A style that failed to load has no rules to read.
    styled: Array.from(document.styleSheets).some((sheet) => {
      try {
        return /\/style\.[0-9a-f]{10}\.css$/.test(sheet.href ?? "") && sheet.cssRules.length > 0;
      } catch {
        return false;
      }
    }),
  }));
  const of = [1, 2].filter((v) => seen.names.every((name) => versions[v].includes(name)));
  const version = seen.names.length === 0 ? "none" : of.length === 1 ? of[0] : "mixed";
  const state = `${version}, ${seen.works ? "works" : "does not work"}, ${seen.styled ? "styled" : "unstyled"}`;
  check(version !== "mixed" && seen.works && seen.styled && (expected === undefined || version === expected),
    `${what}: all of version ${expected ?? "1 or 2"}, working and styled: ${state}`);
  return seen.works && seen.styled ? version : state;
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

// Whether the caches hold one version whole, all of its files but its worker, and no other;
// after an update, the version it replaced may be kept beside it, for a page of it still open.
async function keptAlone(page, v, what) {
  const kept = await cachesOf(page);
  const newest = kept[kept.length - 1];
  check(kept.length <= (v === 2 ? 2 : 1) && newest?.[1] === versions[v].length - 1,
    `${what}: the newest cache all of version ${v} but its worker, and no other but the one before: ` +
    JSON.stringify(kept));
}

// A visitor in a context of its own, who has had version 1 kept by its worker.
async function visitorOfVersion1(what) {
  site.dir = dirs[1];
  site.drop = undefined;
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${site.origin}/index.html`, { width: 360, height: 740 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await visit(page, `${what}: version 1, kept by its worker`, 1);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null), `${what}: the worker answers for the page`);
  await settled(page);
  await keptAlone(page, 1, `${what}, before the update`);
  return { context, page };
}

// Offline: the server refuses everything, for one visit.
async function offlineVisit(page, what, expected) {
  const drop = site.drop;
  site.drop = () => true;
  const version = await visit(page, what, expected);
  site.drop = drop;
  return version;
}

// ---- Through the worker: version 2 with its script or its style dropped, 1 to 4 times or always ----

// Dropped unanswered, or cut after half its body.
const faults = [
  ...["script", "style"].flatMap((file) => [1, 2, 3, 4, Infinity].map((times) => ({
    what: `the new ${file} dropped ${times === Infinity ? "always" : `${times} times`}`,
    name: file === "script" ? scriptOf(2) : styleOf(2),
    times,
    how: true,
  }))),
  { what: "the new script cut after half its bytes 2 times", name: scriptOf(2), times: 2, how: "cut" },
];
for (const { what, name, times, how } of faults) {
  const { context, page } = await visitorOfVersion1(what);
  let left = times;
  let answered = 0;
  site.dir = dirs[2];
  site.drop = (asked) => {
    if (asked !== name) return false;
    if (left > 0) {
      left -= 1;
      return how;
    }
    answered += 1;
    return false;
  };
  const seen = [];
  const visits = times === Infinity ? 4 : times + 2;
  for (let i = 1; i <= visits; i += 1) {
    const dropsEnded = left === 0;
    const version = await visit(page, `${what}, visit ${i}`, dropsEnded ? 2 : undefined);
    seen.push(version);
    if (i === 1) seen.push(`offline:${await offlineVisit(page, `${what}, offline after visit 1`)}`);
  }
  console.log(`${what}: visits showed ${seen.join(" ")}; ${answered} requests answered after the drops`);
  // Version 2 is shown only once its file came, and stays once shown.
  const first2 = seen.indexOf(2);
  check(first2 === -1 ? left > 0 && answered === 0 : answered > 0 && seen.slice(first2).every((v) => v === 2 || v === "offline:2"),
    `${what}: version 1 until version 2 could be had whole, then version 2: ${seen.join(" ")}`);
  if (times === Infinity) {
    check(seen.every((v) => v === 1 || v === "offline:1"), `${what}: version 1 at every visit: ${seen.join(" ")}`);
    await keptAlone(page, 1, `${what}: no part of version 2 kept`);
    site.drop = undefined;
    await visit(page, `${what}, the drops ended`, 2);
  }
  await settled(page);
  await sleep(300);
  await keptAlone(page, 2, `${what}, after the update`);
  await offlineVisit(page, `${what}, offline after the update`, 2);
  check(page.problems.filter((p) => !/ERR_|Failed to load resource/.test(p)).length === 0,
    `${what}: no error but the network's: ${page.problems.join("; ")}`);
  await context.close();
}

// ---- Through the worker: a half-finished upload, then the whole of version 2 ----

for (const [half, what] of [["half-page", "only the new index.html uploaded"],
  ["half-worker", "the new index.html and sw.js uploaded, not their files"]]) {
  const { context, page } = await visitorOfVersion1(what);
  site.dir = dirs[half];
  const seen = [];
  for (let i = 1; i <= 3; i += 1) {
    seen.push(await visit(page, `${what}, visit ${i}`, 1));
  }
  seen.push(`offline:${await offlineVisit(page, `${what}, offline`, 1)}`);
  await settled(page);
  await keptAlone(page, 1, `${what}: no part of version 2 kept`);
  site.dir = dirs[2];
  seen.push(`done:${await visit(page, `${what}, then the upload done`, 2)}`);
  console.log(`${what}: visits showed ${seen.join(" ")}`);
  await settled(page);
  await sleep(300);
  await keptAlone(page, 2, `${what}, after the update`);
  await offlineVisit(page, `${what}, offline after the update`, 2);
  check(page.problems.filter((p) => !/ERR_|Failed to load resource|^404: /.test(p)).length === 0,
    `${what}: no error but the network's: ${page.problems.join("; ")}`);
  await context.close();
}

// ---- A page of version 1 left open while version 2 takes over ----

// It still asks for its own files (its study table) after the new worker took over: they
// come from the cache, online (the server has version 2's only) and offline.
{
  const what = "a page of version 1 open during the update";
  const { context, page } = await visitorOfVersion1(what);
  site.dir = dirs[2];
  const other = await openPage(context, `${site.origin}/index.html`, { width: 360, height: 740 });
  await visit(other, `${what}: another tab, version 2`, 2);
  await settled(other);
  await sleep(300);
  check(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL !== undefined),
    `${what}: the new worker answers for the old page`);
  // Asked for as the page asks for them (its policy allows no fetch): its study.js, its style.
  const own = versions[1].filter((name) => /^(study|style)\./.test(name) && !versions[2].includes(name));
  check(own.length === 2, `${what}: version 1's study.js and style are its own: ${own.join(" ")}`);
  for (const offline of [false, true]) {
    site.drop = offline ? () => true : undefined;
    const failed = await page.evaluate(async (names) => {
      const failures = [];
      for (const name of names) {
        const element = name.endsWith(".js") ? document.createElement("script") : document.createElement("link");
        if (name.endsWith(".js")) element.src = name;
        else Object.assign(element, { rel: "stylesheet", href: name });
        const came = await new Promise((done) => {
          element.onload = () => done(true);
          element.onerror = () => done(false);
          document.head.append(element);
        });
        if (!came) failures.push(name);
      }
      return failures;
    }, own);
    check(failed.length === 0, `${what}: ${offline ? "offline" : "online"}, its own files still come: ` +
      `${failed.join(" ") || "all"} (of ${own.join(" ")}; kept ${JSON.stringify(await cachesOf(page))})`);
  }
  site.drop = undefined;
  await context.close();
}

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
