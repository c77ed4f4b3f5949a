// What the tests of the review, the table to study and the drill share: the page at a known
// clock, the table as the page shows it, the right answer to the question asked now, and
// the counts of a quiz read back from its transcript.

// Opens url in context with the page's clock at ms, so that its questions are known, and
// records all that its transcript shows.
export async function openAt(open, context, url, viewport, ms, { frozen = false } = {}) {
  return open(context, url, viewport, (page) => page.evaluateOnNewDocument((ms, frozen) => {
    // The page asks the clock once, for its seed; later calls (Lighthouse's among them, which
    // wait for it to move) see it go on from there, unless frozen.
    const real = Date.now;
    const start = real();
    let asked = false;
    Date.now = () => {
      const now = frozen || !asked ? ms : ms + real() - start;
      asked = true;
      return now;
    };
    // Everything the transcript shows, as it is shown, by quiz: the page keeps only its last
    // 200 blocks.
    globalThis.shownByQuiz = {};
    const seen = new WeakSet();
    const record = (quiz, node) => {
      if (!seen.has(node) && (node.classList?.contains("output") || node.classList?.contains("echo"))) {
        seen.add(node);
        const shown = (globalThis.shownByQuiz[quiz] ??= { output: "", input: "" });
        shown[node.classList.contains("echo") ? "input" : "output"] += node.textContent;
      }
    };
    new MutationObserver((mutations) => {
      for (const mutation of mutations) {
        for (const node of mutation.addedNodes) {
          if (node.classList?.contains("turn")) {
            for (const child of node.children) record(node.dataset.quiz, child);
          } else if (mutation.target.classList?.contains("turn")) {
            record(mutation.target.dataset.quiz, node);
          }
        }
      }
    }).observe(document, { childList: true, subtree: true });
  }, ms, frozen));
}

// The table to study as the page shows it, opened and closed again: for each row its code,
// and its meaning as the dialogue shows it (the question, a tab and the reply).
export async function studyTable(page) {
  await page.waitForSelector("#study-open:not([hidden])");
  await page.click("#study-open");
  await page.waitForSelector("#study:not([hidden]) tbody tr");
  const rows = await page.$$eval("#study tbody tr", (trs) => trs.map((tr) => {
    const cells = Array.from(tr.children, (c) => c.textContent);
    return { code: cells[0], meaning: cells.length === 3 ? `${cells[1]}\t${cells[2]}` : cells[1] };
  }));
  await page.click("#study-back");
  return rows;
}

// The code of each text that the table shows, a code's own included.
export function codesOf(rows) {
  const codes = new Map();
  for (const { code, meaning } of rows) {
    codes.set(code, code);
    codes.set(meaning, code);
  }
  return codes;
}

// The right option's number for the newest question, by the table's codes.
export const rightAnswer = (page, codes) =>
  page.evaluate((codes) => {
    const questions = document.querySelectorAll("#transcript .question");
    const lines = questions[questions.length - 1].textContent.split("\n");
    const code = new Map(codes).get(lines[0].slice("Otazka> ".length));
    const k = lines.slice(1, 6).findIndex((line) => new Map(codes).get(line.slice(3)) === code);
    return k + 1;
  }, [...codes]);

// The questions of a transcript, each with its asked text, its options and the verdict's
// line, as a learner reads them off the screen; the answers given, word by word.
export function readBack(output, input) {
  const answers = input.split(/\s+/).filter((w) => w !== "").map((w) => {
    const n = Number.parseInt(w, 10);
    return Number.isNaN(n) ? 0 : n;
  });
  const shown = [];
  for (const line of output.split("\n")) {
    const text = line.startsWith(">") ? line.slice(1) : line;
    if (text.startsWith("Otazka> ")) {
      shown.push({ asked: text.slice(8), options: [], answer: answers[shown.length], verdict: "" });
    } else if (shown.length > 0 && shown.at(-1).options.length < 5 && /^[1-5]\. /.test(text)) {
      shown.at(-1).options.push(text.slice(3));
    } else if (shown.length > 0 && /^(Spravne !|ZLE !, Spravne je: )/.test(text)) {
      shown.at(-1).verdict = text;
    }
  }
  return shown.filter((s) => s.verdict !== "");
}

// Each row's counts read back from a quiz's transcript, keyed by code and meaning: how often
// asked, how often wrong, and by code (or "none" for no option) what was chosen instead.
// Where "QSO" is asked and both its rows are offered, the transcript cannot tell which was
// asked: such questions are counted in unclear.
export function countBack(rows, output, input) {
  const byMeaning = new Map(rows.map((r) => [r.meaning, r]));
  const codes = codesOf(rows);
  const counts = new Map(rows.map((r) => [`${r.code} ${r.meaning}`, { asked: 0, wrong: 0, chosen: {} }]));
  let unclear = 0;
  for (const s of readBack(output, input)) {
    const right = s.verdict === "Spravne !";
    const named = s.answer >= 1 && s.answer <= 5;
    const choice = named ? s.options[s.answer - 1] : null;
    let row = byMeaning.get(s.asked);
    if (row === undefined && !right) row = byMeaning.get(s.verdict.slice("ZLE !, Spravne je: ".length));
    if (row === undefined) {
      row = byMeaning.get(choice);
      const qso = rows.filter((r) => r.code === "QSO").map((r) => r.meaning);
      if (s.asked === "QSO" && qso.every((m) => s.options.includes(m))) unclear += 1;
    }
    const count = counts.get(`${row.code} ${row.meaning}`);
    count.asked += 1;
    if (!right) {
      count.wrong += 1;
      const what = named ? codes.get(choice) : "none";
      count.chosen[what] = (count.chosen[what] ?? 0) + 1;
    }
  }
  return { counts, unclear };
}

// The newest review on the page: its heading, and for each row its code, meaning, counts and
// what was chosen instead, as shown; the line on the rows always right.
export const shownReview = (page) =>
  page.evaluate(() => {
    const reviews = document.querySelectorAll("#transcript .review");
    const review = reviews[reviews.length - 1];
    if (review === undefined) return null;
    return {
      heading: review.querySelector("h2").textContent,
      heads: Array.from(review.querySelectorAll("thead th"), (th) => th.textContent),
      rows: Array.from(review.querySelectorAll("tbody tr"), (tr) => Array.from(tr.children, (c) => c.textContent)),
      rowHeads: review.querySelectorAll("tbody th[scope=row]").length,
      summary: review.querySelector("p").textContent,
    };
  });

// The newest quiz's whole transcript as it was shown, older blocks that the page has dropped
// included: its output and the answers as it got them.
export const recorded = (page) =>
  page.evaluate(() => {
    const turns = document.querySelectorAll("#transcript .turn");
    return globalThis.shownByQuiz[turns[turns.length - 1].dataset.quiz];
  });

// Presses the option button number, and waits until the next question or the results show.
export async function pressAndWait(page, number) {
  await page.evaluate(() => {
    document.querySelector("#transcript .turn:last-child .question")?.setAttribute("data-answered", "");
  });
  await page.click(`[data-answer="${number}"]`);
  await page.waitForFunction(() => !document.getElementById("new-quiz").hidden ||
    document.querySelector("#transcript .turn:last-child .question:not([data-answered])") !== null);
}
