// The stage editor (editor.html): a stage pack made by mouse or touch. The
// field is the game itself, running in a frame (velorin.html in its preview
// mode): the game's renderer draws it and the play scene moves its obstacles,
// and every edit hands it the pack again. The editor keeps the pack as data,
// writes it as a pack's text (valid by construction: places clamped to the
// field, counts within the format's limits) and reads every text it is given
// (storage, a file) through the game's own pack reader, in the frame.
(function() {
  'use strict';

  // The twelve patterns by the names a pack uses, in the game's order.
  const patterns = ['Grow', 'Shrink', 'Burst', 'Rise', 'Sink', 'Swing', 'Hop', 'Circuit', 'Fountain', 'Spark',
                    'Wander', 'Bounce'];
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

  // The pack: {name, author, stages: [{obstacles: [{pattern, x, y}], proof: {hash, record} | null}]}.
  let pack = null;
  let current = 0;          // the stage shown
  let chosen = -1;          // the obstacle chosen in it
  let pattern = 'Grow';     // the pattern placed next
  let undo = [];
  let redo = [];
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

  // The pack's text; with proofs, each stage's winning input after the stages.
  function packText(withProofs) {
    let text = '# Made with the Velorin stage editor.\nvelorin-stages 1\n';
    text += 'name ' + lineText(pack.name, 'My stages') + '\nauthor ' + lineText(pack.author, 'A player') + '\n';
    pack.stages.forEach((stage, index) => {
      text += '\nstage   # ' + (index + 1) + '\n';
      for (const obstacle of stage.obstacles) text += obstacle.pattern + ' ' + obstacle.x + ' ' + obstacle.y + '\n';
    });
    if (withProofs) {
      pack.stages.forEach((stage, index) => {
        if (!stage.proof) return;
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

  // The text read by the game's pack reader: {ok, name, author, stages, proofs} or {ok: false, problems}.
  async function readPack(text, fileName) {
    const module = await whenReaderReady();
    return onOwnStack(module, () => readPackNow(module, text, fileName));
  }

  function readPackNow(module, text, fileName) {
    const size = module.lengthBytesUTF8(text) + 1;
    const textAt = module._malloc(size);
    const nameSize = module.lengthBytesUTF8(fileName) + 1;
    const nameAt = module._malloc(nameSize);
    module.stringToUTF8(text, textAt, size);
    module.stringToUTF8(fileName, nameAt, nameSize);
    const jsonAt = module._velorin_read_pack(textAt, nameAt);
    const json = module.UTF8ToString(jsonAt);
    module._free(jsonAt);
    module._free(textAt);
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
      if (stage && stage.hash === proof.hash) stage.proof = { hash: proof.hash, record: proof.record };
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
    if (undo.length > 200) undo.shift();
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
    try {
      localStorage.setItem(storageKey, packText(true));
    } catch (error) {
      say('The browser did not let the editor keep the pack: export it to keep it.', true);
    }
    sendToPreview();
    draw();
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
        mark.className = 'proven';
        mark.textContent = '✓ proven';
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
                         (stage.proof ? (stage.proof.confirmed ? 'proven (its solution replayed)' : 'proven (cleared in play)')
                                       : 'not proven yet: Play it to the goal');
    status.className = stage.proof ? 'proven' : '';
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

  byId('export').addEventListener('click', () => {
    const blob = new Blob([packText(true)], { type: 'text/plain;charset=utf-8' });
    const anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(blob);
    anchor.download = (lineText(pack.name, 'stages').replace(/[^A-Za-z0-9_-]+/g, '-') || 'stages') + '.txt';
    document.body.appendChild(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(anchor.href), 1000);
  });

  byId('import').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    if (file.size > maxPackBytes) return refused(file.name, [file.name + ' is larger than the ' + maxPackBytes + ' bytes a pack may have']);
    let text;
    try {
      text = new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer());
    } catch (error) {
      return refused(file.name, [file.name + ' is not UTF-8 text']);
    }
    const read = await readPack(text, file.name);
    if (!read.ok) return refused(file.name, read.problems);
    edit(() => { pack = packFromRead(read); current = 0; chosen = -1; });
    say('Opened ' + file.name + ': ' + pack.stages.length + ' stage' + (pack.stages.length === 1 ? '' : 's') + '.');
  });

  // ------------------------------------------------------------ play and proof

  let playing = null;   // the stage being played, and the pack as it was sent

  byId('play-stage').addEventListener('click', async () => {
    const text = packText(false);
    playing = { stage: current, text: text };
    const data = await VelorinStageLink.encodeStagePack(text);
    const frame = byId('play-frame');
    frame.src = 'velorin.html#stages=' + data + '&edit=play&stage=' + current;
    byId('play-line').textContent = 'Stage ' + (current + 1) + ': clear it to prove it can be won. ' +
      (current > 0 ? 'Choose Continue on the title. ' : '') + 'Arrows or pad to steer, Enter to choose.';
    byId('play').hidden = false;
    const control = controlPreview();
    if (control) control.paused = true;
    frame.addEventListener('load', () => frame.contentWindow.focus(), { once: true });
    frame.focus();
  });

  // The game page calls this once the stage is cleared: the record of that
  // play is the stage's proof, if the stage is still the one played.
  window.velorinEditorProven = (stage, hash, record) => {
    if (!playing || stage !== playing.stage || packText(false) !== playing.text) return;
    pack.stages[stage].proof = { hash: hash, record: record };
    byId('play-line').textContent = 'Stage ' + (stage + 1) + ' cleared: it is proven. Back to the editor to share it.';
    changed();
  };

  // Show solution: the game's page replays the stage's proof. A proof whose
  // replay does not clear the stage is no proof, and is taken away.
  byId('show-solution').addEventListener('click', async () => {
    const proof = pack.stages[current].proof;
    if (!proof) return;
    const seed = /^# seed: (\d+)/m.exec(proof.record);
    if (!seed || Number(seed[1]) > 0x7fffffff) {
      say('This proof was made with a seed the page cannot replay: check it with velorin-sim --check.', true);
      return;
    }
    window.velorinEditorReplay = { record: proof.record, seed: Number(seed[1]) };
    playing = { stage: current, text: packText(false), replay: true };
    const data = await VelorinStageLink.encodeStagePack(playing.text);
    byId('play-frame').src = 'velorin.html#stages=' + data + '&edit=replay&stage=' + current;
    byId('play-line').textContent = 'Stage ' + (current + 1) + ': its solution, replayed.';
    byId('play').hidden = false;
    const control = controlPreview();
    if (control) control.paused = true;
  });

  window.velorinEditorRunEnded = (stage, cleared) => {
    if (!playing || stage !== playing.stage || packText(false) !== playing.text) return;
    if (!playing.replay) {
      // Play failed the stage: a proof is one run that clears it, so it starts again.
      byId('play-line').textContent = 'Stage ' + (stage + 1) + ' was not cleared: a proof is one run from the title ' +
                                      'to the goal, so it starts again.';
      const frame = byId('play-frame');
      setTimeout(() => { if (playing && !playing.replay) frame.contentWindow.location.reload(); }, 2000);
      return;
    }
    const proof = pack.stages[stage].proof;
    if (!proof) return;
    if (cleared) {
      proof.confirmed = true;
      byId('play-line').textContent = 'Stage ' + (stage + 1) + ': the solution clears it; the proof holds.';
    } else {
      pack.stages[stage].proof = null;
      byId('play-line').textContent = 'Stage ' + (stage + 1) + ': the solution does not clear it, so it is not proven.';
    }
    changed();
  };

  byId('play-back').addEventListener('click', () => {
    byId('play').hidden = true;
    byId('play-frame').src = 'about:blank';
    playing = null;
    const control = controlPreview();
    if (control) control.paused = paused;
    draw();
  });

  // ------------------------------------------------------------ start

  async function start() {
    let kept = null;
    try { kept = localStorage.getItem(storageKey); } catch (error) { kept = null; }
    pack = emptyPack();
    draw();
    await openPreview();
    if (kept) {
      const read = await readPack(kept, 'the kept pack').catch((error) => ({ ok: false, problems: [error.message] }));
      if (read.ok) {
        pack = packFromRead(read);
        say('The pack kept in this browser is open.');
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
