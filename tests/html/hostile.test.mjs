// A hostile resource set in headless Chromium: names and strings with markup, quotes and
// Latin-1 letters, names as long as a file can store them, a type of 36 fields and a language
// file of 65,535 strings. Every page renders the texts as they are stored with no script run
// and no element made from them, the drawing keeps every label inside its box, and the pages
// and the search finish within their time limits (the bounds, not a measurement).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { pathToFileURL } from "node:url";
import { closeBrowser, launchBrowser, temporaryDirectory, vemo, watchedPage } from "./browser.mjs";

const kStrings = 65535;
const kInjections = [
  "<img src=x onerror=\"window.__injected=1\">",
  "\"><script>window.__injected=2</script>",
  "</title><svg onload=\"window.__injected=3\">",
];
const kLong = ("<b>&amp;\"'" + "W".repeat(300)).slice(0, 255);

// The sample's description of a kind, with its entries replaced.
function describeFile(sample, replace) {
  const description = JSON.parse(vemo(["show", "--json", sample]));
  return JSON.stringify({ ...description, ...replace });
}

// An array of structures: every element a cell of its own, the first one with its fields.
const kRecords = { name: "records", type: "struct", obsolete: 0, members: [
  { name: "n", type: "unsigned_char", minimum: 0, maximum: 3 },
  { name: "rows", type: "array", count: 3, element: { type: "struct", members: [
    { name: "a", type: "unsigned_char", minimum: 0, maximum: 1 },
    { name: "b", type: "signed_long", minimum: 0, maximum: 1 }] } },
] };

function hostileTypes() {
  const fields = [...Array(36).keys()].map((i) => i % 2 === 0
    ? { name: `f${i}<i>&"'`, type: "unsigned_char", minimum: 0, maximum: 9 }
    : { name: `field_${i}\u00fc`, type: "signed_long", minimum: -5, maximum: 5 });
  return {
    nvts: [
      { name: kInjections[0], type: "struct", members: fields, obsolete: 0 },
      { name: kInjections[1], type: "unsigned_char", minimum: 0, maximum: 1, obsolete: 0 },
      { name: kLong, type: "struct", obsolete: 0, members: [
        { name: kLong, type: "unsigned_char", minimum: 0, maximum: 1 },
        { name: kInjections[2], type: "array", count: 300, element: { type: "unsigned_char", minimum: 0, maximum: 1 } },
      ] },
      kRecords,
    ],
    cpts: [],
    enum_sets: [{ tag: kInjections[2], file_name: "x.htm", members: [{ value: 1, name: kInjections[0] }] }],
  };
}

function hostileStrings() {
  const strings = [...Array(kStrings).keys()].map((i) => `text ${i + 1}`);
  strings[0] = kInjections[1];
  strings[1] = "Gr\u00fc\u00dfe & \"Anf\u00fchrung\" <i>";
  return { strings };
}

