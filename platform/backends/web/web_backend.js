// The JavaScript half of the browser backend (web_backend.cpp): the canvas,
// presses, the wait that yields to the browser, presents, the clock of day,
// the page's mute switch and its query parameters.
//
// The page (web/index.html) lays the canvas out; this file only draws into it
// and listens to it. Everything here runs on the page's one thread.
mergeInto(LibraryManager.library, {
  $TW: {
    canvas: null,
    ctx: null,
    queue: [],       // waiting events: [kind, x, y, button]
    wake: null,      // resumes the wait that sleeps, if one does
    gesture: false,  // the page has had a press: sound may start
    muted: false,
    audioWanted: false,  // the game wants SDL's audio context running
    audioWatched: false, // applyAudio also follows the context's own state changes
    // The audio context runs while the game wants it and the page is shown:
    // nothing sounds from a hidden page (another tab, a phone's home screen).
    applyAudio: function() {
      var sdl = Module['SDL2'];
      var ctx = sdl && sdl.audioContext;
      if (!ctx) return;
      // SDL's own start-up hook resumes the context at the page's first key
      // or touch, whatever the game wants then: whoever changes its state,
      // it is set again to what the game and the page want.
      if (!TW.audioWatched) {
        TW.audioWatched = true;
        ctx.addEventListener('statechange', TW.applyAudio);
      }
      var on = TW.audioWanted && !document.hidden;
      if (on && ctx.state === 'suspended') ctx.resume();
      else if (!on && ctx.state === 'running') ctx.suspend();
    },
    // Pushes an event and wakes a sleeping wait.
    push: function(event) {
      TW.queue.push(event);
      if (TW.wake) TW.wake();
    },
  },

  // SDL's audio, built from source, calls these two from its own JavaScript
  // (they are not pulled in by name there).
  tamoril_web_open__deps: ['$TW', '$autoResumeAudioContext', '$dynCall'],
  tamoril_web_open: function(width, height) {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    TW.canvas = canvas;
    canvas.width = width;
    canvas.height = height;
    // A low-latency canvas: its changes go to the screen without a whole
    // compositor frame of the page each time. The game changes a few small
    // tiles ten times a second in a round (the coins), and each of those
    // frames cost the browser about 6 ms of processor time; with this, about
    // half as much. Browsers that do not know the option ignore it.
    TW.ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});
    TW.ctx.imageSmoothingEnabled = false;
    // Any button; the game's own picture is the only target. Pointer events
    // carry fractional CSS pixels, which map exactly to game pixels however
    // the page scales the canvas.
    canvas.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      TW.gesture = true;
      var r = canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      var x = Math.floor((e.clientX - r.left) * width / r.width);
      var y = Math.floor((e.clientY - r.top) * height / r.height);
      if (x < 0 || y < 0 || x >= width || y >= height) return;
      var button = e.button === 2 ? 1 : e.button === 1 ? 2 : 0;  // left, right, middle
      TW.push([0, x, y, button]);
    });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // A press anywhere else on the page counts as the gesture that lets sound start.
    document.addEventListener('pointerdown', function() { TW.gesture = true; }, true);
    document.addEventListener('keydown', function() { TW.gesture = true; }, true);
    // The browser may drop a canvas's pixels (to save memory, in a background
    // tab); when it gives them back blank, the game repaints.
    canvas.addEventListener('contextrestored', function() { TW.push([1, 0, 0, 0]); });
    document.addEventListener('visibilitychange', TW.applyAudio);
  },

  tamoril_web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  tamoril_web_poll__deps: ['$TW'],
  tamoril_web_poll: function(out) {
    if (TW.queue.length === 0) return 0;
    var e = TW.queue.shift();
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = e[i];
    return 1;
  },

  // Sleeps until an event waits or `timeoutMs` have passed (a negative
  // timeout: until an event). The program's stack is saved meanwhile (ASYNCIFY)
  // and the browser runs free.
  tamoril_web_wait__deps: ['$TW'],
  tamoril_web_wait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (TW.queue.length > 0) {
        wakeUp(1);
        return;
      }
      var timer = null;
      var done = false;
      var finish = function(result) {
        if (done) return;
        done = true;
        TW.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp(result);
      };
      // A press wakes the wait at once, inside the press's own handler, so that
      // what the press starts (sound among it) counts as the user's gesture.
      TW.wake = function() { finish(1); };
      if (timeoutMs >= 0) timer = setTimeout(function() { finish(0); }, timeoutMs);
    });
  },

  // Copies the rectangle (left, top)-(right, bottom) of the framebuffer
  // (0x00RRGGBB words, `width` a row) into the canvas.
  tamoril_web_present__deps: ['$TW'],
  tamoril_web_present: function(fb, width, left, top, right, bottom) {
    if (!TW.ctx) return;
    var w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return;
    var image = TW.ctx.createImageData(w, h);
    var dst = new Uint32Array(image.data.buffer);  // RGBA bytes: 0xAABBGGRR words
    var heap = HEAPU32;
    var o = 0;
    for (var y = top; y < bottom; ++y) {
      var p = (fb >> 2) + y * width + left;
      for (var x = 0; x < w; ++x) {
        var v = heap[p++];
        dst[o++] = 0xFF000000 | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
      }
    }
    TW.ctx.putImageData(image, left, top);
  },

  tamoril_web_time_of_day: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
  },

  // Runs or suspends SDL's audio context: a running one keeps the browser's
  // audio service and SDL's sample callback busy even in silence.
  // While the page is hidden it stays suspended, and runs again when the page
  // is shown if the game still wants it.
  tamoril_web_audio_running__deps: ['$TW'],
  tamoril_web_audio_running: function(on) {
    TW.audioWanted = !!on;
    TW.applyAudio();
  },

  // A clip started while the page is hidden is not played at all (rather
  // than heard late, when the page comes back).
  tamoril_web_sound_allowed__deps: ['$TW'],
  tamoril_web_sound_allowed: function() {
    return TW.gesture && !TW.muted && !document.hidden ? 1 : 0;
  },

  // The page's mute switch: Module.tamorilSetMuted(true or false).
  tamoril_web_bind_mute__deps: ['$TW'],
  tamoril_web_bind_mute: function() {
    TW.muted = !!Module['tamorilMuted'];
    Module['tamorilSetMuted'] = function(muted) {
      TW.muted = !!muted;
      Module['_tamoril_web_mute_changed'](TW.muted ? 1 : 0);
    };
  },

  // The page address's query parameter `name`, copied as text into `out` (at
  // most `size` bytes with its end). Returns its length, or -1 without it.
  tamoril_web_query_parameter: function(name, out, size) {
    var value = null;
    try {
      value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    } catch (e) {
      value = null;
    }
    if (value === null) return -1;
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
  },

  // The browser's language tag ("ja", "en-GB", ...) into `out`.
  tamoril_web_language: function(out, size) {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    stringToUTF8(tag, out, size);
  },

  tamoril_web_show_error: function(line) {
    var text = UTF8ToString(line);
    if (Module['tamorilShowError']) Module['tamorilShowError'](text);
    else console.error(text);
  },
});
