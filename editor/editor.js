// The stage editor (editor.html): a stage pack made by mouse or touch. The
// field is the game itself, running in a frame (velorin.html in its preview
// mode): the game's renderer draws it and the play scene moves its obstacles,
// and every edit hands it the pack again. The editor keeps the pack as data,
// writes it as a pack's text (valid by construction: places clamped to the
// field, counts within the format's limits) and reads every text it is given
// (storage, a file) through the game's own pack reader, in the frame.
(function() {
  'use strict';

  // The twelve patterns by the names a pack uses, in the game's order: the
  // game's own list, written by the build into editor_patterns.js.
  const patterns = VelorinPatternNames;
  // The pack format's limits (docs/stage-packs.md); the reader checks them again.
  const maxStages = 99;
  const maxObstacles = 10;
  const xRange = [-500, 500];
  const yRange = [-300, 300];
  const maxNameBytes = 200;
  const maxPackBytes = 4 * 1024 * 1024;
  const storageKey = 'velorin-editor/pack';
  // The play camera looks at the field's plane from 500 in front with a
  // vertical field of view of 60 degrees: field units to the 1280 x 720 screen.
  const screenScale = 360 / (500 * Math.tan(Math.PI / 6));
  const markerRadius = 26;
  const patternShowMs = 4000;

  const byId = (id) => document.getElementById(id);
  const preview = byId('preview');
  const overlay = byId('overlay');

  // The pack: {name, author, stages: [{obstacles: [{pattern, x, y}], proof: {hash, record, confirmed} | null}]}.
  // A proof is confirmed once a replay of its record in the game's page has
  // cleared the stage; until then the stage is not shown as proven.
  let pack = null;
  let current = 0;          // the stage shown
  let chosen = -1;          // the obstacle chosen in it
  let pattern = patterns[0]; // the pattern placed next
  let undo = [];
  let redo = [];
  // Undo goes back this many steps; once older ones have been let go, it
  // says so when it reaches the oldest it holds.
  const undoSteps = 200;
  let undoForgets = false;
  let paused = false;
  let showing = null;       // a timer while a pattern is shown alone

  // ------------------------------------------------------------ the visible line

  function say(text, problem) {
    const line = byId('line');
    line.textContent = text;
    line.className = problem ? 'problem' : '';
  }

  // One line for a refused text: the first problem, and how many more.
  function refused(what, problems) {
    const more = problems.length > 1 ? ' (and ' + (problems.length - 1) + ' more problem' + (problems.length > 2 ? 's' : '') + ')' : '';
    say(what + ' cannot be opened: ' + problems[0] + more, true);
  }

  // ------------------------------------------------------------ the pack as text

  function clamp(value, range) {
    return Math.min(range[1], Math.max(range[0], Math.round(value)));
  }

  // A name or author line: one line of at most 200 bytes.
  function lineText(text, fallback) {
    let clean = String(text).replace(/[\r\n\t]/g, ' ').trim();
    while (new TextEncoder().encode(clean).length > maxNameBytes) clean = clean.slice(0, -1);
    return clean || fallback;
  }

  // The pack's text; with proofs, each stage's winning input after the
  // stages (only stage onlyStage's, when given).
  function packText(withProofs, onlyStage) {
    let text = '# Made with the Velorin stage editor.\nvelorin-stages 1\n';
    text += 'name ' + lineText(pack.name, 'My stages') + '\nauthor ' + lineText(pack.author, 'A player') + '\n';
    pack.stages.forEach((stage, index) => {
      text += '\nstage   # ' + (index + 1) + '\n';
      for (const obstacle of stage.obstacles) text += obstacle.pattern + ' ' + obstacle.x + ' ' + obstacle.y + '\n';
    });
    if (withProofs) {
      pack.stages.forEach((stage, index) => {
        if (!stage.proof || (onlyStage !== undefined && index !== onlyStage)) return;
        text += '\nproof ' + (index + 1) + ' ' + stage.proof.hash + '\n' + stage.proof.record;
        if (!stage.proof.record.endsWith('\n')) text += '\n';
        text += 'end\n';
      });
    }
    return text;
  }

  function emptyPack() {
    return { name: 'My stages', author: 'A player', stages: [{ obstacles: [], proof: null }] };
  }

  // ------------------------------------------------------------ the game's reader

  // The game's module in the preview frame, once it can read packs.
  function gameModule() {
    try {
      const module = preview.contentWindow && preview.contentWindow.Module;
      return module && module.calledRun && module._velorin_read_pack ? module : null;
    } catch (error) {
      return null;
    }
  }

  function whenReaderReady() {
    return new Promise((resolve, reject) => {
      const started = Date.now();
      (function poll() {
        const module = gameModule();
        if (module) return resolve(module);
        if (Date.now() - started > 60000) return reject(new Error('the game did not start in the editor'));
        setTimeout(poll, 100);
      })();
    });
  }

  // The game's reader runs on a stack of its own. Called between the game's
  // frames, the game may be paused in the middle of its loading (its loader
  // fiber waiting on the browser) with the stack pointer over that fiber's
  // frames: a call made there would write over them and read its own
  // locals back wrong.
  const readerStackBytes = 256 * 1024;
  const readerStacks = new WeakMap();
  function onOwnStack(module, call) {
    if (!readerStacks.has(module)) readerStacks.set(module, module._malloc(readerStackBytes));
    const saved = module.stackSave();
    module.stackRestore((readerStacks.get(module) + readerStackBytes) & ~15);
    try {
      return call();
    } finally {
      module.stackRestore(saved);
    }
  }

  // The bytes read by the game's pack reader, whole, as it reads a file (a
  // NUL or a broken character among them is its to refuse):
  // {ok, name, author, stages, proofs} or {ok: false, problems}.
  async function readPack(bytes, fileName) {
    const module = await whenReaderReady();
    return onOwnStack(module, () => readPackNow(module, bytes, fileName));
  }

  function readPackNow(module, bytes, fileName) {
    const bytesAt = module._malloc(Math.max(1, bytes.length));
    const nameSize = module.lengthBytesUTF8(fileName) + 1;
    const nameAt = module._malloc(nameSize);
    module.HEAPU8.set(bytes, bytesAt);
    module.stringToUTF8(fileName, nameAt, nameSize);
    const jsonAt = module._velorin_read_pack(bytesAt, bytes.length, nameAt);
    const json = module.UTF8ToString(jsonAt);
    module._free(jsonAt);
    module._free(bytesAt);
    module._free(nameAt);
    return JSON.parse(json);
  }

  // The editor's pack from what the reader made; a proof counts only for the
  // stage it was made on (the same hash).
  function packFromRead(read) {
    const stages = read.stages.map((stage) => ({
      obstacles: stage.obstacles.map((o) => ({ pattern: o.pattern, x: clamp(o.x, xRange), y: clamp(o.y, yRange) })),
      proof: null,
      hash: stage.hash,
    }));
    for (const proof of read.proofs) {
      const stage = stages[proof.stage];
      if (stage && stage.hash === proof.hash) stage.proof = { hash: proof.hash, record: proof.record, confirmed: false };
    }
    for (const stage of stages) delete stage.hash;
    return { name: read.name, author: read.author, stages: stages };
  }

  // ------------------------------------------------------------ edits, undo, storage

  function snapshot() {
    return JSON.stringify({ pack: pack, current: current });
  }

  function restore(text) {
    const saved = JSON.parse(text);
    pack = saved.pack;
    current = Math.min(saved.current, pack.stages.length - 1);
    chosen = -1;
  }

  // An edit: undoable, kept, shown. A change to a stage's obstacles takes
  // its proof away; stages that move lose theirs too (a proof continues at
  // its stage's place in the pack).
  function edit(change, options) {
    const before = snapshot();
    const result = change();
    if (result === false) return;
    undo.push(before);
    if (undo.length > undoSteps) {
      undo.shift();
      undoForgets = true;
    }
    redo = [];
    if (options && options.unproves !== undefined) {
      for (const index of [].concat(options.unproves)) {
        if (pack.stages[index] && pack.stages[index].proof) {
          pack.stages[index].proof = null;
          say('Stage ' + (index + 1) + ' changed, so its proof is gone: play it again to prove it.');
        }
      }
    }
    changed();
  }

  function changed() {
    keep();
    sendToPreview();
    draw();
  }

  // The pack kept in the browser, proofs included (confirmed or not: a kept
  // proof is replayed again when the editor next opens it). When the browser
  // refuses it (its storage full or turned off) a warning stays above the
  // field, with Export at hand, until it is dismissed or the pack is kept.
  let unkeptDismissed = false;
  function keep() {
    try {
      localStorage.setItem(storageKey, packText(true));
      unkeptDismissed = false;
      byId('unkept').hidden = true;
    } catch (error) {
      if (!unkeptDismissed) byId('unkept').hidden = false;
    }
  }

  // The stages from index on lose their proofs (their places changed).
  function unprovesFrom(index) {
    const all = [];
    for (let i = index; i < pack.stages.length; ++i) all.push(i);
    return all;
  }

  // ------------------------------------------------------------ the preview

  let previewOpened = false;

  async function openPreview() {
    const data = await VelorinStageLink.encodeStagePack(packText(false));
    preview.src = 'velorin.html#stages=' + data + '&edit=preview&stage=' + current;
    previewOpened = true;
    preview.addEventListener('load', () => controlPreview(), { once: true });
  }

  function controlPreview() {
    try {
      const win = preview.contentWindow;
      if (!win.velorinEditor) win.velorinEditor = { paused: false, steps: 0, pack: null, stage: 0 };
      win.velorinEditor.paused = paused;
      return win.velorinEditor;
    } catch (error) {
      return null;
    }
  }

  // The game in the frame builds the stage again from the pack as it is now.
  function sendToPreview(alone) {
    if (!previewOpened) return;
    const control = controlPreview();
    if (!control) return;
    if (alone) {
      control.pack = 'velorin-stages 1\nname ' + alone + '\nauthor Velorin\nstage\n' + alone + ' ' +
                     (alone === 'Fountain' || alone === 'Hop' ? '0 -200' : '0 0') + '\n';
      control.stage = 0;
    } else {
      control.pack = packText(false);
      control.stage = current;
    }
  }

  function showPattern(name) {
    clearTimeout(showing);
    byId('showing').textContent = name + ': as it moves in play';
    sendToPreview(name);
    showing = setTimeout(endShow, patternShowMs);
    draw();
  }

  // ------------------------------------------------------------ drawing the editor

  function toScreen(o) {
    return { x: 640 + o.x * screenScale, y: 360 - o.y * screenScale };
  }

  function toField(event) {
    const box = overlay.getBoundingClientRect();
    const sx = (event.clientX - box.left) * 1280 / box.width;
    const sy = (event.clientY - box.top) * 720 / box.height;
    return { x: clamp((sx - 640) / screenScale, xRange), y: clamp((360 - sy) / screenScale, yRange) };
  }

  function svg(name, attributes, parent) {
    const element = document.createElementNS('http://www.w3.org/2000/svg', name);
    for (const key in attributes) element.setAttribute(key, attributes[key]);
    parent.appendChild(element);
    return element;
  }

  function draw() {
    const stage = pack.stages[current];
    overlay.textContent = '';
    if (!showing) {
      stage.obstacles.forEach((o, index) => {
        const at = toScreen(o);
        const group = svg('g', { class: 'obstacle' + (index === chosen ? ' chosen' : ''), 'data-index': index }, overlay);
        svg('circle', { cx: at.x, cy: at.y, r: markerRadius }, group);
        svg('text', { x: at.x + markerRadius + 4, y: at.y - markerRadius + 6 }, group).textContent = (index + 1) + ' ' + o.pattern;
      });
    }
    const list = byId('stage-list');
    list.textContent = '';
    pack.stages.forEach((s, index) => {
      const item = document.createElement('li');
      item.className = index === current ? 'current' : '';
      item.textContent = 'Stage ' + (index + 1) + ' · ' + s.obstacles.length + ' ';
      if (s.proof) {
        const mark = document.createElement('span');
        mark.className = s.proof.confirmed ? 'proven' : 'unconfirmed';
        mark.textContent = s.proof.confirmed ? '✓ proven' : isChecking(index) ? '… checking' : '? not yet confirmed';
        item.appendChild(mark);
      }
      item.addEventListener('click', () => { current = index; chosen = -1; sendToPreview(); draw(); });
      list.appendChild(item);
    });
    for (const button of byId('patterns').children) button.classList.toggle('chosen', button.dataset.pattern === pattern);
    byId('pack-name').value = pack.name;
    byId('pack-author').value = pack.author;
    byId('undo').disabled = undo.length === 0;
    byId('redo').disabled = redo.length === 0;
    byId('delete').disabled = chosen < 0;
    byId('show-solution').disabled = !stage.proof;
    byId('stage-add').disabled = pack.stages.length >= maxStages;
    byId('stage-copy').disabled = pack.stages.length >= maxStages;
    byId('stage-remove').disabled = pack.stages.length <= 1;
    byId('stage-up').disabled = current === 0;
    byId('stage-down').disabled = current === pack.stages.length - 1;
    byId('pause').textContent = paused ? 'Run' : 'Pause';
    byId('step').disabled = !paused;
    const status = byId('status');
    status.textContent = 'Stage ' + (current + 1) + ': ' + stage.obstacles.length + ' of ' + maxObstacles + ' obstacles, ' +
                         (!stage.proof ? 'not proven yet: Play it to the goal'
                          : stage.proof.confirmed ? 'proven (its solution replayed)'
                          : isChecking(current) ? 'checking its solution: replaying it'
                          : 'its solution is not yet confirmed: it waits for its replay');
    status.className = stage.proof && stage.proof.confirmed ? 'proven' : '';
    checkNext();
  }

  // ------------------------------------------------------------ the field by pointer

  let drag = null;   // {index, before, moved}

  // Back from a pattern shown alone to the stage being edited.
  function endShow() {
    if (!showing) return;
    clearTimeout(showing);
    showing = null;
    byId('showing').textContent = '';
    sendToPreview();
    draw();
  }

  overlay.addEventListener('pointerdown', (event) => {
    endShow();
    const target = event.target.closest && event.target.closest('.obstacle');
    const stage = pack.stages[current];
    if (target) {
      chosen = Number(target.dataset.index);
      drag = { index: chosen, before: snapshot(), moved: false };
      overlay.setPointerCapture(event.pointerId);
      draw();
      return;
    }
    if (stage.obstacles.length >= maxObstacles) {
      say('A stage holds at most ' + maxObstacles + ' obstacles: the field has room for no more.', true);
      return;
    }
    const at = toField(event);
    edit(() => {
      stage.obstacles.push({ pattern: pattern, x: at.x, y: at.y });
      chosen = stage.obstacles.length - 1;
    }, { unproves: current });
  });

  overlay.addEventListener('pointermove', (event) => {
    if (!drag) return;
    const at = toField(event);
    const o = pack.stages[current].obstacles[drag.index];
    if (o.x === at.x && o.y === at.y) return;
    o.x = at.x;
    o.y = at.y;
    drag.moved = true;
    draw();
  });

  function endDrag() {
    if (!drag) return;
    const finished = drag;
    drag = null;
    if (!finished.moved) return;
    // The move is one edit: undo puts the obstacle back where it was picked up.
    const moved = snapshot();
    restore(finished.before);
    chosen = finished.index;
    edit(() => { restore(moved); chosen = finished.index; }, { unproves: current });
  }
  overlay.addEventListener('pointerup', endDrag);
  overlay.addEventListener('pointercancel', endDrag);

  function deleteChosen() {
    if (chosen < 0) return;
    const index = chosen;
    edit(() => { pack.stages[current].obstacles.splice(index, 1); chosen = -1; }, { unproves: current });
  }

  function stepHistory(from, to) {
    if (from.length === 0) return;
    to.push(snapshot());
    restore(from.pop());
    changed();
    if (from === undo && undo.length === 0 && undoForgets) {
      say('That is as far back as Undo goes: it keeps the last ' + undoSteps + ' steps.');
    }
  }

  // ------------------------------------------------------------ the buttons

  patterns.forEach((name) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.dataset.pattern = name;
    button.addEventListener('click', () => { pattern = name; showPattern(name); });
    byId('patterns').appendChild(button);
  });
  byId('patterns').className = 'grid';

  byId('undo').addEventListener('click', () => stepHistory(undo, redo));
  byId('redo').addEventListener('click', () => stepHistory(redo, undo));
  byId('delete').addEventListener('click', deleteChosen);
  document.addEventListener('keydown', (event) => {
    if (event.target.tagName === 'INPUT' || !byId('play').hidden) return;
    const key = event.key.toLowerCase();
    if ((event.ctrlKey || event.metaKey) && key === 'z') {
      stepHistory(event.shiftKey ? redo : undo, event.shiftKey ? undo : redo);
    } else if ((event.ctrlKey || event.metaKey) && key === 'y') {
      stepHistory(redo, undo);
    } else if (event.key === 'Delete' || event.key === 'Backspace') {
      deleteChosen();
    } else {
      return;
    }
    event.preventDefault();
  });

  byId('pack-name').addEventListener('change', (event) => {
    edit(() => { pack.name = lineText(event.target.value, 'My stages'); });
  });
  byId('pack-author').addEventListener('change', (event) => {
    edit(() => { pack.author = lineText(event.target.value, 'A player'); });
  });

  byId('stage-add').addEventListener('click', () => {
    if (pack.stages.length >= maxStages) return say('A pack holds at most ' + maxStages + ' stages.', true);
    edit(() => {
      pack.stages.splice(current + 1, 0, { obstacles: [], proof: null });
      current += 1;
      chosen = -1;
    }, { unproves: unprovesFrom(current + 1) });
  });
  byId('stage-copy').addEventListener('click', () => {
    if (pack.stages.length >= maxStages) return say('A pack holds at most ' + maxStages + ' stages.', true);
    edit(() => {
      const copy = { obstacles: pack.stages[current].obstacles.map((o) => Object.assign({}, o)), proof: null };
      pack.stages.splice(current + 1, 0, copy);
      current += 1;
      chosen = -1;
    }, { unproves: unprovesFrom(current + 1) });
  });
  byId('stage-remove').addEventListener('click', () => {
    if (pack.stages.length <= 1) return;
    edit(() => {
      pack.stages.splice(current, 1);
      current = Math.min(current, pack.stages.length - 1);
      chosen = -1;
    }, { unproves: unprovesFrom(current) });
  });
  function moveStage(by) {
    const to = current + by;
    if (to < 0 || to >= pack.stages.length) return;
    const from = current;
    edit(() => {
      const [stage] = pack.stages.splice(from, 1);
      pack.stages.splice(to, 0, stage);
      current = to;
      chosen = -1;
    }, { unproves: [from, to] });
  }
  byId('stage-up').addEventListener('click', () => moveStage(-1));
  byId('stage-down').addEventListener('click', () => moveStage(1));

  byId('pause').addEventListener('click', () => {
    paused = !paused;
    const control = controlPreview();
    if (control) { control.paused = paused; control.steps = 0; }
    draw();
  });
  byId('step').addEventListener('click', () => {
    const control = controlPreview();
    if (control) control.steps = (control.steps || 0) + 1;
  });

  // ------------------------------------------------------------ share, export, import

  byId('share').addEventListener('click', async () => {
    const data = await VelorinStageLink.encodeStagePack(packText(true));
    const link = new URL('velorin.html', location.href).href + '#stages=' + data;
    window.velorinEditorLink = link;
    try {
      await navigator.clipboard.writeText(link);
      say('The link to play this pack is copied (' + link.length + ' characters): ' + link);
    } catch (error) {
      say('The link to play this pack (' + link.length + ' characters): ' + link);
    }
  });

  function exportPack() {
    const blob = new Blob([packText(true)], { type: 'text/plain;charset=utf-8' });
    const anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(blob);
    anchor.download = (lineText(pack.name, 'stages').replace(/[^A-Za-z0-9_-]+/g, '-') || 'stages') + '.txt';
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(anchor.href), 1000);
  }
  byId('export').addEventListener('click', exportPack);
  byId('unkept-export').addEventListener('click', exportPack);
  byId('unkept-close').addEventListener('click', () => {
    unkeptDismissed = true;
    byId('unkept').hidden = true;
  });

  byId('import').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    // As the desktop refuses a pack file too large to read.
    if (file.size > maxPackBytes) {
      return refused(file.name, ['the stage pack \'' + file.name + '\' is ' + file.size + ' bytes, more than the ' +
                                 maxPackBytes + ' allowed']);
    }
    const read = await readPack(new Uint8Array(await file.arrayBuffer()), file.name);
    if (!read.ok) return refused(file.name, read.problems);
    // A pack newly opened that cannot be kept is warned of again.
    unkeptDismissed = false;
    edit(() => { pack = packFromRead(read); current = 0; chosen = -1; });
    const proofs = pack.stages.filter((stage) => stage.proof).length;
    say('Opened ' + file.name + ': ' + pack.stages.length + ' stage' + (pack.stages.length === 1 ? '' : 's') + '.' +
        (proofs ? ' Its ' + proofs + ' solution' + (proofs === 1 ? ' is' : 's are') + ' replayed, one at a time, to confirm ' +
                  (proofs === 1 ? 'it' : 'them') + '.' : ''));
  });

  // ------------------------------------------------------------ play and proof

  // A stage's proof counts only once a replay of its record has cleared the
  // stage in the game's page. Replays run in one of two frames: the play
  // frame over the editor (after a clear in Play, and Show solution), or the
  // small check frame beside the stage list, which replays the proofs the
  // editor read (a file, the kept pack) one at a time while the play frame
  // is closed. A replay's pack carries the stage's proof, which the game's
  // page checks as velorin-sim --check does: the record's own seed and
  // progress, the same bounds, the same reasons for a proof that does not
  // hold. A run is {frame, stage, text, obstacles, record, replay}, and done
  // once its result is in.
  const playFrame = byId('play-frame');
  const checkFrame = byId('check-frame');
  let playing = null;    // the run in the play frame
  let checking = null;   // the run in the check frame

  function stageKey(index) {
    return JSON.stringify(pack.stages[index].obstacles);
  }

  function newRun(frame, stage, replay) {
    const proof = pack.stages[stage].proof;
    return { frame: frame, stage: stage, text: replay ? packText(true, stage) : packText(false),
             obstacles: stageKey(stage), record: replay ? proof.record : null, replay: replay };
  }

  // Whether what a run found is still about the stage and proof it ran: the
  // same place, the same obstacles, the same record.
  function stillHolds(run) {
    const stage = pack.stages[run.stage];
    return !!stage && stageKey(run.stage) === run.obstacles &&
           (!run.replay || (!!stage.proof && stage.proof.record === run.record));
  }

  function isChecking(index) {
    return [playing, checking].some((run) => run && run.replay && !run.done && run.stage === index && stillHolds(run));
  }

  function runOf(win) {
    if (playing && win === playFrame.contentWindow) return playing;
    if (checking && win === checkFrame.contentWindow) return checking;
    return null;
  }

  // The game's page asks, as it starts, whether its frame is a replay of the editor's.
  window.velorinEditorReplay = (win) => {
    const run = runOf(win);
    if (!run || !run.replay) return null;
    return { muted: run === checking };
  };

  // Each run loads the game's page afresh: its address differs from the last
  // one's by more than what follows the #, which alone would only move the
  // page that is there (the replay right after a clear in Play would then
  // never start).
  let runs = 0;
  async function startRun(run, mode) {
    const data = await VelorinStageLink.encodeStagePack(run.text);
    if (run !== playing && run !== checking) return;
    run.frame.src = 'velorin.html?run=' + (++runs) + '#stages=' + data + '&edit=' + mode + '&stage=' + run.stage;
  }

  function openPlay(line) {
    stopCheck();
    byId('play-line').textContent = line;
    byId('play').hidden = false;
    const control = controlPreview();
    if (control) control.paused = true;
  }

  byId('play-stage').addEventListener('click', async () => {
    playing = newRun(playFrame, current, false);
    openPlay('Stage ' + (current + 1) + ': clear it to prove it can be won. ' +
             (current > 0 ? 'Choose Continue on the title. ' : '') + 'Arrows or pad to steer, Enter to choose.');
    playFrame.addEventListener('load', () => playFrame.contentWindow.focus(), { once: true });
    await startRun(playing, 'play');
    playFrame.focus();
  });

  // Show solution, and the check after a clear in Play: the play frame
  // replays the stage's proof.
  function replayInPlay(stage, line) {
    playing = newRun(playFrame, stage, true);
    openPlay(line);
    startRun(playing, 'replay');
  }

  byId('show-solution').addEventListener('click', () => {
    if (!pack.stages[current].proof) return;
    replayInPlay(current, 'Stage ' + (current + 1) + ': its solution, replayed' +
                 (pack.stages[current].proof.confirmed ? '.' : ' to check it.'));
    draw();
  });

  // The game's page calls this once the stage is cleared in Play: the record
  // of that play becomes the stage's proof, to be confirmed by its replay,
  // which starts at once.
  window.velorinEditorProven = (stage, hash, record, win) => {
    const run = runOf(win);
    if (!run || run !== playing || run.replay || stage !== run.stage || !stillHolds(run)) return;
    pack.stages[stage].proof = { hash: hash, record: record, confirmed: false };
    keep();
    setTimeout(() => {
      if (playing !== run) return;
      replayInPlay(stage, 'Stage ' + (stage + 1) + ' cleared. Checking the proof: the record of that play is replayed…');
      draw();
    }, 0);
  };

  // reason: why a replay does not hold, in the words of velorin-sim --check.
  window.velorinEditorRunEnded = (stage, cleared, win, reason) => {
    const run = runOf(win);
    if (!run || run.done || stage !== run.stage || !stillHolds(run)) return;
    if (!run.replay) {
      // Play failed the stage: a proof is one run that clears it, so it starts again.
      byId('play-line').textContent = 'Stage ' + (stage + 1) + ' was not cleared: a proof is one run from the title ' +
                                      'to the goal, so it starts again.';
      setTimeout(() => { if (playing === run) playFrame.contentWindow.location.reload(); }, 2000);
      return;
    }
    settle(run, cleared, cleared ? '' : reason || 'its replay does not clear it');
  };

  // What a replay found: the proof confirmed, or taken away.
  function settle(run, cleared, why) {
    const proof = pack.stages[run.stage].proof;
    run.done = true;
    let line;
    if (cleared) {
      proof.confirmed = true;
      line = 'Stage ' + (run.stage + 1) + ': the solution clears it; the proof holds, the stage is proven.';
    } else {
      pack.stages[run.stage].proof = null;
      line = 'Stage ' + (run.stage + 1) + ': its solution was taken away (' + why + '), so the stage is not proven.';
    }
    if (run === playing) byId('play-line').textContent = line;
    if (run === checking) stopCheck();
    if (run !== playing || !cleared) say(line, !cleared);
    keep();
    draw();
  }

  byId('play-back').addEventListener('click', () => {
    byId('play').hidden = true;
    playFrame.src = 'about:blank';
    playing = null;
    const control = controlPreview();
    if (control) control.paused = paused;
    draw();
  });

  // The check frame: the next proof not yet confirmed, while the play frame
  // is closed; a run whose stage or proof changed meanwhile is dropped.
  function stopCheck() {
    if (!checking) return;
    checking = null;
    checkFrame.src = 'about:blank';
    byId('checking').hidden = true;
  }

  function checkNext() {
    if (checking && !stillHolds(checking)) stopCheck();
    if (checking || !byId('play').hidden || !pack) return;
    const order = [current].concat(pack.stages.map((stage, index) => index));
    const stage = order.find((index) => pack.stages[index] && pack.stages[index].proof && !pack.stages[index].proof.confirmed);
    if (stage === undefined) return;
    checking = newRun(checkFrame, stage, true);
    byId('checking-line').textContent = 'Checking stage ' + (stage + 1) + '\'s solution';
    byId('checking').hidden = false;
    startRun(checking, 'replay');
    draw();
  }

  // ------------------------------------------------------------ start

  async function start() {
    let kept = null;
    try { kept = localStorage.getItem(storageKey); } catch (error) { kept = null; }
    pack = emptyPack();
    draw();
    await openPreview();
    if (kept) {
      const read = await readPack(new TextEncoder().encode(kept), 'the kept pack')
        .catch((error) => ({ ok: false, problems: [error.message] }));
      if (read.ok) {
        pack = packFromRead(read);
        say('The pack kept in this browser is open.' +
            (pack.stages.some((stage) => stage.proof) ? ' Its solutions are replayed, one at a time, to confirm them.' : ''));
      } else {
        refused('The pack kept in this browser', read.problems);
      }
    } else {
      say('Choose a pattern on the right, then click the field to place it.');
    }
    sendToPreview();
    draw();
  }

  start();
})();