describe("a hostile resource set", () => {
  let work, site, browser, index;

  before(async () => {
    work = temporaryDirectory("vemo-html-hostile-");
    const set = path.join(work, "set");
    fs.mkdirSync(set);
    const samples = process.env.VEMO_SAMPLES;
    for (const [name, sample, replace] of [["STANDARD.TYP", "STANDARD.TYP", hostileTypes()],
      ["STANDARD.ENU", "STANDARD.ENU", hostileStrings()]]) {
      const description = path.join(work, `${name}.json`);
      fs.writeFileSync(description, describeFile(path.join(samples, sample), replace));
      vemo(["build", description, "-o", path.join(set, name)]);
    }
    site = path.join(work, "site");
    vemo(["html", set, "-o", site], { timeout: 300000 });
    index = JSON.parse(fs.readFileSync(path.join(site, "search-index.json"), "utf8")).entries;
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await closeBrowser(browser);
    fs.rmSync(work, { recursive: true, force: true });
  });

  async function open(name) {
    const page = await watchedPage(browser, "file://");
    await page.goto(pathToFileURL(path.join(site, name)).href, { timeout: 120000 });
    return page;
  }

  // Nothing that the texts hold became a script, an element or a handler.
  async function assertNothingInjected(page, name, scripts = ["search.js"]) {
    const found = await page.evaluate(() => ({
      injected: window.__injected ?? null,
      scripts: [...document.scripts].map((s) => s.getAttribute("src")),
      images: document.images.length,
      handlers: [...document.querySelectorAll("*")].filter((e) => [...e.attributes]
        .some((a) => a.name.startsWith("on"))).length,
      italics: document.querySelectorAll("i, b").length,
    }));
    assert.deepEqual(found, { injected: null, scripts, images: 0, handlers: 0, italics: 0 }, name);
    assert.deepEqual(page.problems, [], name);
  }

  it("shows every name and string as stored on every page, with no script injected", async () => {
    const pages = fs.readdirSync(site).filter((name) => name.endsWith(".html"));
    for (const name of pages) {
      const page = await open(name);
      await assertNothingInjected(page, name);
      await page.close();
    }
    const type = await open(index.find((e) => e[0] === "type" && e[1] === "SNVT" + kInjections[0])[3]);
    assert.equal(await type.$eval("h1", (h) => h.textContent), "SNVT" + kInjections[0]);
    assert.equal(await type.title(), "SNVT" + kInjections[0] + " - vemo html");
    const cells = await type.$$eval("table.nodes td:first-child", (tds) => tds.map((td) => td.textContent));
    assert.ok(cells.includes("f0<i>&\"'") && cells.includes("field_1\u00fc"), cells.join("|"));
    await type.close();
  });

  it("keeps every label of a 36-field type and of very long names inside its box", async () => {
    for (const name of ["SNVT" + kInjections[0], "SNVT" + kLong]) {
      const page = await open(index.find((e) => e[0] === "type" && e[1] === name)[3]);
      const boxes = await page.$$eval("svg.layout g.field", (groups) => groups.map((g) => {
        const rect = g.querySelector("rect").getBoundingClientRect();
        const text = g.querySelector("text.label").getBoundingClientRect();
        return { rect: [rect.left, rect.right], text: [text.left, text.right], label: g.querySelector("text.label").textContent };
      }));
      const fields = name.includes("img") ? 37 : 2 + 1 + 4;  // root, members, elements and gap
      assert.ok(boxes.length >= fields, `${boxes.length} boxes`);
      for (const box of boxes) {
        assert.ok(box.text[0] >= box.rect[0] - 0.5 && box.text[1] <= box.rect[1] + 0.5, JSON.stringify(box));
      }
      const width = await page.evaluate(() => document.querySelector("svg.layout").getBoundingClientRect().width);
      assert.ok(width <= 1100, `drawing ${width} px wide`);
      // The array of 300 is collapsed: its first two, its last and one cell for the rest.
      if (name.includes("W")) assert.ok(boxes.some((b) => b.label === "297 more"));
      await page.close();
    }
  });

  it("draws each element of an array of structures, the first with its fields", async () => {
    const page = await open(index.find((e) => e[0] === "type" && e[1] === "SNVTrecords")[3]);
    const drawing = await page.evaluate(() => {
      const svg = document.querySelector("svg.layout");
      const left = (e) => e.getBoundingClientRect().left;
      return {
        bytes: [...svg.querySelectorAll("rect.byte")].map(left),
        fields: Object.fromEntries([...svg.querySelectorAll("g.field")].map((g) =>
          [g.querySelector("text.label").textContent, left(g.querySelector("rect"))])),
      };
    });
    assert.equal(drawing.bytes.length, 10);
    assert.deepEqual(Object.keys(drawing.fields).sort(), ["SNVTrecords", "[0]", "[1]", "[2]", "a", "b", "n", "rows"]);
    // rows starts at byte 1; element i at 1 + 3i; the first element's fields at bytes 1 and 2.
    const at = (byte) => drawing.bytes[byte];
    assert.deepEqual([drawing.fields["[0]"], drawing.fields["[1]"], drawing.fields["[2]"]], [at(1), at(4), at(7)]);
    assert.deepEqual([drawing.fields.a, drawing.fields.b], [at(1), at(2)]);
    await page.close();
  });

  it("renders the 65,535 strings and searches an index of as many entries", async () => {
    assert.ok(index.length > kStrings, `${index.length} entries`);
    const page = await open("strings-1.html");
    assert.equal(await page.evaluate(() => document.querySelectorAll("table.strings tbody tr").length), kStrings);
    await assertNothingInjected(page, "strings-1.html");
    await page.type("#search", "text 65535");
    await page.waitForFunction(() => /found/.test(document.getElementById("search-status").textContent),
      { timeout: 60000 });
    const names = await page.$$eval("#search-results a", (links) => links.map((a) => a.textContent));
    assert.deepEqual(names, ["text 65535"]);
    await page.click("#search", { clickCount: 3 });
    await page.type("#search", "<script>");
    await page.waitForFunction(() => document.querySelector("#search-results a")?.textContent.includes("<script>"),
      { timeout: 60000 });
    await assertNothingInjected(page, "search results", ["search.js", "search-index.js"]);
    await page.close();
  });
});
