// One screen a turn: at the sizes of common phones (portrait, touch), after each of 100
// answers, the newest question whole with its five options, the verdict and the score whole,
// and the six keys are all in view without scrolling; nothing scrolls sideways, and every
// target is at least 48 px. The field is not focused on a touch screen. A page zoomed in
// four times still shows the newest question. Screenshots after 100 answers and after the
// results, light and dark.
// Usage: node screens_test.mjs SITE-DIR OUT-DIR
import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { afterResults, check, finish, launchBrowser, openPage, serveSite, waitForJudged } from "./lib.mjs";

const [siteDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
const site = await serveSite({ dir: siteDir });
const browser = await launchBrowser();

// What is in view now, measured in the page.
const screenNow = (page) =>
  page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const inside = (box, outer) => box.height > 0 && box.top >= outer.top - 0.5 && box.bottom <= outer.bottom + 0.5 &&
      box.left >= outer.left - 0.5 && box.right <= outer.right + 0.5;
    const viewport = { top: 0, bottom: innerHeight, left: 0, right: innerWidth };
    const transcript = document.getElementById("transcript");
    const shown = transcript.getBoundingClientRect();
    const visible = {
      top: Math.max(shown.top, 0), bottom: Math.min(shown.bottom, innerHeight),
      left: Math.max(shown.left, 0), right: Math.min(shown.right, innerWidth),
    };
    const questions = transcript.querySelectorAll(".question");
    const question = questions[questions.length - 1].getBoundingClientRect();
    const line = document.getElementById("announcement");
    const said = /^(Spravne !|ZLE !, Spravne je: .*) OK \d+, ZLE \d+\.$/.test(line.textContent);
    const keys = Array.from(document.querySelectorAll("[data-answer]"), (key) => key.getBoundingClientRect());
    const targets = Array.from(document.querySelectorAll("#answers input, #answers button"))
      .filter((c) => c.offsetParent !== null).map((c) => c.getBoundingClientRect());
    const root = document.documentElement;
    return {
      // Across, only its text counts: a tab can hang past a wrapped line's end, unseen.
      question: inside({ ...question.toJSON(), left: visible.left, right: visible.right }, visible),
      verdict: said && inside(line.getBoundingClientRect(), viewport) && line.scrollHeight <= line.clientHeight + 1,
      keys: keys.every((key) => inside(key, viewport)),
      sideways: root.scrollWidth > root.clientWidth || transcript.scrollWidth > transcript.clientWidth,
      smallTargets: targets.filter((r) => r.width < 47.5 || r.height < 47.5).length,
      focused: document.activeElement === document.getElementById("answer"),
    };
  });

const phones = [
  [320, 568, 2], [360, 640, 3], [360, 740, 3], [375, 667, 2], [390, 844, 3], [412, 915, 3],
];
const figures = {};
for (const [width, height, scale] of phones) {
  const size = `${width}x${height}`;
  const page = await openPage(browser, `${site.origin}/index.html`, { width, height, touch: true, scale });
  check(!(await screenNow(page)).focused, `${size}: the field is not focused at load on a touch screen`);
  const counts = { question: 0, verdict: 0, keys: 0, all: 0 };
  let sideways = 0;
  let smallTargets = 0;
  for (let i = 0; i < 100; i += 1) {
    // Mostly wrong answers, whose verdicts name the longest texts, and some right ones.
    await page.tap(`[data-answer="${(i * 7) % 5 + 1}"]`);
    await waitForJudged(page, i + 1);
    const now = await screenNow(page);
    for (const what of ["question", "verdict", "keys"]) counts[what] += now[what] ? 1 : 0;
    counts.all += now.question && now.verdict && now.keys ? 1 : 0;
    sideways += now.sideways ? 1 : 0;
    smallTargets = Math.max(smallTargets, now.smallTargets);
  }
  figures[size] = counts;
  check(counts.all === 100,
    `${size}: the question, the verdict and score, and the keys all in view after each of 100 answers: ${JSON.stringify(counts)}`);
  check(sideways === 0, `${size}: no sideways scroll over 100 answers: ${sideways}`);
  check(smallTargets === 0, `${size}: every target at least 48 px: ${smallTargets} smaller`);
  await page.screenshot({ path: join(outDir, `web-${size}.png`) });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  await page.screenshot({ path: join(outDir, `web-${size}-dark.png`) });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await page.tap('[data-answer="0"]');
  await afterResults(page);
  await page.screenshot({ path: join(outDir, `web-${size}-results.png`) });
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  await page.screenshot({ path: join(outDir, `web-${size}-results-dark.png`) });
  await page.tap("#new-quiz");
  await page.waitForFunction(() => document.getElementById("new-quiz").hidden);
  check(!(await screenNow(page)).focused, `${size}: "Novy kviz" does not focus the field on a touch screen`);
  check(page.problems.length === 0, `${size}: no console error: ${page.problems.join("; ")}`);
  await page.close();
}

// 1280x800 zoomed in four times: the newest question still shows, its first line and at
// least half of the screen's height of it, or all of it.
const zoomed = await openPage(browser, `${site.origin}/index.html`, { width: 320, height: 256 });
let zoomedShown = 0;
for (let i = 0; i < 20; i += 1) {
  await zoomed.click(`[data-answer="${(i % 5) + 1}"]`);
  zoomedShown += await zoomed.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const questions = document.querySelectorAll("#transcript .question");
    const q = questions[questions.length - 1].getBoundingClientRect();
    const t = document.getElementById("transcript").getBoundingClientRect();
    const top = Math.max(q.top, t.top, 0);
    const bottom = Math.min(q.bottom, t.bottom, innerHeight);
    return q.top >= Math.max(t.top, 0) - 0.5 && bottom - top >= Math.min(q.height, innerHeight / 2) - 0.5 ? 1 : 0;
  });
}
check(zoomedShown === 20, `320x256: the newest question shows after each of 20 answers: ${zoomedShown}`);
await zoomed.screenshot({ path: join(outDir, "web-320x256.png") });
figures["320x256"] = { question: zoomedShown, of: 20 };

writeFileSync(join(outDir, "web-screens.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures));
await browser.done();
site.server.close();
finish();
