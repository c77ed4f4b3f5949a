// The page around the quiz: it shows the dialogue's bytes as they come, one block for each
// question, hands the dialogue the answers typed or tapped, and starts a new quiz after the
// results. It keeps nothing and sends nothing anywhere.
"use strict";
(function () {
  const transcript = document.getElementById("transcript");
  const announcement = document.getElementById("announcement");
  const field = document.getElementById("answer");
  const send = document.getElementById("send");
  const choices = Array.from(document.querySelectorAll("[data-answer]"));
  const newQuiz = document.getElementById("new-quiz");
  const encoder = new TextEncoder();
  const decoder = new TextDecoder(); // the dialogue's output, decoded as a stream
  const echoDecoder = new TextDecoder();
  // Where the dialogue begins a question.
  const questionStart = "Otazka> ";
  // The questions kept on the page, as a terminal keeps a bounded scrollback.
  const keptTurns = 200;
  // How long after the results a tap or an Enter is taken for one meant for the last answer.
  const settleMs = 500;
  // The most of an answer's own text that its echo shows.
  const echoShown = 80;

  // Lines given that the quiz has not read yet, each whole, the first from offset on.
  const lines = [];
  let offset = 0;
  let reader = null; // the quiz's read that waits for answers: {size, resolve}
  let unshown = ""; // what the quiz wrote since it last waited
  let turn = null; // the block of the current question
  let dropped = null; // the line that says older questions were dropped
  let startNewQuiz = null; // set between the results and a new quiz
  let resultsAt = 0;

  function setAnswering(enabled) {
    for (const control of [field, send, ...choices]) {
      control.disabled = !enabled;
    }
  }

  function span(text, className) {
    const element = document.createElement("span");
    element.className = className;
    element.textContent = text;
    return element;
  }

  // Starts the block of a new question; where keptTurns blocks stand already, the oldest
  // goes, and a line at the top says so.
  function newTurn() {
    turn = document.createElement("div");
    turn.className = "turn";
    if (transcript.childElementCount - (dropped === null ? 0 : 1) >= keptTurns) {
      if (dropped === null) {
        dropped = span("Starsie otazky uz nie su zobrazene.\n", "note");
        transcript.prepend(dropped);
      }
      dropped.nextElementSibling.remove();
    }
    return turn;
  }

  // What a screen reader hears after an answer: the last verdict and score in text, short.
  function verdictOf(text) {
    const verdicts = [...text.matchAll(/^(Spravne !|ZLE !, Spravne je: .*)$/gm)];
    const scores = [...text.matchAll(/^OK: (\d+) {2}ZLE: (\d+)$/gm)];
    if (verdicts.length === 0 || scores.length === 0) {
      return "";
    }
    const score = scores[scores.length - 1];
    // At most 107 characters: the longest meaning is 88, so the whole line stays short.
    const said = verdicts[verdicts.length - 1][1].replace(/\t/g, " ");
    return `${said} OK ${score[1]}, ZLE ${score[2]}.`;
  }

  // Names each option button after the option the question shows at its number, and keeps
  // the question and its options in the region a screen reader can read again.
  function nameOptions(question) {
    const asked = question.match(/^Otazka> (.*)$/m);
    document.getElementById("current-question").textContent =
      asked === null ? "" : asked[1].replace(/\t/g, " ");
    const list = document.getElementById("current-options");
    list.replaceChildren();
    for (const line of question.split("\n")) {
      const option = line.match(/^([1-5])\. (.*)$/);
      if (option === null) continue;
      const button = document.querySelector(`[data-answer="${option[1]}"]`);
      const text = option[2].replace(/\t/g, " ");
      // The name is what the button shows: its number, and its text where the width allows.
      button.querySelector(".option-text").textContent = `: ${text}`;
      const item = document.createElement("li");
      item.textContent = text;
      list.append(item);
    }
  }

  // Shows what the quiz wrote since it last waited: the end of the current question's block
  // (its verdict and score), then each new question in a block of its own.
  function showWritten() {
    if (unshown === "") {
      return;
    }
    const parts = unshown.split(/(?=^Otazka> )/m);
    if (!parts[0].startsWith(questionStart)) {
      (turn ?? transcript.appendChild(newTurn())).append(span(parts.shift(), "output"));
    }
    for (const part of parts) {
      const end = part.indexOf("\n>");
      const question = end < 0 ? part : part.slice(0, end + 2);
      const block = newTurn();
      block.append(span(question, "output question"));
      if (question.length < part.length) {
        block.append(span(part.slice(question.length), "output"));
      }
      transcript.append(block);
    }
    if (parts.length > 0) {
      nameOptions(parts[parts.length - 1]);
    }
    const last = unshown.lastIndexOf(questionStart);
    announcement.textContent = verdictOf(last < 0 ? unshown : unshown.slice(0, last));
    unshown = "";
    keepInView();
  }

  // The newest block in view, from its first line where it is taller than the transcript.
  function keepInView() {
    transcript.scrollTop = transcript.scrollHeight;
    if (turn !== null && turn.offsetHeight > transcript.clientHeight) {
      turn.scrollIntoView({ block: "start" });
    }
  }

  // Hands the waiting read the next bytes of the first line given, at most what it asks for,
  // without copying the rest; shows that line's echo after its prompt when it starts.
  function deliver() {
    if (reader === null || lines.length === 0) {
      return;
    }
    const line = lines[0];
    if (offset === 0 && turn !== null) {
      // Four bytes at most for each character shown.
      const text = echoDecoder.decode(line.subarray(0, 4 * echoShown + 4)).replace(/\n$/, "");
      turn.append(span((text.length > echoShown ? text.slice(0, echoShown) + "..." : text) + "\n", "echo"));
    }
    const bytes = line.subarray(offset, offset + reader.size);
    offset += bytes.length;
    if (offset === line.length) {
      lines.shift();
      offset = 0;
    }
    const resolve = reader.resolve;
    reader = null;
    resolve(bytes);
  }

  // Gives the quiz one line of answers, as Enter does at a terminal.
  function answer(text) {
    if (startNewQuiz !== null) {
      return;
    }
    lines.push(encoder.encode(text + "\n"));
    deliver();
  }

  // Enter in the field, or the send button, hands the line over at once; the form is never
  // submitted, which for a long paste would cost the browser many seconds of its own.
  function sendField() {
    answer(field.value);
    field.value = "";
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
  newQuiz.addEventListener("click", () => {
    // Only after the results, and not from a tap or an Enter meant for the last answer.
    if (startNewQuiz === null || performance.now() - resultsAt < settleMs) {
      return;
    }
    lines.length = 0;
    offset = 0;
    transcript.textContent = "";
    turn = null;
    dropped = null;
    announcement.textContent = "";
    newQuiz.hidden = true;
    setAnswering(true);
    field.focus();
    const start = startNewQuiz;
    startNewQuiz = null;
    start();
  });

  // Served over http(s), the page can be installed and opened offline: its manifest, and a
  // service worker that keeps its files. Opened from disk it works as it is, without either.
  if (/^https?:$/.test(location.protocol)) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    if ("serviceWorker" in navigator) {
      navigator.serviceWorker.register("sw.js").catch(() => {}); // not a secure context
    }
  }

  // On a touch screen the keyboard would cover the first question: the learner taps first.
  const focusAtStart = !matchMedia("(pointer: coarse)").matches;

  function fail(text) {
    setAnswering(false);
    const message = document.createElement("p");
    message.className = "failure";
    message.setAttribute("role", "alert");
    message.textContent = text;
    transcript.replaceChildren(message);
  }

  if (typeof WebAssembly !== "object") {
    fail("Kviz sa nepodarilo spustit: tento prehliadac nepodporuje WebAssembly.");
    return;
  }
  if (typeof globalThis.createVelkorin !== "function" || typeof globalThis.velkorinWasm !== "string") {
    fail("Kviz sa nepodarilo nacitat: chyba niektory subor stranky. Skuste stranku nacitat znova.");
    return;
  }
  // Decoded by a plain loop, which is many times faster here than Uint8Array.from; the
  // script's text is dropped once it is decoded.
  const wasmBinary = (function decode(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) {
      bytes[i] = text.charCodeAt(i);
    }
    return bytes;
  })(atob(globalThis.velkorinWasm));
  globalThis.velkorinWasm = null;

  let first = true;
  globalThis.createVelkorin({
    wasmBinary,
    writeToPage(bytes) {
      unshown += decoder.decode(bytes, { stream: true });
    },
    readFromPage(size) {
      showWritten();
      if (first) {
        first = false;
        setAnswering(true);
        if (focusAtStart) field.focus();
      }
      return new Promise((resolve) => {
        reader = { size, resolve };
        deliver();
      });
    },
    quizEnded() {
      showWritten();
      const results = turn?.lastElementChild?.textContent.match(/Vysledky:\nOK {2}(\d+)\nZLE (\d+)/);
      if (results) {
        announcement.textContent = `Vysledky: OK ${results[1]}, ZLE ${results[2]}.`;
      }
      setAnswering(false);
      newQuiz.hidden = false;
      resultsAt = performance.now();
      newQuiz.focus({ preventScroll: true });
      // The results and the new quiz's button both in view, once the button takes its room.
      requestAnimationFrame(() => {
        transcript.scrollTop = transcript.scrollHeight;
        newQuiz.scrollIntoView({ block: "nearest" });
      });
      return new Promise((resolve) => {
        startNewQuiz = resolve;
      });
    },
    onAbort() {
      fail("Kviz sa nepodarilo spustit: tento prehliadac ho nevie vykonat.");
    },
    printErr(text) {
      console.error(text);
    },
  });
})();
