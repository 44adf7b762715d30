// The site of the sample resource set in headless Chromium: every page loads from file:// and
// from a web server with no console error and no failed or foreign request; the layout of
// UNVTzone_status is drawn with one box per byte and each field over its bytes; the search box
// finds a field and a German string; screenshots of the index, a type page and the device's
// page are written for a reviewer.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { pathToFileURL } from "node:url";
import { closeBrowser, launchBrowser, serve, temporaryDirectory, vemo, watchedPage } from "./browser.mjs";

const kDevice = "80:01:2A:10:20:30:40:01";

describe("the samples' site", () => {
  let work, site, browser, pages, index;

  before(async () => {
    work = temporaryDirectory("vemo-html-samples-");
    const samples = path.join(work, "samples");
    // The samples without a catalog a user's run may have left in them: copied, it would be
    // one made for another folder.
    fs.cpSync(process.env.VEMO_SAMPLES, samples,
      { recursive: true, filter: (from) => path.basename(from) !== "VEMO.CAT" });
    vemo(["catalog", samples, "--add-dir", path.join(samples, "user"), "--refresh"]);
    site = path.join(work, "site");
    vemo(["html", samples, "-o", site, "--device", kDevice]);
    pages = fs.readdirSync(site).filter((name) => name.endsWith(".html")).sort();
    index = JSON.parse(fs.readFileSync(path.join(site, "search-index.json"), "utf8")).entries;
    browser = await launchBrowser();
  });

  after(async () => {
    if (browser) await closeBrowser(browser);
    fs.rmSync(work, { recursive: true, force: true });
  });

  const fileUrl = (name) => pathToFileURL(path.join(site, name)).href;
  const pageOf = (kind, name) => index.find((entry) => entry[0] === kind && entry[1] === name)[3];

  async function visitAll(base) {
    for (const name of pages) {
      const page = await watchedPage(browser, base);
      await page.goto(base + name, { waitUntil: "load" });
      assert.deepEqual(page.problems, [], name);
      await page.close();
    }
  }

  it("loads every page from file:// with no error and no request outside the site", async () => {
    assert.ok(pages.length >= 15, pages.join(" "));
    await visitAll(pathToFileURL(site).href + "/");
  });

  it("loads every page from a web server the same way, and searches there too", async () => {
    const { server, origin } = await serve(site);
    try {
      await visitAll(origin + "/");
      const page = await watchedPage(browser, origin + "/");
      await page.goto(origin + "/" + pageOf("type", "UNVTzone_status"));
      const found = await search(page, "zone_status");
      assert.deepEqual(found.map((r) => r.name), ["UNVTzone_status"]);
      assert.deepEqual(page.problems, []);
      await page.close();
    } finally {
      server.close();
    }
  });

  it("draws UNVTzone_status with one box per byte and each field over its bytes", async () => {
    const page = await watchedPage(browser, "file://");
    await page.goto(fileUrl(pageOf("type", "UNVTzone_status")));
    const drawing = await page.evaluate(() => {
      const svg = document.querySelector("svg.layout");
      const box = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
      };
      return {
        title: svg.querySelector("title").textContent,
        labelledBy: svg.getAttribute("aria-labelledby"),
        bytes: [...svg.querySelectorAll("rect.byte")].map((rect) =>
          ({ byte: Number(rect.dataset.byte), ...box(rect) })),
        numbers: [...svg.querySelectorAll("text.number")].map((text) =>
          ({ text: text.textContent, ...box(text) })),
        fields: [...svg.querySelectorAll("g.field")].map((g) => ({
          label: g.querySelector("text.label").textContent,
          title: g.querySelector("title").textContent,
          rect: box(g.querySelector("rect")),
          text: box(g.querySelector("text.label")),
        })),
      };
    });
    assert.deepEqual(page.problems, []);
    assert.match(drawing.title, /UNVTzone_status: 12 bytes/);
    assert.equal(drawing.labelledBy.split(" ").length, 2);
    assert.deepEqual(drawing.bytes.map((b) => b.byte), [...Array(12).keys()]);
    drawing.bytes.forEach((b, i) => {
      // Byte numbers stand above their boxes, the boxes in one row left to right.
      assert.equal(drawing.numbers[i].text, String(i));
      assert.ok(drawing.numbers[i].bottom <= b.top + 1);
      assert.ok(Math.abs((drawing.numbers[i].left + drawing.numbers[i].right) / 2 - (b.left + b.right) / 2) < 1);
      if (i > 0) assert.ok(b.left > drawing.bytes[i - 1].right - 1 && b.top === drawing.bytes[0].top);
    });
    const expected = { UNVTzone_status: [0, 12], zone: [0, 1], temperature: [1, 2], mode: [3, 1], energy: [4, 8] };
    assert.deepEqual(drawing.fields.map((f) => f.label).sort(), Object.keys(expected).sort());
    const root = drawing.fields.find((f) => f.label === "UNVTzone_status").rect;
    for (const field of drawing.fields) {
      const [offset, size] = expected[field.label];
      const first = drawing.bytes[offset], last = drawing.bytes[offset + size - 1];
      assert.ok(Math.abs(field.rect.left - first.left) <= 2, `${field.label} starts at byte ${offset}`);
      assert.ok(Math.abs(field.rect.right - last.right) <= 2, `${field.label} ends at byte ${offset + size - 1}`);
      assert.ok(field.rect.top >= first.bottom, `${field.label} lies below the ruler`);
      if (field.label !== "UNVTzone_status") assert.ok(field.rect.top >= root.bottom, `${field.label} below its structure`);
      assert.ok(field.text.left >= field.rect.left && field.text.right <= field.rect.right &&
        field.text.top >= field.rect.top && field.text.bottom <= field.rect.bottom, `${field.label} label in its box`);
      assert.ok(Math.abs((field.text.left + field.text.right) / 2 - (field.rect.left + field.rect.right) / 2) < 1.5);
      assert.match(field.title, new RegExp(`^${field.label}: `));
    }
    await page.close();
  });

  async function search(page, text) {
    await page.click("#search", { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.type("#search", text);
    await page.waitForFunction(() => /found/.test(document.getElementById("search-status").textContent));
    return page.$$eval("#search-results li", (items) => items.map((li) =>
      ({ name: li.querySelector("a").textContent, href: li.querySelector("a").getAttribute("href"),
        where: li.querySelector(".where").textContent })));
  }

  it("finds a field and a German string with the search box, from file://", async () => {
    const page = await watchedPage(browser, "file://");
    await page.goto(fileUrl("index.html"));
    const fields = await search(page, "temperature");
    const field = fields.find((r) => r.name === "temperature" && r.where.includes("UNVTzone_status"));
    assert.ok(field, JSON.stringify(fields));
    assert.equal(field.href, pageOf("type", "UNVTzone_status"));
    const strings = await search(page, "lüftung");
    const german = strings.find((r) => r.where.startsWith("string"));
    assert.ok(german, JSON.stringify(strings));
    assert.equal(german.name, "Betriebsart Heizung, Lüftung, Klima");
    assert.match(german.where, /deu/);
    await Promise.all([page.waitForNavigation(), page.click("#search-results a")]);
    const row = await page.evaluate(() => document.getElementById(location.hash.slice(1))
      .closest("tr").textContent);
    assert.match(row, /Lüftung/);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  it("writes screenshots of the index, a type page and the device page", async () => {
    const out = process.env.VEMO_SCREENSHOTS;
    fs.mkdirSync(out, { recursive: true });
    const shots = { "index.png": "index.html", "type-UNVTzone_status.png": pageOf("type", "UNVTzone_status"),
      "device.png": "device-80012A1020304001.html" };
    for (const [file, name] of Object.entries(shots)) {
      const page = await watchedPage(browser, "file://");
      await page.goto(fileUrl(name));
      // The device's page is long: its first screens show the device's own types.
      const device = file === "device.png";
      if (device) await page.setViewport({ width: 1280, height: 1600 });
      await page.screenshot({ path: path.join(out, file), fullPage: !device });
      await page.close();
      const png = fs.readFileSync(path.join(out, file));
      assert.equal(png.subarray(1, 4).toString(), "PNG");
    }
  });
});
