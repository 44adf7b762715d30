// Runs the browser tests of vemo html (every *.test.mjs beside this file) with Node's test
// runner. Without Chromium they are skipped (exit status 77, which CTest counts as skipped);
// without puppeteer-core they fail, since scripts/install-deps.sh installs both.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { findChromium } = await import("./browser.mjs").catch((error) => {
  console.error(`vemo html browser tests: puppeteer-core is missing (${error.message}); ` +
    "run scripts/install-deps.sh");
  process.exit(1);
});
if (!findChromium()) {
  console.log("vemo html browser tests skipped: no chromium on PATH and VEMO_CHROMIUM not set");
  process.exit(77);
}
for (const name of ["VEMO_PROGRAM", "VEMO_SAMPLES", "VEMO_SCREENSHOTS"]) {
  if (!process.env[name]) {
    console.error(`vemo html browser tests: ${name} is not set`);
    process.exit(1);
  }
}
const tests = fs.readdirSync(here).filter((name) => name.endsWith(".test.mjs")).map((name) => path.join(here, name));
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...tests], { stdio: "inherit" });
process.exit(run.status ?? 1);
