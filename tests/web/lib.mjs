// What the web page's tests share: the checks and their tally, a static server for a site,
// headless Chromium, a page that records its problems, the transcript's checker, and the
// ways a test answers: a button, typing, a paste.
// Chromium: VELKORIN_CHROMIUM, else chromium on PATH.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
import { brotliCompressSync, gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const failures = [];
let checks = 0;

export function check(condition, what) {
  checks += 1;
  if (!condition) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
}

// Prints the tally and exits: 0 when every check passed.
export function finish() {
  console.log(`${checks - failures.length} of ${checks} checks passed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
export const medianOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const types = {
  ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// The encoding a static host gives a text file: with encode "br", brotli where the request
// asks for it, else gzip where it asks for that; with "gzip", gzip alone; else none.
function encodingFor(request, encode) {
  const accepted = (request.headers["accept-encoding"] ?? "").split(",").map((e) => e.trim().split(";")[0]);
  if (encode === "br" && accepted.includes("br")) return "br";
  return accepted.includes("gzip") ? "gzip" : null;
}

// Serves site.dir as a static host would, from 127.0.0.1; site.dir can change between
// requests, and site.extra maps a name to a body of its own. site.drop(name, request)
// returning true drops that request's connection unanswered, "cut" after half its body. site.lastModified, when set,
// is the date that every response carries as its only caching header. site.closeEach closes
// each connection after its response, so that a dropped request is never on a connection
// the browser used before, which it would ask again by itself. site.encode, "gzip" or "br",
// compresses every file but the images as static hosts do (see encodingFor).
export async function serveSite(site) {
  site.requests = [];
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
    site.requests.push(name);
    const drop = site.drop?.(name, request);
    if (drop === true) {
      request.socket.destroy();
      return;
    }
    const headers = {
      ...(site.lastModified ? { "Last-Modified": site.lastModified.toUTCString() } : {}),
      ...(site.closeEach ? { Connection: "close" } : {}),
    };
    if (site.extra?.[name] !== undefined) {
      response.writeHead(200, { "Content-Type": types[extname(name)], ...headers }).end(site.extra[name]);
      return;
    }
    if (!/^[a-z0-9.-]+$/.test(name)) {
      response.writeHead(404).end();
      return;
    }
    try {
      let body = readFileSync(join(site.dir, name));
      const encoding = site.encode && !/\.png$/.test(name) ? encodingFor(request, site.encode) : null;
      if (encoding !== null) {
        body = encoding === "br" ? brotliCompressSync(body) : gzipSync(body);
        Object.assign(headers, { "Content-Encoding": encoding, Vary: "Accept-Encoding" });
      }
      response.writeHead(200, { "Content-Type": types[extname(name)] ?? "application/octet-stream", ...headers });
      if (drop === "cut") {
        response.write(body.subarray(0, body.length >> 1), () => request.socket.destroy());
        return;
      }
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  site.server = server;
  site.origin = `http://127.0.0.1:${server.address().port}`;
  return site;
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(":")) {
    if (existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH: set VELKORIN_CHROMIUM`);
}

export const chromiumPath = () => process.env.VELKORIN_CHROMIUM || findOnPath("chromium");
// Chromium will not start its sandbox as root; users are not root.
export const rootFlags = process.getuid?.() === 0 ? ["--no-sandbox"] : [];

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "velkorin-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    protocolTimeout: 600000,
    args: [
      "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", ...rootFlags,
    ],
  });
  browser.done = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page, in context (a browser or one of its contexts), that records console errors, page
// errors, failed responses and requests that leave its origin; opened at url with a
// viewport, a phone's when touch is set ({width, height, touch, scale}), after setup(page).
export async function openPage(context, url, viewport, setup = null) {
  const page = await context.newPage();
  await page.setViewport({
    width: viewport.width, height: viewport.height,
    ...(viewport.touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: viewport.scale ?? 3 } : {}),
  });
  page.problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  page.on("response", (response) => {
    if (response.status() >= 400) page.problems.push(`${response.status()}: ${response.url()}`);
  });
  page.on("request", (request) => {
    const where = new URL(request.url());
    const home = new URL(url ?? page.url());
    if (where.origin !== home.origin || where.protocol !== home.protocol) {
      page.problems.push(`request elsewhere: ${request.url()}`);
    }
  });
  // When the first question is in the page, counted from navigation.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.querySelector("#transcript .question")) {
        globalThis.firstQuestionAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  if (setup !== null) await setup(page);
  if (url !== null) {
    await page.goto(url);
    await page.waitForSelector("#transcript .question");
    await page.waitForSelector("#answers:not([hidden])");
  }
  return page;
}

// The newest quiz's own bytes, and the answers as it got them: earlier quizzes stand above.
export const transcriptOf = (page) =>
  page.$eval("#transcript", (t) => {
    const turns = t.querySelectorAll(".turn");
    const last = turns[turns.length - 1].dataset.quiz;
    const spans = (which) => Array.from(t.querySelectorAll(`.turn[data-quiz="${last}"] ${which}`),
      (s) => s.textContent).join("");
    return { output: spans(".output"), input: spans(".echo") };
  });

// The dialogue's rules, applied by the fuzzer's checker: every verdict and every score.
// A drill's transcript may also end with its results right after a score line.
export function checkTranscript(tool, outDir, name, { output, input }, drill = false) {
  const dir = mkdtempSync(join(tmpdir(), "velkorin-transcript-"));
  writeFileSync(join(dir, "out"), output);
  writeFileSync(join(dir, "in"), input);
  writeFileSync(join(outDir, `web-${name}.out`), output);
  try {
    execFileSync(process.execPath, [tool, join(dir, "out"), join(dir, "in"), ...(drill ? ["drill"] : [])]);
    check(true, `${name}: transcript follows the rules`);
  } catch (error) {
    check(false, `${name}: transcript follows the rules: ${error.stdout}`);
  } finally {
    rmSync(dir, { recursive: true });
  }
}

// Pastes text into the field of page, as the browser pastes (CDP's Input.insertText), and
// sends it with Enter; resolves once the newest quiz counts judged answers in all, with the
// time from Enter to then (ms), the longest task in between (longest), the largest JS heap
// seen on the way (peak), the score said (said), and whether a task queued at Enter ran
// before the last answer was judged (inPieces): whether the page let the browser in.
export async function paste(page, text, judged) {
  const cdp = await page.createCDPSession();
  await page.focus("#answer");
  await cdp.send("Input.insertText", { text });
  // The browser's own work for the paste, before Enter, ends in a long task of its own some
  // time after it: Enter waits until a second has gone without one, or at most 20 s.
  await page.evaluate(() => new Promise((done) => {
    let quietSince = performance.now();
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) quietSince = Math.max(quietSince, entry.startTime + entry.duration);
    }).observe({ type: "longtask" });
    const began = performance.now();
    const wait = () => (performance.now() - quietSince >= 1000 || performance.now() - began >= 20000
      ? done() : setTimeout(wait, 100));
    wait();
  }));
  await page.evaluate((judged) => {
    globalThis.pasteDone = new Promise((done) => {
      const line = document.getElementById("announcement");
      let start = 0;
      let longest = 0;
      let allJudged = false;
      let inPieces = false;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (start > 0 && entry.startTime >= start - 1) longest = Math.max(longest, entry.duration);
        }
      }).observe({ type: "longtask" });
      document.getElementById("answer").addEventListener("keydown", () => {
        start = performance.now();
        const queued = new MessageChannel();
        queued.port1.onmessage = () => { inPieces = !allJudged; };
        queued.port2.postMessage(null);
      }, { capture: true, once: true });
      new MutationObserver((_, observer) => {
        const score = line.textContent.match(/OK (\d+), ZLE (\d+)\.$/);
        if (score !== null && Number(score[1]) + Number(score[2]) >= judged) {
          allJudged = true;
          observer.disconnect();
          // The tasks that the observer has yet to report: one more task's wait.
          setTimeout(() => done({ ms: performance.now() - start, longest, said: line.textContent, inPieces }), 200);
        }
      }).observe(line, { childList: true, characterData: true, subtree: true });
    });
  }, judged);
  await page.keyboard.press("Enter");
  let peak = 0;
  const sampling = setInterval(() => {
    cdp.send("Runtime.getHeapUsage").then((h) => { peak = Math.max(peak, h.usedSize); }, () => {});
  }, 500);
  const result = await page.evaluate(() => globalThis.pasteDone);
  clearInterval(sampling);
  return { ...result, peak };
}

export const pressButton = (page, label) => page.click(`[data-answer="${label}"]`);

export async function type(page, text) {
  await page.type("#answer", text);
  await page.keyboard.press("Enter");
}

// Waits until the status line counts at least n answers judged in the newest quiz.
export async function waitForJudged(page, n, timeout = 60000) {
  await page.waitForFunction((n) => {
    const score = document.getElementById("announcement").textContent.match(/OK (\d+), ZLE (\d+)\.$/);
    return score !== null && Number(score[1]) + Number(score[2]) >= n;
  }, { timeout, polling: 50 }, n);
}

// Waits for the results, then for the moment in which a tap is still taken for the last answer.
export async function afterResults(page) {
  await page.waitForSelector("#new-quiz:not([hidden])");
  await sleep(600);
}

export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}
