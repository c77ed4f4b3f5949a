// The web page's speed as learners meet it, each figure against its budget: the first
// question against a plain page that draws the same text (trace timestamps, interleaved
// loads, served and from disk); Lighthouse's largest paint on a phone, the site served as
// static hosts serve it (gzip, and brotli to a browser that asks for it), against the
// plain page's; a click's cost after 10 and after 5,000 answers; the time and the longest
// task of a 1 MB and a 50 MB paste. The figures depend on the machine and its load, so a
// figure over its budget is said, not failed: the run fails only where it cannot measure.
// Writes the figures to OUT-DIR/web-bench.json.
// Usage: node page_bench.mjs SITE-DIR OUT-DIR [LOADS] [LIGHTHOUSE-RUNS]
//   (LOADS: of each page, each way, at least 40; LIGHTHOUSE-RUNS: of each, at least 5)
import { cpSync, readdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import lighthouse from "lighthouse";
import {
  launchBrowser, medianOf, openPage, pressButton, paste, removeDir, serveSite, sleep, type, waitForJudged,
} from "../../tests/web/lib.mjs";

const [siteDir, outDir] = process.argv.slice(2, 4).map((p) => resolve(p));
const loads = Math.max(40, Number(process.argv[4] ?? 40));
const lighthouseRuns = Math.max(5, Number(process.argv[5] ?? 5));

// ---- The site beside a plain page, served and in one folder for file:// ----

// A plain page that draws the same opening and first question with a small deferred
// script, in the site's own style: the yardstick.
const styleName = readdirSync(siteDir).find((name) => /^style\..*\.css$/.test(name));
const plainHtml = `<!DOCTYPE html><html lang="sk"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>Velkorin</title>
<link rel="stylesheet" href="${styleName}"></head><body><main><h1>Velkorin - kviz Q kodov</h1>
<div id="transcript"></div></main><script src="plain.js" defer></script></body></html>`;
const plainJs = `"use strict";
(function () {
  const block = (text, className) => {
    const turn = document.createElement("div");
    turn.className = "turn";
    const span = document.createElement("span");
    span.className = className;
    span.textContent = text;
    turn.append(span);
    return turn;
  };
  document.getElementById("transcript").append(
    block("PROGRAM Velkorin\\nOdpovedaj cislom 1-5 alebo ukonci 0 \\n\\n", "output"),
    block("Otazka> QRV\\n1. Ste pripraveny?\\tSom pripraveny.\\n2. QRM\\n3. QRT\\n4. QRV\\n5. QSL\\n>", "output question"));
})();
`;
const both = join(outDir, "web-bench-side-by-side");
removeDir(both);
cpSync(siteDir, both, { recursive: true });
writeFileSync(join(both, "plain.html"), plainHtml);
writeFileSync(join(both, "plain.js"), plainJs);
const site = await serveSite({ dir: siteDir, extra: { "plain.html": plainHtml, "plain.js": plainJs } });
const browser = await launchBrowser();

const figures = {};
const began = Date.now();
// Says how long the benchmark has taken so far.
const took = (what) => console.log(`[${what}: ${Math.round((Date.now() - began) / 1000)} s in all]`);
const lines = [];
// Records a figure, and says it against its budget: within when within(value).
function say(key, what, value, unit, budget, within) {
  figures[key] = Number(value.toFixed(3));
  const verdict = budget === null ? "" : within(value) ? `  within ${budget}` : `  OVER ${budget}`;
  // The browser reports only the tasks that take over 50 ms.
  const shown = key.endsWith("LongestTaskMs") && value === 0 ? "none over 50" : unit === "" || value < 10
    ? value.toFixed(2) : value.toFixed(0);
  lines.push({ budgeted: budget !== null, over: budget !== null && !within(value), text: `${what}: ${shown}${unit}${verdict}` });
  console.log(lines[lines.length - 1].text);
}

// ---- The first question painted: trace timestamps of the largest paint, in microseconds ----

// Navigation to the paint of the first question, in ms, from a trace of a fresh context:
// the largest paint's last candidate before any answer is the question's block, which the
// page confirms; null where it was another element.
async function firstQuestionPainted(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 740 });
  await page.evaluateOnNewDocument(() => {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        globalThis.largestIsQuestion = Boolean(entry.element?.querySelector?.(".question") ||
          entry.element?.closest?.(".question"));
      }
    }).observe({ type: "largest-contentful-paint", buffered: true });
  });
  await page.tracing.start({ categories: ["loading", "blink.user_timing"] });
  await page.goto(url);
  await page.waitForFunction(() => globalThis.largestIsQuestion !== undefined &&
    document.querySelector("#transcript .question") !== null);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const isQuestion = await page.evaluate(() => globalThis.largestIsQuestion);
  const events = JSON.parse(new TextDecoder().decode(await page.tracing.stop())).traceEvents;
  await context.close();
  const start = events.find((e) => e.name === "navigationStart" && e.args?.data?.documentLoaderURL === url);
  const painted = events.filter((e) => e.name === "largestContentfulPaint::Candidate" &&
    e.args?.data?.navigationId === start?.args?.data?.navigationId);
  if (start === undefined || painted.length === 0 || !isQuestion) {
    return null;
  }
  return (painted[painted.length - 1].ts - start.ts) / 1000;
}

