// The selection page in a real headless browser: `korvane serve` on a free loopback port with the demo
// catalogue, driven as a sales engineer would drive it.
//
//   node page.test.mjs KORVANE CATALOGUE OUTDIR
//
// Exits 0 when every check holds, 1 naming the first that does not. OUTDIR receives the screenshots.

import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const [korvane, catalogue, outDir] = process.argv.slice(2);
if (!korvane || !catalogue || !outDir) {
  console.error('usage: node page.test.mjs KORVANE CATALOGUE OUTDIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(korvane, ['--catalogue', catalogue, 'serve', '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ child, base: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`korvane serve ended with ${code}: ${out}`)));
  });
}

function cli(...args) {
  return JSON.parse(execFileSync(korvane, ['--catalogue', catalogue, ...args], { encoding: 'utf8' }));
}

const checks = [];
async function check(name, body) {
  try {
    await body();
    checks.push(`ok   ${name}`);
  } catch (error) {
    checks.push(`FAIL ${name}: ${error.message}`);
    throw error;
  }
}

const { child, base } = await startServer();
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
});
let failed = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const consoleErrors = [];
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  // A refused request is logged by the browser itself; the bad-number check makes one on purpose.
  page.on('console', (m) => m.type() === 'error' && !m.text().startsWith('Failed to load resource') && consoleErrors.push(m.text()));

  await page.goto(base, { waitUntil: 'networkidle0' });

  await check('the form has a label for every input', async () => {
    const unlabelled = await page.$$eval('input, select', (els) =>
      els.filter((e) => !document.querySelector(`label[for="${e.id}"]`)).map((e) => e.id || e.name));
    assert.deepEqual(unlabelled, []);
  });

  await check('a duty point typed in lists the same pumps in the same order as korvane select --json', async () => {
    await page.type('#flow', '100');
    await page.type('#head', '50');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#results tbody tr[data-pump]');
    const shown = await page.$$eval('#results tbody tr', (rows) => rows.map((r) => [r.dataset.pump, r.dataset.red]));
    const expected = cli('select', '--flow', '100', '--head', '50', '--json').candidates.map((c) => [c.name, String(c.bRed)]);
    assert.ok(expected.length > 0, 'the demo catalogue has candidates');
    assert.deepEqual(shown, expected);
    assert.match(page.url(), /[?&]flow=100&head=50/);
  });

  const first = await page.$eval('#results tbody tr', (r) => r.dataset.pump);
  await check('choosing the first pump shows its curve sheet, rating and motor', async () => {
    await page.click('#results tbody tr');
    await page.waitForSelector('#pump[data-ready="true"]');
    await page.waitForFunction(() => {
      const img = document.getElementById('sheet');
      return img.complete && img.naturalWidth > 300;
    });
    assert.equal(await page.$eval('#pump-name', (e) => e.textContent), first);
    const rating = cli('rate', first, '--flow', '100', '--head', '50', '--json');
    const efficiency = Number(await page.$eval('#rating', (e) => e.dataset.efficiency));
    assert.equal(efficiency, rating.spec.Efficiency);
    assert.ok(await page.$('#motor-facts dd'), 'the motor is shown');
    // One power unit on the page: the rating and the motor panel write powers alike, never in W.
    const facts = await page.$$eval('#rating dd, #motor-facts dd', (dds) => dds.map((d) => d.textContent));
    assert.ok(facts.some((t) => / kW$/.test(t)), facts.join(' | '));
    assert.ok(!facts.some((t) => / W$/.test(t)), facts.join(' | '));
    const labels = await page.$$eval('#rating dt', (dts) => dts.map((d) => d.textContent));
    assert.ok(labels.includes('Allowable flow') && labels.includes('Rated curve'), labels.join(' | '));
    assert.match(page.url(), new RegExp(`pump=${first}`));
    const pdf = await page.$eval('#sheet-pdf', (a) => a.href);
    const response = await fetch(pdf);
    assert.equal(response.headers.get('content-type'), 'application/pdf');
    assert.equal(Buffer.from(await response.arrayBuffer()).subarray(0, 5).toString(), '%PDF-');
    const offer = await fetch(await page.$eval('#datasheet-pdf', (a) => a.href));
    assert.equal(offer.headers.get('content-type'), 'application/pdf');
  });
  await page.screenshot({ path: path.join(outDir, 'selection.png'), fullPage: true });

  await check('sorting by a column reorders the rows and says so', async () => {
    await page.click('th[data-key="efficiency"] button');
    const values = await page.$$eval('#results tbody tr .efficiency', (tds) => tds.map((t) => Number(t.textContent)));
    assert.deepEqual(values, [...values].sort((a, b) => a - b));
    assert.equal(await page.$eval('th[data-key="efficiency"]', (t) => t.getAttribute('aria-sort')), 'ascending');
    await page.click('th[data-key="rank"] button');
  });

  await check('switching the flow unit converts the typed number', async () => {
    await page.select('#flow-unit', 'USgpm');
    const value = Number(await page.$eval('#flow', (e) => e.value));
    const expected = cli('convert', '100', 'USgpm', '--back', '--json').result;
    assert.ok(Math.abs(value - expected) < 1e-3 * expected, `${value} USgpm against ${expected}`);
    assert.match(page.url(), /flow-unit=USgpm/);
    // The same duty point in the new unit ranks the same pumps.
    await page.keyboard.press('Tab');
    await page.click('#select-button');
    await page.waitForFunction((n) => document.querySelectorAll('#results tbody tr').length === n, {},
      (await page.$$('#results tbody tr')).length);
  });

  await check('the address opens straight into its results', async () => {
    const again = await browser.newPage();
    await again.goto(`${base}?flow=100&head=50&pump=${first}`, { waitUntil: 'networkidle0' });
    await again.waitForSelector('#pump[data-ready="true"]');
    assert.equal(await again.$eval('#pump-name', (e) => e.textContent), first);
    await again.close();
  });

  await check('a list cut at its limit offers the rest of the ranking', async () => {
    const all = cli('select', '--flow', '100', '--head', '50', '--json').candidates.length;
    await page.$eval('#limit', (e) => { e.value = '1'; });
    await page.click('#select-button');
    await page.waitForFunction(() => document.querySelectorAll('#results tbody tr').length === 1 &&
      !document.getElementById('results-more').hidden);
    assert.match(page.url(), /[?&]limit=1/);
    await page.click('#all-button');
    await page.waitForFunction((n) => document.querySelectorAll('#results tbody tr').length === n, {}, all);
    assert.equal(await page.$eval('#limit', (e) => e.value), 'all');
    await page.$eval('#limit', (e) => { e.value = ''; });
  });

  await check('a bad number is explained and marked', async () => {
    await page.$eval('#head', (e) => { e.value = ''; });
    await page.type('#head', '5O');
    await page.click('#select-button');
    await page.waitForSelector('#message:not([hidden])');
    const message = await page.$eval('#message', (e) => e.textContent);
    assert.match(message, /head: '5O' is not a number/);
    assert.equal(await page.$eval('#head', (e) => e.getAttribute('aria-invalid')), 'true');
  });

  await check('the coverage tab draws a chart', async () => {
    await page.click('#tab-coverage');
    await page.click('#coverage-button');
    await page.waitForFunction(() => {
      const img = document.getElementById('coverage');
      return !img.hidden && img.complete && img.naturalWidth > 300;
    });
    await page.screenshot({ path: path.join(outDir, 'coverage.png') });
  });

  await check('a narrow window keeps the page usable', async () => {
    const narrow = await browser.newPage();
    await narrow.setViewport({ width: 420, height: 800 });
    await narrow.goto(`${base}?flow=100&head=50&pump=${first}`, { waitUntil: 'networkidle0' });
    await narrow.waitForSelector('#pump[data-ready="true"]');
    const overflow = await narrow.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 1, `the page is ${overflow} px wider than the window`);
    await narrow.screenshot({ path: path.join(outDir, 'narrow.png'), fullPage: true });
    await narrow.close();
  });

  await check('the page reported no script errors', async () => assert.deepEqual(consoleErrors, []));
} catch {
  failed = true;
} finally {
  await browser.close();
  child.kill('SIGTERM');
}
console.log(checks.join('\n'));
console.log(`screenshots in ${outDir}`);
process.exit(failed ? 1 : 0);
