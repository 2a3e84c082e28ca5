// The browser's side of the web backend (linked with --js-library): the page's
// keyboard, mouse and game pads, the frame wait, the data files fetched from
// the page's folder, picture decoding, Canvas 2D text, Web Audio and streamed
// music, the progress file's storage and the test hook. The C++
// side (platform/web) calls these by name; nothing here knows the game.

mergeInto(LibraryManager.library, {
  $Velorin__deps: ['$FS'],
  $Velorin: {
    keys: null,                     // held keys by the game's scan codes (256 bytes)
    pressedKeys: null,              // went down since the game last read them
    releasedKeys: null,             // pressed and let go again since then: up after the next read
    mouseButtons: 0,
    pressedButtons: 0,
    releasedButtons: 0,
    audio: null,                    // the AudioContext, made at start
    sounds: [],                     // by sound id: {state, reason, element or buffer, length, rate}
    files: {},                      // data files by path: {state, reason}; state as PageFileState
    requestsOut: 0,                 // data files and sounds asked for and not settled yet
    voices: {},                     // "sound:buffer" -> {source, gain}
    textCanvas: null,
    channel: null,                  // a MessageChannel: the quickest way back from a yield
    channelWaiters: [],
    blockedMusic: null,             // a streamed sound the page would not start before the player's first gesture
    ended: false,
    blurred: false,                 // another window (or the browser's own bar) has the focus
    leftFront: false,               // the page was hidden or lost the focus since the game last asked
    click: null,                    // where the left button last went down, on the game's screen, since the last read
    soundHeld: false,               // the game is paused: every sound waits
    heldMusic: [],                  // the streamed sounds that were playing when it paused

    // The player's first key or click lets the page sound: what was started
    // meanwhile starts now (not while the game is paused: its end does that).
    onGesture: function() {
      if (Velorin.soundHeld) return;
      if (Velorin.audio && Velorin.audio.state === 'suspended') Velorin.audio.resume();
      const music = Velorin.blockedMusic;
      Velorin.blockedMusic = null;
      if (music) {
        const playing = music.play();
        if (playing) playing.catch(function() {});
      }
    },

    // KeyboardEvent.code to the game's scan codes (the classic PC keyboard's).
    codeTable: {
      Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
      Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
      Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
      KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
      BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
      KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
      Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
      KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
      Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
      CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
      F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
      Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C,
      Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51,
      Numpad0: 0x52, NumpadDecimal: 0x53, F11: 0x57, F12: 0x58, KanaMode: 0x70,
      IntlRo: 0x73, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D, NumpadEnter: 0x9C,
      ControlRight: 0x9D, NumpadDivide: 0xB5, PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5,
      Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF,
      ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB,
      MetaRight: 0xDC, ContextMenu: 0xDD,
    },

    // A point of the page (client pixels) on the game's 1280 x 720 screen: the
    // canvas's picture is letterboxed in its box (object-fit: contain).
    gamePoint: function(clientX, clientY) {
      const canvas = Module['canvas'];
      const box = canvas.getBoundingClientRect();
      const scale = Math.min(box.width / canvas.width, box.height / canvas.height);
      if (!(scale > 0)) return [-1, -1];
      const left = box.left + (box.width - canvas.width * scale) / 2;
      const top = box.top + (box.height - canvas.height * scale) / 2;
      return [(clientX - left) / scale, (clientY - top) / scale];
    },

    // Keys the browser would otherwise act on (scrolling, going back).
    keepsFromPage: function(code) {
      return code.startsWith('Arrow') || code === 'Space' || code === 'Backspace' ||
             code === 'Tab' || code === 'Enter';
    },

    // Wakes the first waiter of a macrotask yield.
    onChannel: function() {
      const waiter = Velorin.channelWaiters.shift();
      if (waiter) waiter();
    },

    // A sound's voice on one play buffer stops and is forgotten.
    stopVoice: function(key) {
      const voice = Velorin.voices[key];
      if (!voice) return;
      voice.source.onended = null;
      try { voice.source.stop(); } catch (e) { /* never started */ }
      voice.source.disconnect();
      voice.gain.disconnect();
      delete Velorin.voices[key];
    },

    // A data file's address: its path in the game's folder is its place beside the page.
    urlOf: function(name) {
      return name.replace(/^\/velorin\//, '');
    },

    // Why a request for a file gave nothing, in the words the console uses.
    whyFailed: function(error) {
      if (error && typeof error.status === 'number') return 'the server answered ' + error.status;
      if (error && error.name === 'ErrnoError') return 'could not be stored in the page (error ' + error.errno + ')';
      return 'could not be downloaded (' + (navigator.onLine === false ? 'offline' : 'the connection failed') + ')';
    },

    // The bytes of a file of the page's folder, or a rejection saying why not.
    fetchBytes: function(name) {
      return fetch(Velorin.urlOf(name)).then(function(response) {
        if (!response.ok) throw {status: response.status};
        return response.arrayBuffer();
      });
    },

    // Counts a request out and back; once none is out the page hears of it
    // (Module.onFilesSettled: the page is free to fetch for itself then).
    requestOut: function() { ++Velorin.requestsOut; },
    requestBack: function() {
      if (--Velorin.requestsOut === 0 && Module['onFilesSettled']) Module['onFilesSettled']();
    },

    // Fetches a data file into the game's file system (where the game's
    // readers find it), once; what became of it is in Velorin.files.
    fetchFile: function(name) {
      if (Velorin.files[name]) return Velorin.files[name].done;
      const entry = {state: 0, reason: ''};
      Velorin.files[name] = entry;
      Velorin.requestOut();
      entry.done = Velorin.fetchBytes(name).then(function(bytes) {
        const full = name.startsWith('/') ? name : FS.cwd().replace(/\/$/, '') + '/' + name;
        FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
        FS.writeFile(full, new Uint8Array(bytes));
        entry.state = 1;
      }).catch(function(error) {
        entry.state = 2;
        entry.reason = Velorin.whyFailed(error);
      }).then(Velorin.requestBack);
      return entry.done;
    },

    // Copies bytes into a fresh block of the game's memory; the caller frees it.
    toHeap: function(bytes) {
      const pointer = _malloc(bytes.length);
      if (pointer) HEAPU8.set(bytes, pointer);
      return pointer;
    },
  },

  // ------------------------------------------------------------ page set-up

  velorin_page_init__deps: ['$Velorin'],
  velorin_page_init: function() {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('velorin-page-init');
    const canvas = Module['canvas'];
    Velorin.keys = new Uint8Array(256);
    Velorin.pressedKeys = new Uint8Array(256);
    Velorin.releasedKeys = new Uint8Array(256);
    Velorin.heldOver = new Uint8Array(256);
    // A key aimed at one of the page's buttons (its notices) is the button's.
    const forPage = function(event) { return event.target instanceof HTMLButtonElement; };
    window.addEventListener('keydown', function(event) {
      if (forPage(event)) return;
      const code = Velorin.codeTable[event.code];
      // A key repeating that never came down here was held when the page got
      // the focus back: as in the window, it counts once let go and pressed
      // again. (Browsers send no fresh press for keys held through a focus
      // change, only the repeats.)
      if (code !== undefined && event.repeat && !Velorin.keys[code]) Velorin.heldOver[code] = 1;
      if (code !== undefined && !Velorin.heldOver[code]) {
        Velorin.keys[code] = 1;
        Velorin.pressedKeys[code] = 1;
        Velorin.releasedKeys[code] = 0;
      }
      if (Velorin.keepsFromPage(event.code)) event.preventDefault();
      Velorin.onGesture();
    }, true);
    window.addEventListener('keyup', function(event) {
      if (forPage(event)) return;
      const code = Velorin.codeTable[event.code];
      // A key pressed and let go between two frames is still seen down for one frame.
      if (code !== undefined && Velorin.heldOver[code]) {
        Velorin.heldOver[code] = 0;
      } else if (code !== undefined) {
        if (Velorin.pressedKeys[code]) Velorin.releasedKeys[code] = 1;
        else Velorin.keys[code] = 0;
      }
      if (Velorin.keepsFromPage(event.code)) event.preventDefault();
    }, true);
    // The page going away ends the game as the window's close box does.
    window.addEventListener('pagehide', function() {
      if (Module['_velorin_page_closing']) Module['_velorin_page_closing']();
    });
    // Keys held when the page loses the focus are released, as a window's are.
    Velorin.blurred = !document.hasFocus();
    window.addEventListener('focus', function() { Velorin.blurred = false; });
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) Velorin.leftFront = true;
    });
    window.addEventListener('blur', function() {
      Velorin.blurred = Velorin.leftFront = true;
      Velorin.keys.fill(0);
      Velorin.pressedKeys.fill(0);
      Velorin.releasedKeys.fill(0);
      Velorin.heldOver.fill(0);
      Velorin.mouseButtons = Velorin.pressedButtons = Velorin.releasedButtons = 0;
    });
    canvas.addEventListener('mousedown', function(event) {
      if (event.button === 0) Velorin.click = Velorin.gamePoint(event.clientX, event.clientY);
      Velorin.mouseButtons |= 1 << event.button;
      Velorin.pressedButtons |= 1 << event.button;
      Velorin.releasedButtons &= ~(1 << event.button);
      Velorin.onGesture();
    });
    window.addEventListener('mouseup', function(event) {
      const bit = 1 << event.button;
      if (Velorin.pressedButtons & bit) Velorin.releasedButtons |= bit;
      else Velorin.mouseButtons &= ~bit;
    });
    canvas.addEventListener('mouseleave', function() { Velorin.mouseButtons = 0; });
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

    Velorin.channel = new MessageChannel();
    Velorin.channel.port1.onmessage = Velorin.onChannel;

    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (AudioContextClass) {
      try { Velorin.audio = new AudioContextClass(); } catch (e) { Velorin.audio = null; }
    }
    if (!Velorin.audio) console.warn('AUDIO: no Web Audio, the game runs silently');
    Velorin.textCanvas = document.createElement('canvas');
  },

  // ------------------------------------------------------------ frame clock

  velorin_now: function() {
    return performance.now();
  },

  // Returns to the browser once: until its next animation frame (mode 0), or
  // only until the queued tasks have run (mode 1), when the game is behind.
  // The stage editor's preview may be paused (window.velorinEditor.paused),
  // then let on by a frame at a time (steps): paused, it waits on animation
  // frames whatever its pace, since a game behind on a slow machine would
  // otherwise run on through its task queue.
  velorin_wait__deps: ['$Velorin'],
  velorin_wait: function(mode) {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resume) {
        const editor = window.velorinEditor;
        if (mode === 0 || (editor && editor.paused)) {
          requestAnimationFrame(function frame() {
            const editor = window.velorinEditor;
            if (editor && editor.paused && !(editor.steps > 0)) {
              requestAnimationFrame(frame);
              return;
            }
            if (editor && editor.paused) --editor.steps;
            resume();
          });
        } else {
          Velorin.channelWaiters.push(resume);
          Velorin.channel.port2.postMessage(0);
        }
      });
    });
  },

  // ------------------------------------------------------------ input

  // Fills keys (256 bytes, 1 = held), and returns the mouse buttons held over
  // the canvas. Once a frame: a key tapped since the last read reads down now
  // and up on the next read, so no tap shorter than a frame is lost.
  velorin_read_keys__deps: ['$Velorin'],
  velorin_read_keys: function(keys) {
    HEAPU8.set(Velorin.keys, keys);
    const buttons = Velorin.mouseButtons;
    for (let code = 0; code < 256; ++code) {
      if (Velorin.releasedKeys[code]) Velorin.keys[code] = 0;
    }
    Velorin.pressedKeys.fill(0);
    Velorin.releasedKeys.fill(0);
    Velorin.mouseButtons &= ~Velorin.releasedButtons;
    Velorin.pressedButtons = Velorin.releasedButtons = 0;
    return buttons;
  },

  velorin_read_click__deps: ['$Velorin'],
  velorin_read_click: function(xy) {
    const click = Velorin.click;
    Velorin.click = null;
    if (!click) return 0;
    HEAPF64[xy >> 3] = click[0];
    HEAPF64[(xy >> 3) + 1] = click[1];
    return 1;
  },

  // Whether the page is in front (shown: not a hidden tab, not minimised;
  // and its window has the focus) and has stayed there since the last call.
  // A hidden page gets no animation frames, so the game may next ask only
  // once it is back: it still hears that the page was away.
  velorin_page_in_front__deps: ['$Velorin'],
  velorin_page_in_front: function() {
    const stayed = !Velorin.leftFront;
    Velorin.leftFront = false;
    return stayed && !document.hidden && !Velorin.blurred ? 1 : 0;
  },

  // Pad 1 (the first connected game pad): buttons as 32 bytes (0/1, the
  // standard mapping's order) and the left and right sticks as four floats
  // (-1..1) and the triggers as two. Returns 1 for a standard-mapped pad, 2
  // for another one, 0 when none is connected.
  velorin_read_pad: function(buttons, axes) {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (let i = 0; i < pads.length; ++i) {
      const pad = pads[i];
      if (!pad || !pad.connected) continue;
      HEAPU8.fill(0, buttons, buttons + 32);
      for (let b = 0; b < Math.min(32, pad.buttons.length); ++b)
        HEAPU8[buttons + b] = pad.buttons[b].pressed ? 1 : 0;
      const values = [0, 0, 0, 0, 0, 0];
      for (let a = 0; a < Math.min(4, pad.axes.length); ++a) values[a] = pad.axes[a];
      if (pad.buttons.length > 7) {
        values[4] = pad.buttons[6].value;
        values[5] = pad.buttons[7].value;
      }
      for (let a = 0; a < 6; ++a) HEAPF32[(axes >> 2) + a] = values[a];
      return pad.mapping === 'standard' ? 1 : 2;
    }
    return 0;
  },

  // ------------------------------------------------------------ pictures

  // Decodes a picture file of the game's file system with the browser's own
  // decoders. Returns RGBA pixels (top row first) in a block the caller frees,
  // or 0 when the file is missing or does not decode.
  velorin_decode_image__deps: ['$Velorin'],
  velorin_decode_image: function(path, width, height) {
    return Asyncify.handleAsync(async function() {
      const name = UTF8ToString(path);
      // A picture nothing has asked for yet (a model's texture) is fetched now.
      if (!Velorin.files[name]) await Velorin.fetchFile(name);
      let bytes;
      try { bytes = FS.readFile(name); } catch (e) { return 0; }
      let bitmap;
      try {
        bitmap = await createImageBitmap(new Blob([bytes]),
          {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      } catch (e) {
        return 0;
      }
      const canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      HEAP32[width >> 2] = canvas.width;
      HEAP32[height >> 2] = canvas.height;
      return Velorin.toHeap(pixels);
    });
  },

  // ------------------------------------------------------------ text

  // Draws one line of text with Canvas 2D (the page's Japanese-capable font),
  // with an outline of edge colour when hasEdge. Returns RGBA pixels in a
  // block the caller frees and sets the size and how far the edge reaches
  // left of and above the text's position; 0 for empty text.
  velorin_render_text__deps: ['$Velorin'],
  velorin_render_text: function(text, pixels, colour, edgeColour, hasEdge, width, height, offset) {
    const line = UTF8ToString(text);
    if (!line) return 0;
    const css = function(rgb) {
      return 'rgb(' + ((rgb >> 16) & 255) + ',' + ((rgb >> 8) & 255) + ',' + (rgb & 255) + ')';
    };
    const font = pixels + 'px "IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Hiragino Sans", ' +
                 '"Yu Gothic", "Meiryo", sans-serif';
    const canvas = Velorin.textCanvas;
    let context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = font;
    const edge = hasEdge ? 1 : 0;
    const w = Math.max(1, Math.ceil(context.measureText(line).width) + 2 * edge);
    const h = Math.max(1, Math.ceil(pixels * 1.25) + 2 * edge);
    canvas.width = w;
    canvas.height = h;
    context = canvas.getContext('2d', {willReadFrequently: true});
    context.font = font;
    context.textBaseline = 'top';
    if (hasEdge) {
      // The outline: the line drawn in the edge colour one pixel off in every direction.
      context.fillStyle = css(edgeColour);
      for (let dy = -1; dy <= 1; ++dy)
        for (let dx = -1; dx <= 1; ++dx)
          if (dx || dy) context.fillText(line, edge + dx, edge + dy);
    }
    context.fillStyle = css(colour);
    context.fillText(line, edge, edge);
    const data = context.getImageData(0, 0, w, h).data;
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
    HEAP32[offset >> 2] = edge;
    return Velorin.toHeap(data);
  },

  // ------------------------------------------------------------ sound

  // ------------------------------------------------------------ data files

  velorin_fetch_file__deps: ['$Velorin'],
  velorin_fetch_file: function(path) {
    Velorin.fetchFile(UTF8ToString(path));
  },

  // 0 on its way, 1 arrived (in the file system), 2 failed.
  velorin_file_state__deps: ['$Velorin'],
  velorin_file_state: function(path) {
    const entry = Velorin.files[UTF8ToString(path)];
    return entry ? entry.state : 2;
  },

  velorin_file_failure__deps: ['$Velorin'],
  velorin_file_failure: function(path) {
    const entry = Velorin.files[UTF8ToString(path)];
    return Velorin.toHeap(intArrayFromString(entry && entry.reason ? entry.reason : 'not found'));
  },

  // Asks for a sound of the page's folder; returns its id at once. Its media
  // element reads the file's head for the length: a sound of at least
  // streamSeconds streams from its address as it plays (the music: it is
  // ready once its length is known, never fetched whole), a shorter one is
  // fetched and decoded whole by Web Audio (the effects). A track that cannot
  // be reached while the page is offline is silent, not missing.
  velorin_sound_request__deps: ['$Velorin'],
  velorin_sound_request: function(path, streamSeconds) {
    const name = UTF8ToString(path);
    const url = Velorin.urlOf(name);
    const sound = {state: 0, reason: '', length: 0, rate: 0};
    Velorin.sounds.push(sound);
    Velorin.requestOut();
    const sampleRate = Velorin.audio ? Velorin.audio.sampleRate : 48000;
    const settle = function(state, reason) {
      sound.state = state;
      sound.reason = reason || '';
      Velorin.requestBack();
    };
    const fail = function(reason) { settle(2, reason); };
    const element = new Audio();
    element.preload = 'metadata';
    element.onloadedmetadata = function() {
      element.onloadedmetadata = element.onerror = null;
      const duration = element.duration;
      if (!isFinite(duration) || duration <= 0) { fail('does not decode'); return; }
      if (duration >= streamSeconds) {
        sound.element = element;
        sound.length = Math.round(duration * sampleRate);
        sound.rate = sampleRate;
        settle(1);
        return;
      }
      element.removeAttribute('src');
      element.load();
      Velorin.fetchBytes(name).then(function(bytes) {
        if (!Velorin.audio) return null;
        return Velorin.audio.decodeAudioData(bytes).catch(function() { throw {decode: true}; });
      }).then(function(buffer) {
        sound.buffer = buffer;
        sound.length = buffer ? buffer.length : Math.round(duration * sampleRate);
        sound.rate = buffer ? buffer.sampleRate : sampleRate;
        settle(1);
      }, function(error) {
        fail(error && error.decode ? 'does not decode' : Velorin.whyFailed(error));
      });
    };
    const silent = function() {
      console.warn('AUDIO: ' + name + ' cannot be reached while offline: it stays silent');
      settle(3);
    };
    element.onerror = function() {
      element.onloadedmetadata = element.onerror = null;
      // A page that is offline cannot reach the track: it is silent. Online,
      // asked again, the server says whether it is missing or does not decode.
      if (navigator.onLine === false) { silent(); return; }
      fetch(url, {method: 'HEAD', cache: 'no-store'}).then(function(response) {
        if (!response.ok) fail('the server answered ' + response.status);
        else fail('does not decode');
      }, function(error) {
        if (navigator.onLine === false) silent();
        else fail(Velorin.whyFailed(error));
      });
    };
    element.src = url;
    return Velorin.sounds.length - 1;
  },

  // 0 on its way, 1 ready (length in samples, rate and whether it streams
  // written where given), 2 failed, 3 silent.
  velorin_sound_state__deps: ['$Velorin'],
  velorin_sound_state: function(id, samples, rate, streamed) {
    const sound = Velorin.sounds[id];
    if (!sound) return 2;
    if (sound.state === 1) {
      if (samples) HEAPF64[samples >> 3] = sound.length;
      if (rate) HEAPF64[rate >> 3] = sound.rate;
      if (streamed) HEAP32[streamed >> 2] = sound.element ? 1 : 0;
    }
    return sound.state;
  },

  velorin_sound_failure__deps: ['$Velorin'],
  velorin_sound_failure: function(id) {
    const sound = Velorin.sounds[id];
    return Velorin.toHeap(intArrayFromString(sound && sound.reason ? sound.reason : 'not found'));
  },

  // Starts the sound from its beginning on one of its play buffers, cutting
  // off what that buffer still played. A streamed sound has one buffer.
  velorin_sound_play__deps: ['$Velorin'],
  velorin_sound_play: function(id, buffer, loop, gain) {
    const audio = Velorin.audio;
    const sound = Velorin.sounds[id];
    // The stage editor's small check frame plays its replays silently.
    if (!sound || Module['muted']) return;
    if (sound.element) {
      const element = sound.element;
      element.pause();
      element.currentTime = 0;
      element.loop = !!loop;
      element.volume = gain;
      // Before the player's first key or click the page may not play: it starts then.
      Velorin.blockedMusic = null;
      const playing = element.play();
      if (playing) {
        playing.catch(function(error) {
          if (error && error.name === 'NotAllowedError') Velorin.blockedMusic = element;
        });
      }
      return;
    }
    if (!audio || !sound.buffer) return;
    const key = id + ':' + buffer;
    Velorin.stopVoice(key);
    const source = audio.createBufferSource();
    source.buffer = sound.buffer;
    source.loop = !!loop;
    const level = audio.createGain();
    level.gain.value = gain;
    source.connect(level);
    level.connect(audio.destination);
    const voice = {source: source, gain: level};
    source.onended = function() {
      if (Velorin.voices[key] === voice) Velorin.stopVoice(key);
    };
    Velorin.voices[key] = voice;
    source.start();
  },

  velorin_sound_stop__deps: ['$Velorin'],
  velorin_sound_stop: function(id, buffer) {
    const sound = Velorin.sounds[id];
    if (sound && sound.element) {
      sound.element.pause();
      if (Velorin.blockedMusic === sound.element) Velorin.blockedMusic = null;
    }
    Velorin.stopVoice(id + ':' + buffer);
  },

  velorin_sound_gain__deps: ['$Velorin'],
  velorin_sound_gain: function(id, buffer, gain) {
    const sound = Velorin.sounds[id];
    if (sound && sound.element) sound.element.volume = gain;
    const voice = Velorin.voices[id + ':' + buffer];
    if (voice) voice.gain.gain.value = gain;
  },

  velorin_sound_stop_all__deps: ['$Velorin'],
  velorin_sound_stop_all: function() {
    Object.keys(Velorin.voices).forEach(Velorin.stopVoice);
    Velorin.sounds.forEach(function(sound) { if (sound && sound.element) sound.element.pause(); });
  },

  // The game paused (hold 1): the effects wait with their AudioContext, the
  // streamed music where it is; going on (0) starts them again from there.
  velorin_sound_hold__deps: ['$Velorin'],
  velorin_sound_hold: function(hold) {
    if (hold) {
      if (Velorin.soundHeld) return;
      Velorin.soundHeld = true;
      if (Velorin.audio && Velorin.audio.state === 'running') Velorin.audio.suspend().catch(function() {});
      Velorin.heldMusic = Velorin.sounds.filter(function(sound) {
        return sound && sound.element && !sound.element.paused;
      }).map(function(sound) { return sound.element; });
      Velorin.heldMusic.forEach(function(element) { element.pause(); });
      return;
    }
    if (!Velorin.soundHeld) return;
    Velorin.soundHeld = false;
    const music = Velorin.heldMusic;
    Velorin.heldMusic = [];
    music.forEach(function(element) {
      const playing = element.play();
      if (playing) playing.catch(function(error) {
        if (error && error.name === 'NotAllowedError') Velorin.blockedMusic = element;
      });
    });
    Velorin.onGesture();
  },

  // ------------------------------------------------------------ storage

  // The text kept under key in the browser's local storage, in a block the
  // caller frees; 0 when there is none or storage is unavailable.
  velorin_storage_read__deps: ['$Velorin'],
  velorin_storage_read: function(key) {
    let value = null;
    try { value = window.localStorage.getItem(UTF8ToString(key)); } catch (e) { value = null; }
    if (value === null) return 0;
    const bytes = intArrayFromString(value);
    return Velorin.toHeap(bytes);
  },

  // Keeps text under key; returns 1 once stored, 0 when storage refused it.
  velorin_storage_write: function(key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 1;
    } catch (e) {
      console.warn('STORAGE: the progress could not be kept: ' + e);
      return 0;
    }
  },

  // The player's settings: the text under key when it is at most largest
  // bytes of UTF-8, its bytes whole (a NUL among them is the reader's to
  // refuse). state: 0 nothing kept, 1 the text, 2 larger than largest, 3 the
  // browser refused to show its storage (reason says why).
  velorin_storage_read_text__deps: ['$Velorin'],
  velorin_storage_read_text: function(key, largest, length, state, reason) {
    HEAP32[length >> 2] = 0;
    HEAP32[reason >> 2] = 0;
    let value = null;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      HEAP32[state >> 2] = 3;
      HEAP32[reason >> 2] = Velorin.toHeap(intArrayFromString(String((e && e.message) || e)));
      return 0;
    }
    if (value === null) {
      HEAP32[state >> 2] = 0;
      return 0;
    }
    const size = lengthBytesUTF8(value);
    if (size > largest) {
      HEAP32[state >> 2] = 2;
      return 0;
    }
    const pointer = _malloc(size + 1);
    if (!pointer) {
      HEAP32[state >> 2] = 2;
      return 0;
    }
    stringToUTF8(value, pointer, size + 1);
    HEAP32[length >> 2] = size;
    HEAP32[state >> 2] = 1;
    return pointer;
  },

  // Keeps the settings' text under key: 1 kept, 2 the browser's storage is
  // full, 3 it refused otherwise (reason says why); what it kept before stays.
  velorin_storage_write_text: function(key, text, reason) {
    HEAP32[reason >> 2] = 0;
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 1;
    } catch (e) {
      const full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
      if (full) return 2;
      HEAP32[reason >> 2] = Velorin.toHeap(intArrayFromString(String((e && e.message) || e)));
      return 3;
    }
  },

  // The player's records put aside: the text under key copied to toKey, then
  // taken from key. A copy that does not fit leaves the text where it was, so
  // it is never only in the page's memory. 1 moved, 2 the browser's storage
  // is full, 3 it refused otherwise (reason says why).
  velorin_storage_move_text__deps: ['$Velorin'],
  velorin_storage_move_text: function(key, toKey, reason) {
    HEAP32[reason >> 2] = 0;
    try {
      const storage = window.localStorage;
      const from = UTF8ToString(key);
      const value = storage.getItem(from);
      if (value === null) return 1;
      storage.setItem(UTF8ToString(toKey), value);
      storage.removeItem(from);
      return 1;
    } catch (e) {
      const full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
      if (full) return 2;
      HEAP32[reason >> 2] = Velorin.toHeap(intArrayFromString(String((e && e.message) || e)));
      return 3;
    }
  },

  // ------------------------------------------------------------ the page around the game

  // The language the game's texts should be in, as a tag in a block the
  // caller frees: the page's ?lang=ja or ?lang=en when given, else the
  // browser's first preferred language; 0 when the browser names none.
  velorin_page_language__deps: ['$Velorin'],
  velorin_page_language: function() {
    let asked = null;
    try { asked = new URLSearchParams(window.location.search).get('lang'); } catch (e) { asked = null; }
    if (asked === 'ja' || asked === 'en') return Velorin.toHeap(intArrayFromString(asked));
    if (asked !== null) console.warn('LANGUAGE: ?lang= takes ja or en, not "' + asked + '": the browser\'s language is used');
    const preferred = (navigator.languages && navigator.languages[0]) || navigator.language;
    if (typeof preferred !== 'string' || preferred === '') return 0;
    return Velorin.toHeap(intArrayFromString(preferred));
  },

  // The language the address asks for (?lang=ja or en), which holds for this
  // visit whatever the player's settings say.
  velorin_page_asked_language__deps: ['$Velorin'],
  velorin_page_asked_language: function() {
    let asked = null;
    try { asked = new URLSearchParams(window.location.search).get('lang'); } catch (e) { asked = null; }
    return asked === 'ja' || asked === 'en' ? Velorin.toHeap(intArrayFromString(asked)) : 0;
  },

  velorin_random_seed: function() {
    const words = new Uint32Array(1);
    crypto.getRandomValues(words);
    return words[0];
  },

  // The test hook's settings (window.velorinTest, set by a test before the
  // game starts): the input script as text in a block the caller frees, or 0.
  velorin_test_script__deps: ['$Velorin'],
  velorin_test_script: function() {
    const test = window.velorinTest;
    if (!test || typeof test.script !== 'string') return 0;
    return Velorin.toHeap(intArrayFromString(test.script));
  },

  // The stage pack the page fetched or unpacked before the start
  // (Module.stagesBytes, named Module.stagesName): its bytes, whole, in a
  // block the caller frees, their count written to length; 0 without one.
  velorin_stages_bytes__deps: ['$Velorin'],
  velorin_stages_bytes: function(length) {
    const bytes = Module['stagesBytes'];
    if (!(bytes instanceof Uint8Array)) return 0;
    const pointer = _malloc(Math.max(1, bytes.length));
    if (!pointer) return 0;
    HEAPU8.set(bytes, pointer);
    HEAP32[length >> 2] = bytes.length;
    return pointer;
  },

  velorin_stages_name__deps: ['$Velorin'],
  velorin_stages_name: function() {
    if (typeof Module['stagesName'] !== 'string') return 0;
    return Velorin.toHeap(intArrayFromString(Module['stagesName']));
  },

  velorin_stages_refused: function(problems) {
    if (Module['onStagesRefused']) Module['onStagesRefused'](UTF8ToString(problems));
  },

  // The stage editor (editor.html) opens the game with #...&edit=preview|play|replay&stage=N.
  velorin_edit_mode: function() {
    return ({ preview: 1, play: 2, replay: 3 })[Module['editMode']] || 0;
  },

  velorin_edit_stage: function() {
    return typeof Module['editStage'] === 'number' ? Module['editStage'] : -1;
  },

  // The preview's pack as the editor changed it (window.velorinEditor.pack,
  // taken once), with the stage to show; 0 when nothing changed.
  velorin_edit_take_pack__deps: ['$Velorin'],
  velorin_edit_take_pack: function(stage) {
    const editor = window.velorinEditor;
    if (!editor || typeof editor.pack !== 'string') return 0;
    const text = editor.pack;
    editor.pack = null;
    HEAP32[stage >> 2] = editor.stage | 0;
    return Velorin.toHeap(intArrayFromString(text));
  },

  velorin_edit_proven: function(stage, hash, record) {
    if (Module['onEditProven']) Module['onEditProven'](stage, UTF8ToString(hash), UTF8ToString(record));
  },

  velorin_edit_run_ended: function(stage, cleared, reason) {
    if (Module['onEditRunEnded']) Module['onEditRunEnded'](stage, cleared === 1, UTF8ToString(reason));
  },

  // The test hook's seed as its decimal digits, in a block the caller frees,
  // or 0 without one. A seed may be any 64-bit number, more than a number of
  // the page holds exactly, so the hook may give it as a string of digits.
  velorin_test_seed__deps: ['$Velorin'],
  velorin_test_seed: function() {
    const test = window.velorinTest;
    const seed = test ? test.seed : undefined;
    const digits = typeof seed === 'number' && Number.isSafeInteger(seed) && seed >= 0 ? String(seed)
                 : typeof seed === 'string' && /^[0-9]+$/.test(seed) ? seed : null;
    return digits === null ? 0 : Velorin.toHeap(intArrayFromString(digits));
  },

  velorin_test_text__deps: ['$Velorin'],
  velorin_test_text: function(name) {
    const test = window.velorinTest;
    const value = test ? test[UTF8ToString(name)] : undefined;
    if (typeof value !== 'string') return 0;
    return Velorin.toHeap(intArrayFromString(value));
  },

  velorin_test_number: function(name) {
    const test = window.velorinTest;
    const value = test ? test[UTF8ToString(name)] : undefined;
    return typeof value === 'number' ? value : (value === true ? 1 : -1);
  },

  // With the test hook on, the state after every frame is kept for the test:
  // the latest in window.velorinState, and every one in window.velorinTrace
  // when the test asked for the trace.
  velorin_report_frame: function(json) {
    const test = window.velorinTest;
    if (!test) return;
    const state = JSON.parse(UTF8ToString(json));
    window.velorinState = state;
    if (test.trace) (window.velorinTrace = window.velorinTrace || []).push(state);
  },

  velorin_test_active: function() {
    return window.velorinTest ? 1 : 0;
  },

  // ------------------------------------------------------------ notices on the page

  // The page (velorin.html) words these for the player; another page may leave them out.

  // A data file that gave no picture, model or sound: the game goes on without it.
  // The game's first frame with anything on it is about to show: the page's
  // own picture of the loading screen may go (Module.onFirstPicture).
  velorin_first_picture: function() {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('velorin-first-frame');
    if (Module['onFirstPicture']) Module['onFirstPicture']();
  },

  velorin_file_missing: function(path) {
    if (Module['onFileMissing']) Module['onFileMissing'](UTF8ToString(path));
  },

  // The game could not start; reason says why, in a player's words.
  velorin_start_failed: function(reason) {
    if (Module['onStartFailed']) Module['onStartFailed'](UTF8ToString(reason));
  },

  // The game has ended (quit from the title, or the staff screen done):
  // progress 0 when there was none to keep, 1 when it is kept, 2 when it is not.
  velorin_game_ended__deps: ['$Velorin'],
  velorin_game_ended: function(progress) {
    Velorin.ended = true;
    window.velorinEnded = true;
    if (Module['onGameEnded']) Module['onGameEnded'](progress);
  },
});