for (const [where, base] of [["served", site.origin], ["from disk", `file://${both}`]]) {
  const ours = [];
  const plain = [];
  await firstQuestionPainted(`${base}/index.html`); // the first load of a browser pays for its start
  let missed = 0;
  for (let i = 0; i < loads; i += 1) {
    // Interleaved, each pair in the other order from the one before.
    const pair = i % 2 === 0 ? [[ours, "index.html"], [plain, "plain.html"]] : [[plain, "plain.html"], [ours, "index.html"]];
    for (const [into, name] of pair) {
      const at = await firstQuestionPainted(`${base}/${name}`);
      if (at === null) missed += 1;
      else into.push(at);
    }
  }
  if (missed > loads / 4) throw new Error(`${where}: the question was not the largest paint in ${missed} loads`);
  const key = where === "served" ? "Http" : "File";
  figures[`firstQuestionPainted${key}Ms`] = Number(medianOf(ours).toFixed(2));
  figures[`plainPagePainted${key}Ms`] = Number(medianOf(plain).toFixed(2));
  say(`firstQuestionRatio${key}`, `first question, ${where}, against the plain page (median of ${ours.length} and ` +
    `${plain.length} loads: ${medianOf(ours).toFixed(1)} ms, ${medianOf(plain).toFixed(1)} ms)`,
  medianOf(ours) / medianOf(plain), "", "1.2x", (r) => r <= 1.2);
}

took("the first question, by traces");

// ---- Lighthouse: the largest paint on a phone (slow 4G, simulated), as static hosts serve ----

// Lighthouse in this browser, on a tab of its own (its storage and cache cleared for each
// run), with its phone's defaults: a slow 4G network and a slow processor, simulated. It
// waits for quiet only briefly: the page is quiet once its question is painted.
const lighthousePort = Number(new URL(browser.wsEndpoint()).port);
const lighthouseConfig = {
  extends: "lighthouse:default",
  settings: {
    onlyAudits: ["largest-contentful-paint"],
    pauseAfterFcpMs: 200, pauseAfterLoadMs: 200, networkQuietThresholdMs: 200, cpuQuietThresholdMs: 200,
  },
};
async function largestPaint(url) {
  const run = await lighthouse(url, { port: lighthousePort, output: "json", logLevel: "error" }, lighthouseConfig);
  if (run.lhr.runtimeError !== undefined) throw new Error(`Lighthouse: ${run.lhr.runtimeError.message}`);
  return run.lhr.audits["largest-contentful-paint"].numericValue;
}
for (const encode of ["gzip", "br"]) {
  site.encode = encode;
  const ours = [];
  const plain = [];
  for (let i = 0; i < lighthouseRuns; i += 1) {
    ours.push(await largestPaint(`${site.origin}/index.html`));
    plain.push(await largestPaint(`${site.origin}/plain.html`));
  }
  const key = encode === "gzip" ? "Gzip" : "Brotli";
  figures[`lighthouseLargestPaint${key}Ms`] = Math.round(medianOf(ours));
  figures[`lighthousePlainLargestPaint${key}Ms`] = Math.round(medianOf(plain));
  say(`lighthouseLargestPaintRatio${key}`, `Lighthouse, phone, largest paint, ${encode === "br" ? "brotli" : "gzip"}, ` +
    `against the plain page (median of ${lighthouseRuns}: ${medianOf(ours).toFixed(0)} ms, ${medianOf(plain).toFixed(0)} ms)`,
  medianOf(ours) / medianOf(plain), "", "1.2x", (r) => r <= 1.2);
}
site.encode = undefined;
took("Lighthouse");

