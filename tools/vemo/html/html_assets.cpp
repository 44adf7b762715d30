// The style sheet and the search script of vemo html's sites. The colours of the fields are
// light tints of a palette that colour-blind readers tell apart; black text on them stays
// readable on screen and in print, and the outlines tell the kinds apart without colour.
#include "html_assets.h"

namespace vemo {

// The include of html_assets.h has to stay: a const array at namespace scope is private to its
// source file unless an extern declaration comes before it. Order matters in the drawing rules:
// they have equal specificity, so the later one wins. That is how .continued, placed last,
// replaces the dashes set by .union, .reference or .gap, while its fill still comes from the rule
// of its kind. The nodes table is styled by position: columns 2 to 7 do not wrap and column 8 has
// a minimum width, so a column inserted there shifts these rules.
const char kHtmlStyleSheet[] = R"css(/* vemo html */
body { font: 15px/1.45 sans-serif; color: #111; background: #fff; margin: 0; }
header { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; justify-content: space-between;
  padding: 0.5em 1.5em; border-bottom: 1px solid #999; background: #f4f4f4; }
main { padding: 0 1.5em 2em; }
h1 { font-size: 1.6em; margin: 0.6em 0 0.3em; overflow-wrap: anywhere; }
h2 { font-size: 1.25em; margin-top: 1.6em; border-bottom: 1px solid #ccc; }
h3 { font-size: 1.05em; margin-top: 1.4em; overflow-wrap: anywhere; }
h4 { font-size: 0.95em; margin: 1em 0 0.3em; }
a { color: #0b4f8a; }
.crumbs ol { list-style: none; display: flex; flex-wrap: wrap; gap: 0.4em; margin: 0.4em 0; padding: 0; }
.crumbs li + li::before { content: "\203A"; margin-right: 0.4em; color: #555; }
.crumbs li { overflow-wrap: anywhere; max-width: 40em; }
.facts { color: #333; overflow-wrap: anywhere; }
.note { color: #7a3000; }
table { border-collapse: collapse; margin: 0.5em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top;
  overflow-wrap: anywhere; }
th { background: #eee; white-space: nowrap; }
table.nodes td:nth-child(n+2):nth-child(-n+7) { white-space: nowrap; }
table.nodes td:nth-child(8) { min-width: 10em; }
td code { font-size: 0.9em; }
.indent { display: inline-block; width: 1.2em; }
ul.names { margin: 0.2em 0 0; padding-left: 1.2em; font-size: 0.9em; }
figure.drawing { margin: 0.5em 0 1em; overflow-x: auto; }
form.search { position: relative; margin: 0.4em 0; }
form.search input { font: inherit; width: 22em; max-width: 70vw; padding: 0.2em 0.4em; }
#search-status { margin: 0.2em 0 0; font-size: 0.85em; color: #333; min-height: 1em; }
#search-results { position: absolute; right: 0; z-index: 2; background: #fff; border: 1px solid #999;
  margin: 0; padding: 0.3em 0.6em 0.3em 2.2em; width: 30em; max-width: 90vw; max-height: 70vh;
  overflow-y: auto; overflow-wrap: anywhere; }
#search-results:empty { display: none; }
#search-results .where { color: #444; font-size: 0.85em; margin-left: 0.4em; }
svg.layout { display: block; font-family: sans-serif; }
svg.layout text { font-size: 12px; fill: #000; text-anchor: middle; }
svg.layout text.number { font-size: 11px; fill: #333; }
svg.layout text.type { font-size: 10px; fill: #222; }
svg.layout text.heading { text-anchor: start; font-weight: bold; }
svg.layout rect.byte, svg.layout rect.bit { fill: #fafafa; stroke: #555; }
svg.layout rect.gap { fill: #fff; stroke: #555; stroke-dasharray: 2 3; }
svg.layout .field rect { stroke: #222; stroke-width: 1; }
svg.layout .struct rect { fill: #e4e4e4; }
svg.layout .union rect { fill: #f3f3f3; stroke-dasharray: 6 3; }
svg.layout .alternative rect { stroke-dasharray: 6 3; }
svg.layout .array rect { fill: #f9f3b0; }
svg.layout .integer rect { fill: #cde6f6; }
svg.layout .enum rect { fill: #f7dba0; }
svg.layout .float rect { fill: #b5e2d2; }
svg.layout .bitfield rect { fill: #edcade; }
svg.layout .reference rect { fill: #f4c6a6; stroke-dasharray: 8 3 2 3; }
svg.layout .gap rect { fill: #fff; stroke-dasharray: 2 3; }
svg.layout .continued rect { stroke-dasharray: 1 2; }
@media print {
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  form.search { display: none; }
  header { background: none; }
}
)css";

// Typing during the load starts nothing new, yet nothing is lost: show reads the box when the
// index arrives, so it searches the latest text. An index entry is an array in the order kind,
// name, where, href, and its writer must keep that order. For the text "low", "Low" ranks 0,
// "lowest" 1 and "below" 2, since both sides are compared in lower case. Each rank keeps at most
// 50 entries while count goes on, so 60 matches read "60 found, the first 50 shown." Clearing the
// list leaves it empty, which the style sheet hides.
const char kHtmlSearchScript[] =
    R"js(// The search box of a vemo html site: finds every name of the index that the command wrote
// (search-index.js, loaded on the first search so that pages open fast). Results are made with
// text nodes only, so a name is never read as markup.
(function () {
  "use strict";
  var LIMIT = 50;
  var entries = null;
  var loading = false;
  var form, input, status, list;

  function load(then) {
    if (entries !== null) { then(); return; }
    if (loading) return;
    loading = true;
    status.textContent = "Loading the index\u2026";
    var script = document.createElement("script");
    script.src = "search-index.js";
    script.onload = function () {
      var index = window.vemoSearchIndex || { entries: [] };
      entries = index.entries.map(function (e) {
        return { kind: e[0], name: e[1], where: e[2], href: e[3], key: e[1].toLowerCase() };
      });
      then();
    };
    script.onerror = function () { status.textContent = "The search index could not be loaded."; };
    document.head.appendChild(script);
  }

  // Matches whose name is the text come first, then those that start with it, then the rest.
  function find(text) {
    var ranks = [[], [], []];
    var count = 0;
    for (var i = 0; i < entries.length; i++) {
      var at = entries[i].key.indexOf(text);
      if (at < 0) continue;
      count++;
      var rank = entries[i].key.length === text.length ? 0 : at === 0 ? 1 : 2;
      if (ranks[rank].length < LIMIT) ranks[rank].push(entries[i]);
    }
    return { count: count, shown: ranks[0].concat(ranks[1], ranks[2]).slice(0, LIMIT) };
  }

  function item(entry) {
    var li = document.createElement("li");
    var a = document.createElement("a");
    a.href = entry.href;
    a.textContent = entry.name;
    var where = document.createElement("span");
    where.className = "where";
    where.textContent = entry.kind + " \u00b7 " + entry.where;
    li.appendChild(a);
    li.appendChild(where);
    return li;
  }

  function show() {
    var text = input.value.trim().toLowerCase();
    list.textContent = "";
    if (text === "") { status.textContent = ""; return; }
    var found = find(text);
    status.textContent = found.count === 0 ? "Nothing found." :
      found.count > found.shown.length ? found.count + " found, the first " + found.shown.length + " shown." :
      found.count + " found.";
    found.shown.forEach(function (entry) { list.appendChild(item(entry)); });
  }

  document.addEventListener("DOMContentLoaded", function () {
    form = document.querySelector("form.search");
    input = document.getElementById("search");
    status = document.getElementById("search-status");
    list = document.getElementById("search-results");
    if (!form || !input || !status || !list) return;
    input.addEventListener("input", function () { load(show); });
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      var first = list.querySelector("a");
      if (first) window.location.href = first.href;
    });
  });
})();
)js";

}  // namespace vemo
