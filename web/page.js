// The page around the quiz. The dialogue is WebAssembly without I/O, driven one event at a
// time: a quiz or a drill of its misses started, a piece of the answers typed or tapped. The
// page shows what it said in the transcript, one block for each question, and takes every
// text it shows or announces from it: the live region's line, the question asked, the review
// of what was missed, the table to study and the labels around them. It keeps nothing and
// sends nothing anywhere.
"use strict";
(function () {
  const transcript = document.getElementById("transcript");
  const announcement = document.getElementById("announcement");
  const field = document.getElementById("answer");
  const send = document.getElementById("send");
  const choices = Array.from(document.querySelectorAll("[data-answer]"));
  const newQuiz = document.getElementById("new-quiz");
  const drill = document.getElementById("drill");
  const studyOpen = document.getElementById("study-open");
  // The echo lines kept in one question's block (only lines without a word can gather there).
  const keptEchoes = 50;
  // How long after the results a tap or an Enter is taken for one meant for the last answer.
  const settleMs = 500;
  // The most of an answer's own text that its echo shows.
  const echoShown = 80;
  // The most time that the dialogue's work takes before the page lets the browser in, so
  // that a long paste is judged while the page stays responsive.
  const taskMs = 25;
  // While a long paste is judged, its score said at most this often, and its blocks shown
  // once it is all judged.
  const progressMs = 250;
  const notLoaded = "Kviz sa nepodarilo nacitat: chyba niektory subor stranky. Skuste stranku nacitat znova.";

  function setAnswering(enabled) {
    for (const control of [field, send, ...choices]) {
      control.disabled = !enabled;
    }
  }

  function fail(text) {
    setAnswering(false);
    const message = document.createElement("p");
    message.className = "failure";
    message.setAttribute("role", "alert");
    message.textContent = text;
    transcript.replaceChildren(message);
  }

  // ---- The dialogue: its module, its exports, its texts ----

  if (typeof WebAssembly !== "object") {
    fail("Kviz sa nepodarilo spustit: tento prehliadac nepodporuje WebAssembly.");
    return;
  }
  let core;
  let heap;
  try {
    // Decoded by the browser where it can, else by a plain loop, which is many times faster
    // than Uint8Array.from; the script's text is dropped once it is decoded.
    const bytes = (function decode(base64) {
      if (typeof Uint8Array.fromBase64 === "function") {
        return Uint8Array.fromBase64(base64);
      }
      const text = atob(base64);
      const decoded = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i += 1) {
        decoded[i] = text.charCodeAt(i);
      }
      return decoded;
    })(globalThis.velkorinWasm);
    globalThis.velkorinWasm = null;
    // What the module imports: the clock that seeds its questions, and an exit that it
    // never takes. Its memory is fixed, so the view on it stays valid.
    const imports = {
      wasi_snapshot_preview1: {
        clock_time_get(clock, precision, at) {
          new DataView(core.memory.buffer).setBigUint64(at, BigInt(Date.now()) * 1000000n, true);
          return 0;
        },
        proc_exit(status) {
          throw new Error(`the quiz exited with status ${status}`);
        },
      },
    };
    core = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports).exports;
    heap = new Uint8Array(core.memory.buffer);
    core._initialize();
  } catch (error) {
    fail(notLoaded);
    console.error(error);
    return;
  }
  const decoder = new TextDecoder();
  // The text at a pointer the dialogue gives, which ends at a zero byte.
  const textAt = (at) => decoder.decode(heap.subarray(at, heap.indexOf(0, at)));
  const piece = heap.subarray(core.piece(), core.piece() + core.pieceSize());
  // A piece of a line, in characters: each takes at most three bytes of UTF-8. A character
  // split in two by the cut is read as another that is not a digit either, so no answer's
  // value changes.
  const pieceChars = Math.floor(piece.length / 3);
  const encoder = new TextEncoder();
  // The questions kept on the page, as a terminal keeps a bounded scrollback: the module's.
  const keptTurns = core.keptTurns();

  // ---- The transcript ----

  let quizNumber = 0;
  let drilling = false; // the dialogue running, or the one that ended last, is a drill
  let turn = null; // the block of the question asked now
  let turnCount = 0; // blocks in the transcript
  let dropped = null; // the line that says older questions were dropped
  let ended = true; // the results have been said; no quiz runs
  let resultsAt = 0;
  let shownBefore = false;
  let answersShown = false; // the answers, and the question they describe, once painted
  let reviewShown = false; // below the results of the quiz or drill that ended last

  function span(text, className) {
    const element = document.createElement("span");
    element.className = className;
    element.textContent = text;
    return element;
  }

  function newBlock(into) {
    const block = document.createElement("div");
    block.className = "turn";
    block.dataset.quiz = String(quizNumber);
    if (drilling) block.dataset.drill = "";
    into.append(block);
    turnCount += 1;
    return block;
  }

  // Where more than keptTurns blocks stand, the oldest go, with the reviews among them, and
  // a line at the top says so.
  function dropOldBlocks() {
    if (turnCount <= keptTurns) {
      return;
    }
    if (dropped === null) {
      dropped = span("", "note");
      withStudy(() => { dropped.textContent = `${study.texts.older}\n`; });
      transcript.prepend(dropped);
    }
    while (turnCount > keptTurns) {
      const oldest = dropped.nextElementSibling;
      turnCount -= oldest.classList.contains("turn") ? 1 : 0;
      oldest.remove();
    }
  }

  const shownText = (text) => text.replace(/\t/g, " ");

  // Names each option button after the option the question shows at its number, and keeps
  // the question and its options in the region that describes the answer field.
  function nameOptions() {
    document.getElementById("current-question").textContent = shownText(textAt(core.question()));
    const items = [];
    for (const button of choices.slice(0, 5)) {
      const text = shownText(textAt(core.option(Number(button.dataset.answer))));
      // The name is what the button shows: its number, and its text where the width allows.
      button.querySelector(".option-text").textContent = `: ${text}`;
      const item = document.createElement("li");
      item.textContent = text;
      items.push(item);
    }
    document.getElementById("current-options").replaceChildren(...items);
  }

  // What a screen reader hears: the last verdict and the score, or the results and how many
  // codes the review lists, short.
  function announce() {
    const said = textAt(core.announcement());
    announcement.textContent = ended && reviewShown && study !== null
      ? `${said} ${study.fill(study.texts.reviewNote, core.missed())}` : said;
  }

  // Shows what the dialogue said since the page last took it: each event ends the block of
  // the question asked before it (the verdict and the score) and begins the next one (the
  // next question), or ends it with the results. Of a long paste only the last events are
  // kept, which are all the blocks that the transcript keeps.
  function show() {
    const count = core.saidCount();
    if (count === 0) {
      return;
    }
    const kept = core.saidKept();
    ended = core.ended() === 1;
    const added = document.createDocumentFragment();
    // Where events were lost, so were the blocks they would have ended.
    let block = count > kept ? null : turn;
    for (let i = 0; i < kept; i += 1) {
      const judged = textAt(core.saidJudged(i));
      if (judged !== "" && (i > 0 || count === kept)) {
        (block ?? (block = newBlock(added))).append(span(judged, "output"));
      }
      const next = textAt(core.saidNext(i));
      if (ended && i === kept - 1) {
        (block ?? (block = newBlock(added))).append(span(next, "output"));
      } else {
        block = newBlock(added);
        block.append(span(next, "output question"));
      }
    }
    core.saidTaken();
    // The review below the results, where anything was answered.
    reviewShown = false;
    for (let row = 0; ended && row < core.rowCount(); row += 1) {
      reviewShown ||= core.asked(row) > 0;
    }
    transcript.append(added);
    turn = block;
    dropOldBlocks();
    if (!ended && answersShown) {
      nameOptions();
    }
    announce();
    // The first quiz's opening has nothing to scroll; not asking spares the page a layout
    // before its first paint.
    if (shownBefore) {
      keepInView();
    }
    shownBefore = true;
    if (ended) {
      showResults();
    }
  }

  // The newest block in view, from its first line where it is taller than the transcript.
  // Where the screen is too short for the answers below the transcript, the page scrolls,
  // and the transcript comes back into view. Done before the next frame, whose layout it
  // needs, rather than by forcing one at once.
  let inViewAsked = false;
  function keepInView() {
    if (!inViewAsked) {
      inViewAsked = true;
      requestAnimationFrame(scrollToNewest);
    }
  }
  function scrollToNewest() {
    inViewAsked = false;
    transcript.scrollTop = transcript.scrollHeight;
    if (document.documentElement.scrollHeight > innerHeight + 1) {
      transcript.scrollIntoView({ block: "start" });
    }
    if (turn !== null && turn.offsetHeight > transcript.clientHeight) {
      turn.scrollIntoView({ block: "start" });
    }
  }

  // A line's echo after its question's prompt, cut short where the line is long; the
  // oldest of a block's echoes go where more than keptEchoes stand.
  function echo(line) {
    const text = line.length > echoShown ? `${line.slice(0, echoShown)}...` : line;
    turn.append(span(`${text}\n`, "echo"));
    const echoes = turn.getElementsByClassName("echo");
    if (echoes.length > keptEchoes) {
      echoes[0].remove();
    }
  }

  // ---- The answers ----

  // Lines given that the dialogue has not read whole, the first from lineAt on, each
  // without the end of line that follows it.
  const lines = [];
  let lineAt = 0;
  let scheduled = false;
  let saidAt = 0;
  // A task of its own for the rest of a long paste, at once: a timer would wait 4 ms.
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    scheduled = false;
    feedLines();
  };

  // Hands the dialogue the lines given, a piece at a time, until they are read, the quiz
  // ends, or this task has worked taskMs; then shows what it said, or while more is to
  // come, the score so far.
  function feedLines() {
    const until = performance.now() + taskMs;
    while (lines.length > 0 && !ended) {
      const line = lines[0];
      if (lineAt === 0) {
        show();
        echo(line);
      }
      if (lineAt < line.length) {
        const { read, written } = encoder.encodeInto(line.slice(lineAt, lineAt + pieceChars), piece);
        core.feed(written);
        lineAt += read;
      } else {
        piece[0] = 10; // the end of the line
        core.feed(1);
        lines.shift();
        lineAt = 0;
      }
      ended = core.ended() === 1;
      if (performance.now() >= until) {
        break;
      }
    }
    if (ended) {
      // What was typed past the 0 that ended the quiz goes with it.
      lines.length = 0;
      lineAt = 0;
    }
    if (lines.length === 0) {
      show();
    } else {
      if (performance.now() - saidAt >= progressMs) {
        saidAt = performance.now();
        announce();
      }
      if (!scheduled) {
        scheduled = true;
        channel.port2.postMessage(null);
      }
    }
  }

  // Gives the dialogue one line of answers, as Enter does at a terminal.
  function answer(text) {
    if (ended) {
      return;
    }
    lines.push(text);
    if (!scheduled) {
      feedLines();
    }
  }

  // Enter in the field, or the send button, hands the line over at once; the form is never
  // submitted, which for a long paste would cost the browser many seconds of its own. The
  // field is emptied as an edit, not by setting its value: after an earlier long paste,
  // setting the value of a field that holds 50 MB took the browser 0.3 to 3 s in one task.
  function sendField() {
    answer(field.value);
    field.setRangeText("", 0, field.value.length);
  }
  // The digit of a key of the number row pressed alone, where the layout types something
  // else there: a Slovak one types letters without Shift, and the key marked 3 an s with a
  // caron, which would end the quiz. Else null: the numeric keypad and the keys with a
  // modifier type what the browser gives.
  function rowDigit(event) {
    const row = /^Digit([0-9])$/.exec(event.code);
    const alone = !(event.shiftKey || event.altKey || event.ctrlKey || event.metaKey ||
      event.getModifierState("AltGraph"));
    return row !== null && alone && event.key !== row[1] ? row[1] : null;
  }
  field.addEventListener("keydown", (event) => {
    if (event.isComposing) {
      return;
    }
    const digit = rowDigit(event);
    if (event.key === "Enter") {
      event.preventDefault();
      sendField();
    } else if (digit !== null) {
      event.preventDefault();
      field.setRangeText(digit, field.selectionStart, field.selectionEnd, "end");
    }
  });
  send.addEventListener("click", sendField);
  document.getElementById("answers").addEventListener("submit", (event) => event.preventDefault());
  for (const choice of choices) {
    // A click or tap answers without taking the focus from the answer field.
    choice.addEventListener("mousedown", (event) => event.preventDefault());
    choice.addEventListener("click", () => answer(choice.dataset.answer));
  }

  // ---- What was missed, the table to study, the drill: the rest of the page ----

  // Its code and texts come in a script of their own (study.js), which the first question
  // needs none of; what needs them waits for it. It is asked for once the page has loaded
  // and the browser is idle: a request begun beside the first paint is counted on its path.
  let study = null;
  const waiting = [];
  const withStudy = (then) => (study !== null ? then() : waiting.push(then));
  function loadStudy() {
    const script = document.createElement("script");
    script.src = "study.js";
    script.onload = () => {
      study = globalThis.velkorinStudy({ core, textAt, transcript, field, studyOpen, focusField });
      drill.textContent = study.texts.drillStart;
      studyOpen.textContent = study.texts.studyOpen;
      studyOpen.hidden = false;
      for (const then of waiting.splice(0)) then();
    };
    document.head.append(script);
  }
  function loadStudyWhenIdle() {
    const idle = () => (typeof requestIdleCallback === "function"
      ? requestIdleCallback(loadStudy, { timeout: 1000 }) : setTimeout(loadStudy, 0));
    if (document.readyState === "complete") idle();
    else addEventListener("load", idle, { once: true });
  }
  studyOpen.addEventListener("click", () => study.openStudy());

  // ---- A quiz, its results, and the next quiz below them ----

  // On a touch screen the keyboard would cover the question: the learner taps first.
  const focusField = !matchMedia("(pointer: coarse)").matches;

  // The answers come into view once the first question is painted, which they would delay:
  // a page's first form controls cost it more than all the rest. The page's own sentence
  // for a script that never came keeps them hidden.
  function showAnswers() {
    answersShown = true;
    nameOptions();
    setAnswering(!ended);
    document.getElementById("answers").hidden = false;
    if (focusField) field.focus({ preventScroll: true });
  }

  // Starts the quiz, or the drill of what the quiz or drill that ended last missed, which the
  // line above its first block labels as one, and its blocks show as one.
  function startQuiz() {
    begin(false);
  }
  function startDrill() {
    begin(true);
  }
  function begin(drillOfMisses) {
    quizNumber += 1;
    turn = null;
    ended = false;
    newQuiz.hidden = true;
    drill.hidden = true;
    reviewShown = false;
    // The rows that the drill asks: those that the quiz or drill before it missed.
    const drilled = core.missed();
    drilling = drillOfMisses && core.startDrill() === 1;
    if (!drilling) core.start();
    // Before the first paint the answers are hidden: they are enabled as they are shown.
    if (answersShown) setAnswering(true);
    show();
    if (drilling) {
      const label = study.fill(study.texts.drillLabel, drilled);
      transcript.querySelector(`.turn[data-quiz="${quizNumber}"]`).prepend(span(`${label}\n`, "drill-label"));
      announcement.textContent = label;
    }
    if (quizNumber > 1 && focusField) field.focus();
  }

  function showResults() {
    setAnswering(false);
    newQuiz.hidden = false;
    resultsAt = performance.now();
    newQuiz.focus({ preventScroll: true });
    const results = turn.lastElementChild;
    const ending = quizNumber;
    withStudy(() => {
      if (ending === quizNumber && reviewShown) showReview(results);
    });
    if (study === null) scrollToResults(results, null);
  }

  // The review below the results, said with them, and the drill where anything was missed.
  function showReview(results) {
    const shownReview = study.review(quizNumber);
    results.parentElement.after(shownReview);
    drill.hidden = core.missed() === 0;
    announce();
    scrollToResults(results, shownReview);
  }

  // The results, the review's heading and its first row, and the buttons all in view, once
  // the buttons take their room; where the transcript is too short for all of them, the
  // results' first line at its top.
  function scrollToResults(results, shownReview) {
    requestAnimationFrame(() => {
      transcript.scrollTop = transcript.scrollHeight;
      if (shownReview !== null) {
        const row = shownReview.querySelector("tbody tr") ?? shownReview.querySelector("h2");
        const top = transcript.getBoundingClientRect().top;
        const end = transcript.scrollTop + row.getBoundingClientRect().bottom - top + 4;
        const start = transcript.scrollTop + results.getBoundingClientRect().top - top;
        transcript.scrollTop = Math.min(start, end - transcript.clientHeight);
      }
      newQuiz.scrollIntoView({ block: "nearest" });
    });
  }

  // Only after the results, and not from a tap or an Enter meant for the last answer.
  const settled = () => ended && performance.now() - resultsAt >= settleMs;
  newQuiz.addEventListener("click", () => {
    if (settled()) startQuiz();
  });
  drill.addEventListener("click", () => {
    if (settled()) startDrill();
  });

  // What the page may load and run from now on: its own scripts, styles, images, manifest
  // and worker, and no WebAssembly (the dialogue's module is compiled by then). Set here
  // once the first question is painted, not in the HTML: there a policy holds back the
  // browser's early fetch of the script and the style until the parser comes to it, 3 to
  // 4 ms of the 45 to the first question. Until this point only the page's own files have
  // run, and nothing from outside them is shown.
  function enforcePolicy() {
    const policy = document.createElement("meta");
    policy.httpEquiv = "Content-Security-Policy";
    policy.content = "default-src 'none'; script-src 'self'; style-src 'self'; " +
      "img-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'";
    document.head.prepend(policy);
  }

  // Served over http(s), the page can be installed and opened offline: its manifest, and a
  // service worker that keeps its files, both once the first question is painted. Opened
  // from disk it works as it is, without either.
  function becomeInstallable() {
    if (!/^https?:$/.test(location.protocol)) {
      return;
    }
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch(() => {}); // not a secure context
    }
  }

  document.getElementById("not-loaded").remove();
  startQuiz();
  requestAnimationFrame(() => {
    const painted = new MessageChannel();
    painted.port1.onmessage = () => {
      enforcePolicy();
      showAnswers();
      loadStudyWhenIdle();
      becomeInstallable();
    };
    painted.port2.postMessage(null);
  });
})();