// ---- A button to the next question; a click's cost after 10 and after 5,000 answers ----

const desktop = await openPage(browser, `${site.origin}/index.html`, { width: 1280, height: 800 });
say("firstQuestionMs", "navigation to the first question in the page", await desktop.evaluate(() => globalThis.firstQuestionAt),
  " ms", "1000 ms", (ms) => ms <= 1000);
// From a click to the next question painted: the next frame after it is in the page.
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
    await new Promise((r) => requestAnimationFrame(() => r()));
    times.push(performance.now() - start);
  }
  return times;
});
say("buttonToQuestionMedianMs", "a button to the next question shown (median of 50)", medianOf(pressTimes), " ms",
  "50 ms", (ms) => ms <= 50);
await desktop.close();

// The time from a click to the next question in the page, the work the click costs, which
// ends before the browser paints: 20 clicks in a row, each seen to ask its question at once,
// timed together, as the page's clock counts only tenths of a millisecond; the median of 7.
const clickCost = (page) =>
  page.evaluate(async () => {
    const rounds = [];
    // The newest question's block: the count of blocks stays at 200 once older ones go.
    const newest = () => document.querySelector("#transcript .turn:last-child .question");
    for (let round = 0; round < 7; round += 1) {
      let late = 0;
      const start = performance.now();
      for (let i = 0; i < 20; i += 1) {
        const before = newest();
        document.querySelector(`[data-answer="${(i % 5) + 1}"]`).click();
        while (newest() === before) {
          late += 1;
          await new Promise((r) => setTimeout(r, 0));
        }
      }
      rounds.push(late === 0 ? (performance.now() - start) / 20 : Infinity);
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    }
    return rounds.sort((a, b) => a - b)[3];
  });
const long = await openPage(browser, `${site.origin}/index.html`, { width: 1280, height: 800 });
await type(long, Array.from({ length: 10 }, () => "1").join(" "));
await waitForJudged(long, 10);
const costAt10 = await clickCost(long);
await type(long, Array.from({ length: 5000 }, () => "3").join(" "));
await waitForJudged(long, 5150);
const costAt5000 = await clickCost(long);
say("clickAfter10AnswersMs", "a click's work after 10 answers", costAt10, " ms", "5 ms", (ms) => ms <= 5);
say("clickAfter5000AnswersMs", "a click's work after 5,000 answers", costAt5000, " ms",
  `5 ms and 1.25x that after 10 + 0.1 ms`, (ms) => ms <= 5 && ms <= 1.25 * costAt10 + 0.1);
await long.close();

took("the clicks");

// ---- Pastes: 1 MB and 50 MB of answers ----

const pasted = await openPage(browser, `${site.origin}/index.html`, { width: 1280, height: 800 });
for (const [what, key, words] of [["1 MB", "paste1Mb", 500000], ["50 MB", "paste50Mb", 25000000]]) {
  const result = await paste(pasted, "1 ".repeat(words), words);
  const score = result.said.match(/OK (\d+), ZLE (\d+)\.$/);
  if (score === null || Number(score[1]) + Number(score[2]) !== words) {
    throw new Error(`${what}: the paste was not judged whole: ${result.said.slice(-40)}`);
  }
  say(`${key}Ms`, `${what} pasted, all of it judged`, result.ms, " ms", what === "1 MB" ? "5000 ms" : null, (ms) => ms <= 5000);
  say(`${key}LongestTaskMs`, `the longest task while ${what} is judged`, result.longest, " ms", "100 ms", (ms) => ms <= 100);
  await pressButton(pasted, "0");
  await pasted.waitForSelector("#new-quiz:not([hidden])");
  await sleep(600);
  await pasted.click("#new-quiz");
  await pasted.waitForFunction(() => document.getElementById("new-quiz").hidden);
}
await pasted.close();
took("the pastes");

const over = lines.filter((line) => line.over).length;
const budgeted = lines.filter((line) => line.budgeted).length;
console.log(`page benchmark: ${budgeted - over} of ${budgeted} ` +
  `figures within their budgets${over > 0 ? `; over: ${lines.filter((l) => l.over).map((l) => l.text.split(":")[0]).join("; ")}` : ""}`);
writeFileSync(join(outDir, "web-bench.json"), JSON.stringify(figures, null, 2) + "\n");
await browser.done();
site.server.close();
removeDir(both);
