// The web page as a learner meets it, in headless Chromium: served from 127.0.0.1 and opened
// from disk, answered by buttons and by typing, its transcripts checked by the dialogue's
// rules, its look at a phone's width and a desktop's saved as screenshots.
// Usage: node page_test.mjs SITE-DIR TRANSCRIPT-TOOL OUT-DIR
// Chromium: VELKORIN_CHROMIUM, else chromium on PATH.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const [siteDir, transcriptTool, outDir] = process.argv.slice(2).map((p) => resolve(p));
const failures = [];
let checks = 0;

function check(condition, what) {
  checks += 1;
  if (!condition) {
    failures.push(what);
    console.log(`FAIL ${what}`);
  }
}

// ---- The site, served as any static host would ----

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };
const server = createServer((request, response) => {
  const name = new URL(request.url, "http://127.0.0.1").pathname.slice(1) || "index.html";
  if (!/^[a-z.-]+$/.test(name)) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = readFileSync(join(siteDir, name));
    response.writeHead(200, { "Content-Type": types[extname(name)] ?? "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const origin = `http://127.0.0.1:${server.address().port}`;

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(":")) {
    if (existsSync(join(dir, name))) return join(dir, name);
  }
  throw new Error(`${name} is not on PATH: set VELKORIN_CHROMIUM`);
}

const profile = mkdtempSync(join(tmpdir(), "velkorin-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.VELKORIN_CHROMIUM || findOnPath("chromium"),
  headless: true,
  userDataDir: profile,
  args: [
    "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync",
    // Chromium will not start its sandbox as root; users are not root.
    ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
  ],
});

// A page that records console errors, page errors and requests that leave its origin.
async function openPage(url, width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.problems.push(`console error: ${message.text()}`);
  });
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  page.on("request", (request) => {
    const where = new URL(request.url());
    const home = new URL(url);
    if (where.origin !== home.origin || where.protocol !== home.protocol) {
      page.problems.push(`request elsewhere: ${request.url()}`);
    }
  });
  // When the first question is shown, counted from navigation.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.querySelector("#transcript .question")) {
        globalThis.firstQuestionAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(url);
  await page.waitForSelector("#transcript .question");
  return page;
}

// The quiz's own bytes, and the answers as the quiz got them.
const transcriptOf = (page) =>
  page.$eval("#transcript", (t) => ({
    output: Array.from(t.querySelectorAll(".output"), (s) => s.textContent).join(""),
    input: Array.from(t.querySelectorAll(".echo"), (s) => s.textContent).join(""),
  }));

// The dialogue's rules, applied by the fuzzer's checker: every verdict and every score.
function checkTranscript(name, { output, input }) {
  const dir = mkdtempSync(join(tmpdir(), "velkorin-transcript-"));
  writeFileSync(join(dir, "out"), output);
  writeFileSync(join(dir, "in"), input);
  writeFileSync(join(outDir, `web-${name}.out`), output);
  try {
    execFileSync(process.execPath, [transcriptTool, join(dir, "out"), join(dir, "in")]);
    check(true, `${name}: transcript follows the rules`);
  } catch (error) {
    check(false, `${name}: transcript follows the rules: ${error.stdout}`);
  } finally {
    rmSync(dir, { recursive: true });
  }
}

const pressButton = (page, label) => page.click(`[data-answer="${label}"]`);

async function type(page, text) {
  await page.type("#answer", text);
  await page.keyboard.press("Enter");
}

async function waitForQuestions(page, count) {
  await page.waitForFunction(
    (n) => (document.getElementById("transcript").textContent.match(/^Otazka> /gm) || []).length >= n,
    {}, count);
}

const noSideways = (page) =>
  page.evaluate(() => {
    const root = document.documentElement;
    const t = document.getElementById("transcript");
    return root.scrollWidth <= root.clientWidth && t.scrollWidth <= t.clientWidth;
  });

// ---- 1. Served from 127.0.0.1, at a phone's width ----

const phone = await openPage(`${origin}/index.html`, 360, 740);
const opening = await phone.$eval("#transcript", (t) => t.textContent);
check(opening.startsWith("PROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\nOtazka> "),
  "the opening lines appear, byte for byte");
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the answer field has the focus at the start");
check(await phone.$eval("html", (h) => h.lang === "sk"), "the page says it is Slovak");

// 50 answers by button, mixed: options 1 to 5 (right and wrong), the buttons' own order.
let asked = 1;
for (let i = 0; i < 50; i += 1) {
  await pressButton(phone, String((i * 3) % 5 + 1));
  asked += 1;
  await waitForQuestions(phone, asked);
}
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the focus stays in the answer field after the buttons");
const verdict = await phone.$eval("#announcement", (a) => a.textContent);
check(/^(Spravne !|ZLE !, Spravne je: .*)\nOK: \d+  ZLE: \d+\n\n\nOtazka> /.test(verdict),
  `the live region announces the verdict, the score and the next question: ${JSON.stringify(verdict.slice(0, 60))}`);
check(await phone.$eval("#announcement", (a) => a.getAttribute("aria-live") === "polite"),
  "the announcement is a live region");

