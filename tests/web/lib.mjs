// What the web page's tests share: the checks and their tally, a static server for a site,
// headless Chromium, a page that records its problems, and the transcript's checker.
// Chromium: VELKORIN_CHROMIUM, else chromium on PATH.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";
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

// Serves site.dir as a static host would, from 127.0.0.1; site.dir can change between
// requests, and site.extra maps a name to a body of its own. site.drop(name, request)
// returning true drops that request's connection unanswered. site.lastModified, when set,
// is the date that every response carries as its only caching header.
export async function serveSite(site) {
  site.requests = [];
  const server = createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
    site.requests.push(name);
    if (site.drop?.(name, request)) {
      request.socket.destroy();
      return;
    }
    const headers = site.lastModified ? { "Last-Modified": site.lastModified.toUTCString() } : {};
    if (site.extra?.[name] !== undefined) {
      response.writeHead(200, { "Content-Type": types[extname(name)], ...headers }).end(site.extra[name]);
      return;
    }
    if (!/^[a-z0-9.-]+$/.test(name)) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = readFileSync(join(site.dir, name));
      response.writeHead(200, { "Content-Type": types[extname(name)] ?? "application/octet-stream", ...headers });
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
// viewport, a phone's when touch is set ({width, height, touch, scale}).
export async function openPage(context, url, viewport) {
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
export function checkTranscript(tool, outDir, name, { output, input }) {
  const dir = mkdtempSync(join(tmpdir(), "velkorin-transcript-"));
  writeFileSync(join(dir, "out"), output);
  writeFileSync(join(dir, "in"), input);
  writeFileSync(join(outDir, `web-${name}.out`), output);
  try {
    execFileSync(process.execPath, [tool, join(dir, "out"), join(dir, "in")]);
    check(true, `${name}: transcript follows the rules`);
  } catch (error) {
    check(false, `${name}: transcript follows the rules: ${error.stdout}`);
  } finally {
    rmSync(dir, { recursive: true });
  }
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
