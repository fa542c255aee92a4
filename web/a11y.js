// What a screen reader reads of the game: the canvas is one picture, so each control a finger can touch
// now is a real page element lying at its rectangle (a button, a check box, a text box), named as the game
// names it and aria-disabled while it is dark; activating one (a screen reader's double tap, a click,
// Enter or Space on a keyboard) taps its node through the game's pointer path. Focus moves into a popup as
// it comes up and back when it goes. The table's sentences arrive in two live regions, polite for the
// play and assertive for alerts. The game sends the controls only when they changed (Module.tabloraA11y).
// With the system's reduced motion the game starts with calm motion.
(function () {
  "use strict";
  var Module = window.Module;
  if (!Module) return;
  var canvas = Module.canvas || document.getElementById("canvas");

  if (window.matchMedia && matchMedia("(prefers-reduced-motion: reduce)").matches) Module.arguments.push("--calm-motion");

  var style = document.createElement("style");
  style.textContent =
    "#a11y{position:fixed;left:0;top:0;width:0;height:0;z-index:3}" +
    "#a11y .ctl{position:fixed;margin:0;padding:0;border:0;background:transparent;color:transparent;font-size:1px;" +
    "overflow:hidden;pointer-events:none;border-radius:6px;-webkit-appearance:none;appearance:none}" +
    "#a11y .ctl:focus{outline:none}#a11y .ctl:focus-visible{box-shadow:0 0 0 3px #fbe08a,0 0 0 6px #1e2233}" +
    "#a11y .said{position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;clip-path:inset(50%)}";
  document.head.appendChild(style);
  var root = document.createElement("div");
  root.id = "a11y";
  var polite = document.createElement("div"), alert = document.createElement("div");
  polite.className = alert.className = "said";
  polite.id = "a11y-said";
  polite.setAttribute("role", "log");
  polite.setAttribute("aria-live", "polite");
  alert.id = "a11y-alert";
  alert.setAttribute("role", "alert");
  alert.setAttribute("aria-live", "assertive");
  root.appendChild(polite);
  root.appendChild(alert);
  document.body.appendChild(root);
  if (canvas) canvas.setAttribute("aria-hidden", "true");

  var elements = {}; // id -> element
  var groups = {};   // groups shown at the last update
  var returnTo = {}; // group -> id of the element that had the focus when it came up

  function activate(id) {
    if (Module._tablora_a11y_activate) Module.ccall("tablora_a11y_activate", null, ["string"], [id]);
  }

  function make(c) {
    var el = document.createElement(c.role === "button" ? "button" : "div");
    el.className = "ctl";
    if (c.role === "button") el.type = "button";
    else el.setAttribute("role", c.role);
    el.tabIndex = 0;
    el.dataset.id = c.id;
    el.addEventListener("click", function (e) {
      e.preventDefault();
      if (el.getAttribute("aria-disabled") !== "true") activate(el.dataset.id);
    });
    // Enter and Space act on the element only: the game's keyboard play must not hear them as well.
    ["keydown", "keyup", "keypress"].forEach(function (t) {
      el.addEventListener(t, function (e) {
        if (e.key !== "Enter" && e.key !== " ") return;
        e.stopPropagation();
        if (t === "keydown" && el.tagName !== "BUTTON") { e.preventDefault(); el.click(); }
      });
    });
    return el;
  }

  // box: the canvas's rectangle, read once per update before any element moves (a read after a write
  // makes the browser lay the page out again, once per control, inside the game's frame).
  function place(el, c, box) {
    var sx = box.width / canvas.width, sy = box.height / canvas.height;
    el.style.left = (box.left + c.x * sx).toFixed(1) + "px";
    el.style.top = (box.top + c.y * sy).toFixed(1) + "px";
    el.style.width = Math.max(1, c.w * sx).toFixed(1) + "px";
    el.style.height = Math.max(1, c.h * sy).toFixed(1) + "px";
  }

  function controls(list) {
    var seen = {}, nowGroups = {}, focused = document.activeElement;
    var focusedId = focused && focused.dataset ? focused.dataset.id : null;
    var prev = null, box = canvas.getBoundingClientRect();
    list.forEach(function (c) {
      var el = elements[c.id];
      if (!el || el.getAttribute("role") !== (c.role === "button" ? null : c.role)) {
        if (el) el.remove();
        el = elements[c.id] = make(c);
      }
      if (el.getAttribute("aria-label") !== c.name) el.setAttribute("aria-label", c.name);
      el.setAttribute("aria-disabled", c.disabled ? "true" : "false");
      if (c.role === "checkbox") el.setAttribute("aria-checked", c.checked ? "true" : "false");
      place(el, c, box);
      // Reading order is the game's order.
      var want = prev ? prev.nextSibling : root.firstChild;
      if (want !== el) root.insertBefore(el, want);
      prev = el;
      seen[c.id] = true;
      if (c.group) nowGroups[c.group] = nowGroups[c.group] || c.id;
    });
    Object.keys(elements).forEach(function (id) {
      if (!seen[id]) { elements[id].remove(); delete elements[id]; }
    });
    // A popup that came up takes the focus; one that went gives it back.
    Object.keys(nowGroups).forEach(function (g) {
      if (groups[g]) return;
      returnTo[g] = focusedId;
      var first = elements[nowGroups[g]];
      if (first) first.focus();
    });
    Object.keys(groups).forEach(function (g) {
      if (nowGroups[g]) return;
      var back = returnTo[g] && elements[returnTo[g]];
      delete returnTo[g];
      var active = document.activeElement;
      if (active && active !== document.body && active.isConnected) return;
      // Where the focus was, or else the first control of the table.
      var firstTable = list.filter(function (c) { return !c.group; })[0];
      var target = back || (firstTable && elements[firstTable.id]);
      if (target) target.focus();
    });
    groups = nowGroups;
  }

  var kept = 8;
  function announce(text, assertive) {
    var region = assertive ? alert : polite;
    var p = document.createElement("p");
    p.textContent = text;
    region.appendChild(p);
    while (region.childNodes.length > kept) region.removeChild(region.firstChild);
  }

  Module.tabloraA11y = { controls: controls, announce: announce };
})();
