// The rest of the page, which the first question needs none of: the review of what was
// missed below the results, the table to study, and the texts around them and the drill,
// the dialogue's library's own (the site puts velkorinTexts before this). The page loads it
// once the first question is painted and hands it what it works with.
"use strict";
globalThis.velkorinStudy = function ({ core, textAt, transcript, field, studyOpen, focusField }) {
  // The page's fixed texts by name; fill() puts values into one for its %s and %d, in turn.
  const texts = globalThis.velkorinTexts;
  const fill = (text, ...values) => text.replace(/%[sd]/g, () => String(values.shift()));

  function element(name, text, attributes = {}) {
    const made = Object.assign(document.createElement(name), attributes);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // A table, labelled by the heading labelledBy, with a header row of column heads, and a body row for each of rows, each an
  // array of cells: its first cell a row head, a cell as [text, columns] where it spans more.
  function table(labelledBy, heads, rows) {
    const made = element("table");
    made.setAttribute("aria-labelledby", labelledBy);
    const head = made.createTHead().insertRow();
    for (const text of heads) head.append(element("th", text, { scope: "col" }));
    const body = made.createTBody();
    for (const cells of rows) {
      const row = body.insertRow();
      cells.forEach((cell, i) => {
        const [text, span] = Array.isArray(cell) ? cell : [cell, 1];
        row.append(element(i === 0 ? "th" : "td", text, i === 0 ? { scope: "row" } : { colSpan: span }));
      });
    }
    return made;
  }

  const rowCode = (row) => textAt(core.rowCode(row));
  const rowQuestion = (row) => textAt(core.rowMeaning(row)).slice(0, core.questionEnd(row));
  const rowReply = (row) => textAt(core.rowMeaning(row)).slice(core.questionEnd(row) + 1);

  // The rows of the table, by index.
  const rows = () => Array.from({ length: core.rowCount() }, (_, row) => row);

  // What was chosen instead of row: each code named (the two rows of one code as one) and a
  // number that named no option, each with its count, most-chosen first.
  function chosenInstead(row) {
    const byCode = new Map();
    for (const named of rows()) {
      const times = core.chose(row, named);
      if (times > 0) byCode.set(rowCode(named), (byCode.get(rowCode(named)) ?? 0) + times);
    }
    const noOption = core.chose(row, core.rowCount());
    if (noOption > 0) byCode.set(texts.reviewNoOption, noOption);
    return [...byCode].sort((a, b) => b[1] - a[1]).map(([what, times]) => fill(texts.reviewChosenTimes, what, times))
      .join(", ");
  }

  // The review below the results: each row missed, most-missed first, with its meaning, how
  // often it was asked and answered wrong, and what was chosen instead; then the rows always
  // answered right. Counted by the module; nothing of it is kept past the next quiz.
  function review(quizNumber) {
    const section = element("section", undefined, { className: "review" });
    const heading = element("h2", texts.reviewHeading, { id: `review-${quizNumber}` });
    section.setAttribute("aria-labelledby", heading.id);
    section.append(heading);
    const shown = [];
    const missed = core.missed();
    for (let i = 0; i < missed; i += 1) {
      const row = core.missedRow(i);
      shown.push([rowCode(row), `${rowQuestion(row)} ${rowReply(row)}`.trim(), String(core.asked(row)),
        String(core.wrong(row)), chosenInstead(row)]);
    }
    if (missed > 0) {
      section.append(table(heading.id, [texts.reviewCode, texts.reviewMeaning, texts.reviewAsked,
        texts.reviewWrong, texts.reviewChosen], shown));
    }
    const alwaysRight = rows().filter((row) => core.asked(row) > 0 && core.wrong(row) === 0);
    section.append(element("p", fill(texts.reviewAlwaysRight, alwaysRight.length)));
    return section;
  }

  // The table to study, over the quiz, which goes on as it was once the learner is back.
  const study = document.getElementById("study");
  let studyBuilt = false;
  let transcriptAt = 0;
  function openStudy() {
    if (!studyBuilt) {
      studyBuilt = true;
      const back = element("button", texts.studyBack, { type: "button", id: "study-back" });
      back.addEventListener("click", closeStudy);
      const shown = rows().map((row) => {
        const reply = rowReply(row);
        return reply === "" ? [rowCode(row), [rowQuestion(row), 2]] : [rowCode(row), rowQuestion(row), reply];
      });
      study.append(back, element("h2", texts.studyHeading, { id: "study-heading", tabIndex: -1 }),
        table("study-heading", [texts.studyCode, texts.studyQuestion, texts.studyReply], shown));
      study.setAttribute("aria-labelledby", "study-heading");
    }
    transcriptAt = transcript.scrollTop;
    document.body.classList.add("studying");
    study.hidden = false;
    studyOpen.setAttribute("aria-expanded", "true");
    study.scrollTop = 0;
    document.getElementById("study-heading").focus({ preventScroll: true });
  }
  function closeStudy() {
    study.hidden = true;
    document.body.classList.remove("studying");
    studyOpen.setAttribute("aria-expanded", "false");
    transcript.scrollTop = transcriptAt;
    if (!field.disabled && focusField) {
      field.focus({ preventScroll: true });
    } else {
      studyOpen.focus({ preventScroll: true });
    }
  }

  return { texts, fill, review, openStudy };
};