// 50 answers typed: single digits, 7 (out of range: wrong), 3x (answers 3), two words at once.
const typed = Array.from({ length: 50 }, (_, i) => ["1", "7", "3x", "2 4", "5"][i % 5]);
for (const word of typed) {
  await type(phone, word);
  asked += word.split(" ").length;
  await waitForQuestions(phone, asked);
}
check(await noSideways(phone), "no sideways scroll at 360 px wide, after 100 questions");
const inView = await phone.evaluate(() => {
  const t = document.getElementById("transcript").getBoundingClientRect();
  const questions = document.querySelectorAll("#transcript .question");
  const q = questions[questions.length - 1].getBoundingClientRect();
  return q.top >= t.top - 1 && q.bottom <= t.bottom + 1;
});
check(inView, "the newest question is in view");
await phone.screenshot({ path: join(outDir, "web-360x740.png") });

// ---- 2. 0 ends with the results; a new quiz starts fresh ----

await pressButton(phone, "0");
await phone.waitForSelector("#new-quiz:not([hidden])");
const first = await transcriptOf(phone);
check(/Vysledky:/.test(first.output), "0 ends the quiz with the results");
check(await phone.$eval("#answer", (f) => f.disabled), "no answers are taken after the results");
checkTranscript("buttons-and-typing", first);
check((first.output.match(/^Otazka> /gm) || []).length === asked,
  `${asked} questions were asked, one for each answer and the first`);

await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
const fresh = await phone.$eval("#transcript", (t) => t.textContent);
check(fresh.startsWith("PROGRAM Velkorin\n") && (fresh.match(/Otazka> /g) || []).length === 1,
  "a new quiz starts fresh, at its first question");
check(await phone.evaluate(() => document.activeElement.id === "answer"),
  "the answer field has the focus in the new quiz");
await type(phone, "1 2 3");
await waitForQuestions(phone, 4);
await type(phone, "abc");
await phone.waitForSelector("#new-quiz:not([hidden])");
const second = await transcriptOf(phone);
check(/OK: \d  ZLE: \d\n\n\n/.test(second.output) && second.output.includes("Vysledky:"),
  "the new quiz counts from nothing and a non-number ends it");
checkTranscript("new-quiz", second);

// What was typed after the 0 that ended a quiz does not answer the next quiz's question.
await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
await type(phone, "0 3");
await phone.waitForSelector("#new-quiz:not([hidden])");
await phone.click("#new-quiz");
await phone.waitForSelector("#transcript .question");
await new Promise((done) => setTimeout(done, 500));
const leftover = await transcriptOf(phone);
check((leftover.output.match(/^Otazka> /gm) || []).length === 1 &&
  !/^(Spravne|ZLE) !/m.test(leftover.output),
  `the words after a 0 are dropped with the quiz it ended: ${JSON.stringify(leftover.output.slice(-120))}`);

// ---- 3. Speed: navigation to the first question, a button to the next question ----

const desktop = await openPage(`${origin}/index.html`, 1280, 800);
const firstShown = await desktop.evaluate(() => globalThis.firstQuestionAt);
const pressTimes = await desktop.evaluate(async () => {
  const times = [];
  const transcript = document.getElementById("transcript");
  for (let i = 0; i < 50; i += 1) {
    const before = transcript.querySelectorAll(".question").length;
    const asked = new Promise((r) => {
      const observer = new MutationObserver(() => {
        if (transcript.querySelectorAll(".question").length > before) {
          observer.disconnect();
          r();
        }
      });
      observer.observe(transcript, { childList: true });
    });
    const start = performance.now();
    document.querySelector(`[data-answer="${(i % 5) + 1}"]`).click();
    await asked;
    const inPage = performance.now() - start; // in the page, not yet painted
    await new Promise((r) => requestAnimationFrame(() => r())); // shown: the next frame
    times.push([performance.now() - start, inPage]);
  }
  return times;
});
const medianOf = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const median = medianOf(pressTimes.map(([shown]) => shown));
const medianInPage = medianOf(pressTimes.map(([, inPage]) => inPage));
await desktop.screenshot({ path: join(outDir, "web-1280x800.png") });
check(firstShown <= 1000, `the first question shows within 1 s of navigation: ${firstShown.toFixed(0)} ms`);
check(median <= 50, `a button shows the next question within 50 ms (median of 50): ${median.toFixed(1)} ms`);
check(await noSideways(desktop), "no sideways scroll at 1280 px wide");

// ---- 4. Opened from disk, with no server ----

const fromDisk = await openPage(`file://${join(siteDir, "index.html")}`, 360, 740);
await pressButton(fromDisk, "2");
await waitForQuestions(fromDisk, 2);
await pressButton(fromDisk, "0");
await fromDisk.waitForSelector("#new-quiz:not([hidden])");
checkTranscript("from-disk", await transcriptOf(fromDisk));

for (const [name, page] of [["served", phone], ["desktop", desktop], ["from disk", fromDisk]]) {
  check(page.problems.length === 0, `${name}: no console error, no request elsewhere: ${page.problems.join("; ")}`);
}

// ---- Size ----

let total = 0;
let gzipped = 0;
for (const name of readdirSync(siteDir)) {
  const bytes = readFileSync(join(siteDir, name));
  total += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
check(total <= 400 * 1024, `the page is at most 400 KB: ${total} bytes`);

const figures = {
  bytes: total,
  gzipBytes: gzipped,
  firstQuestionMs: Number(firstShown.toFixed(1)),
  buttonToQuestionMedianMs: Number(median.toFixed(2)),
  buttonToQuestionMaxMs: Number(Math.max(...pressTimes.map(([shown]) => shown)).toFixed(2)),
  buttonToQuestionInPageMedianMs: Number(medianInPage.toFixed(3)),
};
writeFileSync(join(outDir, "web-figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures));

await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`${checks - failures.length} of ${checks} checks passed`);
process.exit(failures.length === 0 ? 0 : 1);
