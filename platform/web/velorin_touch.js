// The browser's side of the page's touch controls (linked with --js-library
// beside velorin_library.js): the page's fingers gathered for the game, the
// stick drawn in the touch layer above the canvas, the quit and full-screen
// buttons. The first finger down on the canvas holds the stick, anchored where
// it came down, until it is lifted; every touch lifted is reported with how
// long it lasted and how far it strayed. What a drag or a touch means to the
// game (the stick's values, which touches are taps) is decided on the C++ side
// (platform/web/TouchStick), by the pad's rules; nothing here knows the game.

mergeInto(LibraryManager.library, {
  $VelorinTouch: {
    canvas: null,
    steering: null,           // the finger holding the stick: {id, x0, y0, x, y}
    released: false,          // the steering finger went up since the game last read it
    touches: {},              // every finger down, by identifier: {start, x0, y0, farthest, at}
    lifted: [],               // [milliseconds, farthest, x, y] of each touch lifted since the last read
    quit: false,              // the quit button was pressed since the last read
    layer: null, base: null, knob: null,

    // The drag that pushes the stick all the way: 12% of the canvas's shorter
    // side, as the game reads it (TouchStick).
    rim: function() {
      return 0.12 * VelorinTouch.shorterSide();
    },

    shorterSide: function() {
      const canvas = VelorinTouch.canvas;
      return Math.min(canvas.clientWidth, canvas.clientHeight);
    },

    // The page is played by touch: its touch buttons show from now on.
    markTouchDevice: function() {
      document.documentElement.classList.add('touch');
    },

    // The stick's base where the finger came down, its knob where the finger
    // is, held to the base's rim; hidden when no finger steers.
    drawStick: function() {
      const stick = VelorinTouch.steering;
      if (!VelorinTouch.layer) return;
      VelorinTouch.layer.hidden = !stick;
      if (!stick) return;
      const rim = VelorinTouch.rim();
      let dx = stick.x - stick.x0;
      let dy = stick.y - stick.y0;
      const length = Math.hypot(dx, dy);
      if (length > rim && length > 0) {
        dx *= rim / length;
        dy *= rim / length;
      }
      const place = function(element, x, y, radius) {
        element.style.width = element.style.height = (2 * radius) + 'px';
        element.style.transform = 'translate(' + (x - radius) + 'px,' + (y - radius) + 'px)';
      };
      place(VelorinTouch.base, stick.x0, stick.y0, rim);
      place(VelorinTouch.knob, stick.x0 + dx, stick.y0 + dy, 0.45 * rim);
    },

    onStart: function(event) {
      event.preventDefault();   // no scrolling, zooming, long-press menu or mouse events made up from it
      VelorinTouch.markTouchDevice();
      const now = performance.now();
      for (const touch of event.changedTouches) {
        VelorinTouch.touches[touch.identifier] = {start: now, x0: touch.clientX, y0: touch.clientY, farthest: 0,
                                                  at: Velorin.gamePoint(touch.clientX, touch.clientY)};
        if (!VelorinTouch.steering) {
          VelorinTouch.steering = {id: touch.identifier, x0: touch.clientX, y0: touch.clientY,
                                   x: touch.clientX, y: touch.clientY};
        }
      }
      VelorinTouch.drawStick();
    },

    onMove: function(event) {
      event.preventDefault();
      for (const touch of event.changedTouches) {
        const held = VelorinTouch.touches[touch.identifier];
        if (held) {
          held.farthest = Math.max(held.farthest, Math.hypot(touch.clientX - held.x0, touch.clientY - held.y0));
        }
        const stick = VelorinTouch.steering;
        if (stick && stick.id === touch.identifier) {
          stick.x = touch.clientX;
          stick.y = touch.clientY;
        }
      }
      VelorinTouch.drawStick();
    },

    // A finger lifted (end) or taken away by the browser (cancel: never a tap).
    onEnd: function(event, cancelled) {
      // A touchcancel cannot be cancelled: asking would only earn a console error.
      if (event.cancelable) event.preventDefault();
      const now = performance.now();
      for (const touch of event.changedTouches) {
        const held = VelorinTouch.touches[touch.identifier];
        delete VelorinTouch.touches[touch.identifier];
        if (held && !cancelled) {
          const farthest = Math.max(held.farthest, Math.hypot(touch.clientX - held.x0, touch.clientY - held.y0));
          VelorinTouch.lifted.push([now - held.start, farthest, held.at[0], held.at[1]]);
        }
        if (VelorinTouch.steering && VelorinTouch.steering.id === touch.identifier) {
          VelorinTouch.steering = null;
          VelorinTouch.released = true;
        }
      }
      VelorinTouch.drawStick();
      // A lifted finger lets the page sound, as a key or a click does.
      if (typeof Velorin !== 'undefined' && Velorin.onGesture) Velorin.onGesture();
    },

    fullScreen: function() {
      const root = document.documentElement;
      const request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (!request) return;
      const asked = request.call(root, {navigationUI: 'hide'});
      const lock = function() {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {});
      };
      if (asked && asked.then) asked.then(lock, function() {});
      else lock();
    },
  },

  velorin_touch_init__deps: ['$VelorinTouch', '$Velorin'],
  velorin_touch_init: function() {
    const canvas = Module['canvas'];
    VelorinTouch.canvas = canvas;
    VelorinTouch.layer = document.getElementById('touch-layer');
    VelorinTouch.base = document.getElementById('touch-stick-base');
    VelorinTouch.knob = document.getElementById('touch-stick-knob');
    if (navigator.maxTouchPoints > 0) VelorinTouch.markTouchDevice();
    const options = {passive: false};
    canvas.addEventListener('touchstart', VelorinTouch.onStart, options);
    canvas.addEventListener('touchmove', VelorinTouch.onMove, options);
    canvas.addEventListener('touchend', function(event) { VelorinTouch.onEnd(event, false); }, options);
    canvas.addEventListener('touchcancel', function(event) { VelorinTouch.onEnd(event, true); }, options);

    const quit = document.getElementById('touch-quit');
    if (quit) quit.addEventListener('click', function() {
      VelorinTouch.quit = true;
      canvas.focus();
    });
    const full = document.getElementById('touch-fullscreen');
    if (full) {
      const root = document.documentElement;
      if (!(root.requestFullscreen || root.webkitRequestFullscreen)) full.hidden = true;
      full.addEventListener('click', function() {
        VelorinTouch.fullScreen();
        canvas.focus();
      });
    }
    // The layer follows the canvas when the page turns or resizes.
    window.addEventListener('resize', VelorinTouch.drawStick);
  },

  // Once a frame: the steering finger in state (held 0/1, drag x and y from
  // where it came down in page pixels, the canvas's shorter side, the quit
  // button 0/1) and the touches lifted since the last read in lifted (fours of
  // milliseconds, farthest pixels and x and y where it came down on the game's
  // screen, at most capacity). Returns how many were
  // lifted. A steering finger lifted since the last read reads as let go for
  // this frame even when another finger holds the stick by now, so a stroke
  // never misses its end.
  velorin_read_touch__deps: ['$VelorinTouch'],
  velorin_read_touch: function(state, lifted, capacity) {
    const stick = VelorinTouch.released ? null : VelorinTouch.steering;
    const values = [stick ? 1 : 0, stick ? stick.x - stick.x0 : 0, stick ? stick.y - stick.y0 : 0,
                    VelorinTouch.canvas ? VelorinTouch.shorterSide() : 0, VelorinTouch.quit ? 1 : 0];
    for (let i = 0; i < values.length; ++i) HEAPF64[(state >> 3) + i] = values[i];
    const count = Math.min(capacity, VelorinTouch.lifted.length);
    for (let i = 0; i < count; ++i) {
      for (let j = 0; j < 4; ++j) HEAPF64[(lifted >> 3) + 4 * i + j] = VelorinTouch.lifted[i][j];
    }
    VelorinTouch.lifted = [];
    VelorinTouch.released = false;
    VelorinTouch.quit = false;
    return count;
  },
});
