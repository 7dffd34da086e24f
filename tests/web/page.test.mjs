// The selection page in a real headless browser: `korvane serve` on a free loopback port with the demo
// catalogue, driven as a sales engineer would drive it.
//
//   node page.test.mjs KORVANE CATALOGUE OUTDIR
//
// Exits 0 when every check holds, 1 naming the first that does not. OUTDIR receives the screenshots.

import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const [korvane, catalogue, outDir] = process.argv.slice(2);
if (!korvane || !catalogue || !outDir) {
  console.error('usage: node page.test.mjs KORVANE CATALOGUE OUTDIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

function startServer(...extra) {
  return new Promise((resolve, reject) => {
    const child = spawn(korvane, ['--catalogue', catalogue, 'serve', '--port', '0', ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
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

// axe-core's findings on the page as it stands, one line per rule broken.
async function accessibility(page) {
  if (!(await page.evaluate(() => typeof window.axe !== 'undefined'))) await page.evaluate(axeSource);
  const result = await page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return result;
}

// A number as the page writes it ("1.234e+4" and "12,340.00" alike), for a check against the command line.
function numberIn(text) {
  return Number(String(text).replace(/[^0-9eE+\-.]/g, ''));
}

function near(shown, expected, digits, what) {
  const tolerance = Math.abs(expected) * 10 ** (1 - digits);
  assert.ok(Math.abs(shown - expected) <= tolerance, `${what}: the page shows ${shown}, the command line ${expected}`);
}

// A PDF with its creation time blanked: two writings of one document differ only there.
function undated(bytes) {
  return Buffer.from(bytes).toString('latin1').replace(/\/CreationDate \(D:[0-9]+Z\)/, '/CreationDate ()');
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

  const selectRequests = [];
  page.on('request', (r) => r.url().includes('/api/select?') && selectRequests.push(r.url()));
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
    // A large catalogue finds thousands: the page asks for the best 50 unless told otherwise.
    assert.match(selectRequests.at(-1), /[?&]limit=50(&|$)/);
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
    // Every figure of every pump is in sight: the NPSH and the defects are not cut off at the right.
    const cut = await narrow.$$eval('#results tbody td', (tds) =>
      tds.filter((td) => td.getBoundingClientRect().right > window.innerWidth + 1).map((td) => td.className));
    assert.deepEqual(cut, []);
    assert.deepEqual(await accessibility(narrow), []);
    await narrow.screenshot({ path: path.join(outDir, 'narrow.png'), fullPage: true });
    await narrow.close();
  });

  await check('the chosen pump\'s panels name every figure with its unit, powers in one unit', async () => {
    const labels = await page.$$eval('#rating dt, #motor-facts dt, #equipment dt', (dts) => dts.map((d) => d.textContent));
    for (const raw of ['PNmin', 'IS_IN', 'PhiD', 'k', 'd', 'L5', 'h1', 'KW'])
      assert.ok(!labels.includes(raw), `a raw field name ${raw} among ${labels.join(' | ')}`);
    const facts = await page.$$eval('#motor-facts dd', (dds) => dds.map((d) => d.textContent));
    assert.ok(facts.filter((t) => / kW$/.test(t)).length >= 3, facts.join(' | '));
  });

  await check('the curve sheet opens at full size and zooms', async () => {
    const view = await browser.newPage();
    await view.setViewport({ width: 420, height: 800 });
    await view.goto(`${base}?flow=100&head=50&pump=${first}`, { waitUntil: 'networkidle0' });
    await view.waitForSelector('#pump[data-ready="true"]');
    await view.waitForFunction(() => document.getElementById('sheet').naturalWidth > 300);
    await view.click('#sheet-open');
    await view.waitForFunction(() => {
      const img = document.getElementById('zoom-sheet');
      return document.getElementById('zoom').open && img.complete && img.naturalWidth > 300;
    });
    const full = await view.$eval('#zoom-sheet', (img) => [img.getBoundingClientRect().width, img.naturalWidth]);
    assert.ok(Math.abs(full[0] - full[1]) <= 1, `shown ${full[0]} px of ${full[1]}`);
    await view.click('#zoom-in');
    const larger = await view.$eval('#zoom-sheet', (img) => img.getBoundingClientRect().width);
    assert.ok(Math.abs(larger - full[1] * 1.25) <= 1, `zoomed to ${larger} px`);
    await view.screenshot({ path: path.join(outDir, 'zoom.png') });
    assert.deepEqual(await accessibility(view), []);
    await view.close();
  });

  await check('a selection with a set on its system and the energy as korvane select and energy give them', async () => {
    const set = await browser.newPage();
    await set.setViewport({ width: 1280, height: 900 });
    await set.goto(`${base}?flow=100&head=50&parallel=2&static-head=20&hours=4000&tariff=0.2`, { waitUntil: 'networkidle0' });
    await set.waitForSelector('#results tbody tr[data-pump]');
    const expected = cli('select', '--flow', '100', '--head', '50', '--parallel', '2', '--static-head', '20', '--json');
    const shown = await set.$$eval('#results tbody tr', (rows) => rows.map((r) => r.dataset.pump));
    assert.deepEqual(shown, expected.candidates.map((c) => c.name));
    const pump = shown[0];
    await set.click(`#results tbody tr[data-pump="${pump}"] td.name`);
    await set.waitForSelector('#pump[data-ready="true"]');
    await set.waitForSelector('#energy-panel[data-ready="true"]');
    const running = await set.$$eval('#set-table tbody tr', (rows) => rows.map((r) => r.cells[1].textContent));
    const candidate = expected.candidates[0];
    assert.equal(running.length, candidate.running.length);
    candidate.running.forEach((r, i) => r.found && near(numberIn(running[i]), r.Q, 4, `flow with ${r.running} running`));
    // Each pump of the set at its share of the duty, on the same system.
    const energy = cli('energy', pump, '--flow', String(expected.share.Q), '--head', String(expected.share.H),
      '--static-head', '20', '--hours', '4000', '--tariff', '0.2', '--variable-speed', '--json');
    assert.match(await set.$eval('#energy-panel h3', (h) => h.textContent), /each of the 2 pumps/);
    const methods = await set.$$eval('#energy-table tbody tr', (rows) => rows.map((r) => [r.cells[0].textContent, r.cells[1].textContent]));
    assert.deepEqual(methods.map((m) => m[0]), energy.methods.map((m) => m.method));
    energy.methods.forEach((m, i) => m.bReached && near(numberIn(methods[i][1]), m.Energy, 6, `${m.method} energy`));
    await set.screenshot({ path: path.join(outDir, 'set-and-energy.png'), fullPage: true });
    assert.deepEqual(await accessibility(set), []);
    await set.close();
  });

  await check('near misses are listed with their reasons, as korvane select --near gives them', async () => {
    const miss = await browser.newPage();
    await miss.setViewport({ width: 1280, height: 900 });
    await miss.goto(`${base}?flow=100&head=50&near=3`, { waitUntil: 'networkidle0' });
    await miss.waitForSelector('#near-misses:not([hidden]) li');
    const expected = cli('select', '--flow', '100', '--head', '50', '--near', '3', '--json').nearMisses;
    const shown = await miss.$$eval('#near-list li', (lis) => lis.map((li) => [li.dataset.pump, li.textContent]));
    assert.deepEqual(shown.map((s) => s[0]), expected.map((m) => m.name));
    expected.forEach((m, i) => m.fails.forEach((f) => assert.ok(shown[i][1].includes(f.text), shown[i][1])));
    await miss.screenshot({ path: path.join(outDir, 'near-misses.png'), fullPage: true });
    await miss.close();
  });

  await check('two to four ticked rows are compared side by side with their curves over each other', async () => {
    const cmp = await browser.newPage();
    await cmp.setViewport({ width: 1280, height: 900 });
    await cmp.goto(`${base}?flow=100&head=50`, { waitUntil: 'networkidle0' });
    await cmp.waitForSelector('#results tbody tr[data-pump]');
    const names = (await cmp.$$eval('#results tbody tr', (rows) => rows.map((r) => r.dataset.pump))).slice(0, 3);
    assert.equal(await cmp.$eval('#compare-button', (b) => b.disabled), true);
    for (const name of names) await cmp.click(`#results tbody tr[data-pump="${name}"] input.compare-pick`);
    await cmp.click('#compare-button');
    await cmp.waitForSelector('#compare:not([hidden])');
    await cmp.waitForFunction(() => {
      const img = document.getElementById('compare-chart');
      return img.complete && img.naturalWidth > 300;
    });
    assert.equal(await cmp.$eval('#compare', (e) => e.dataset.pumps), names.join(','));
    const expected = cli('compare', ...names, '--flow', '100', '--head', '50', '--json');
    const efficiency = await cmp.$$eval('#compare-table tr[data-field="Efficiency"] td', (tds) => tds.map((t) => t.textContent));
    expected.pumps.forEach((p, i) => near(numberIn(efficiency[i]), p.spec.Efficiency, 4, `${p.name} efficiency`));
    assert.match(cmp.url(), new RegExp(`compare=${names.join('%2C')}`));
    await cmp.screenshot({ path: path.join(outDir, 'compare.png'), fullPage: true });
    assert.deepEqual(await accessibility(cmp), []);
    await cmp.close();
  });

  await check('Back and Forward step through the selections', async () => {
    const steps = await browser.newPage();
    await steps.goto(base, { waitUntil: 'networkidle0' });
    const select = async (flow, head) => {
      await steps.$eval('#flow', (e, v) => { e.value = v; }, flow);
      await steps.$eval('#head', (e, v) => { e.value = v; }, head);
      await steps.click('#select-button');
      await steps.waitForFunction((f) => new URLSearchParams(location.search).get('flow') === f &&
        document.querySelector('#results tbody tr'), {}, flow);
    };
    await select('100', '50');
    const first100 = await steps.$$eval('#results tbody tr', (rows) => rows.map((r) => r.dataset.pump));
    await select('60', '35');
    await steps.goBack();
    await steps.waitForFunction(() => document.getElementById('flow').value === '100');
    await steps.waitForFunction((n) => [...document.querySelectorAll('#results tbody tr')].map((r) => r.dataset.pump).join() === n,
      {}, first100.join());
    await steps.goForward();
    await steps.waitForFunction(() => document.getElementById('flow').value === '60');
    await steps.close();
  });

  await check('bad values in the address are errors in their fields', async () => {
    const bad = await browser.newPage();
    await bad.goto(`${base}?flow=100&head=50&area=Mars&flow-unit=gpm`, { waitUntil: 'networkidle0' });
    await bad.waitForSelector('#message:not([hidden])');
    const message = await bad.$eval('#message', (e) => e.textContent);
    assert.match(message, /area: 'Mars'/);
    assert.match(message, /flow-unit: 'gpm'/);
    for (const id of ['area', 'flow-unit']) assert.equal(await bad.$eval(`#${id}`, (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal(await bad.$eval('#area', (e) => e.value), 'Safe Area');
    await bad.close();
  });

  await check('the selection page meets axe-core\'s rules', async () => assert.deepEqual(await accessibility(page), []));

  await check('the page reported no script errors', async () => assert.deepEqual(consoleErrors, []));
} catch {
  failed = true;
} finally {
  await browser.close();
  child.kill('SIGTERM');
}
// The projects of a folder, made in the browser; the offer it downloads is the one `datasheet` writes.
if (!failed) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'korvane-web-projects-'));
  const projects = await startServer('--projects', folder);
  const chrome = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
  });
  try {
    const page = await chrome.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    await check('a project made in the browser quotes its items and downloads the offer datasheet writes', async () => {
      await page.goto(`${projects.base}?flow=100&head=50`, { waitUntil: 'networkidle0' });
      await page.waitForSelector('#project:not([hidden])');
      await page.type('#new-project', 'Acme cooling');
      await page.type('#new-customer', 'Acme Ltd');
      await page.click('#create-project');
      await page.waitForSelector('#project-body:not([hidden])');
      const pump = await page.$eval('#results tbody tr', (r) => r.dataset.pump);
      await page.click('#results tbody tr td.name');
      await page.waitForSelector(`#pump[data-pump="${pump}"][data-ready="true"]`);
      // The sheet's picture may still be loading and move the button: press it as a keyboard user would.
      await page.waitForSelector('#add-item', { visible: true });
      await page.$eval('#add-item', (b) => b.click());
      await page.waitForSelector('#project-items tbody tr[data-item="1"]');
      const fill = async (field, text) => {
        const selector = `#project-items tbody tr[data-item="1"] input[data-field="${field}"]`;
        await page.$eval(selector, (e) => { e.value = ''; });
        await page.type(selector, text);
        await page.keyboard.press('Tab');
      };
      await fill('Price.UnitPrice', '12500');
      await page.waitForFunction(() => document.getElementById('quotation-total').dataset.total === '12500');
      await fill('PumpType.QTY', '2');
      await page.waitForFunction(() => document.getElementById('quotation-total').dataset.total === '25000');
      await page.$eval('#pf-Offer-Terms', (e) => { e.value = ''; });
      await page.type('#pf-Offer-Terms', '30 days net');
      await page.keyboard.press('Tab');
      await page.waitForFunction(() => document.getElementById('pf-Offer-Terms').value === '30 days net' &&
        !document.querySelector('#project-fields [aria-invalid]'));
      assert.match(await page.$eval('#quotation-total', (e) => e.textContent), /Total: 25,000\.00/);
      const file = path.join(folder, 'Acme cooling.kvp');
      const shown = cli('project', 'show', file, '--json');
      assert.equal(shown.items[0].pump, pump);
      assert.equal(shown.project.Customer, 'Acme Ltd');
      const offer = await fetch(await page.$eval('#offer-pdf', (a) => a.href));
      assert.equal(offer.headers.get('content-type'), 'application/pdf');
      const written = path.join(folder, 'offer.pdf');
      execFileSync(korvane, ['--catalogue', catalogue, 'datasheet', file, '-o', written], { encoding: 'utf8' });
      assert.ok(undated(await offer.arrayBuffer()) === undated(readFileSync(written)), 'the offers differ');
      await page.screenshot({ path: path.join(outDir, 'project.png'), fullPage: true });
      assert.deepEqual(await accessibility(page), []);
      await page.setViewport({ width: 420, height: 800 });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 1, `the project page is ${overflow} px wider than the window`);
      await page.screenshot({ path: path.join(outDir, 'project-narrow.png'), fullPage: true });
    });
    await check('a 2+1 parallel set with two duty points made in the browser is the item the offer quotes', async () => {
      await page.setViewport({ width: 1280, height: 900 });
      await page.goto(`${projects.base}?flow=200&head=50&parallel=2`, { waitUntil: 'networkidle0' });
      await page.waitForSelector('#project:not([hidden])');
      await page.type('#new-project', 'Refinery set');
      await page.$eval('#create-project', (b) => b.click());
      await page.waitForSelector('#project[data-project="Refinery set"] #project-body:not([hidden])');
      const pump = await page.$eval('#results tbody tr', (r) => r.dataset.pump);
      await page.$eval('#results tbody tr td.name', (td) => td.click());
      await page.waitForSelector(`#pump[data-pump="${pump}"][data-ready="true"]`);
      await page.waitForSelector('#add-item', { visible: true });
      await page.type('#item-standby', '1');
      await page.$eval('#add-item', (b) => b.click());
      await page.waitForSelector('fieldset.item-details[data-item="1"]');
      // Two further duty points typed into the item's panel, one at a time.
      for (const [name, flow, head] of [['Normal', '180', '52'], ['Minimum', '120', '55']]) {
        for (const [what, text] of [['name', name], ['flow', flow], ['head', head]]) await page.type(`#item-1-point-${what}`, text);
        await page.$eval('#item-1-add-point', (b) => b.click());
        await page.waitForSelector(`table.duty-points[data-item="1"] tr[data-point="${name}"]`);
      }
      assert.match(await page.$eval('fieldset.item-details[data-item="1"] legend', (e) => e.textContent),
        /2 in parallel \+ 1 standby, 2 further duty points/);
      // The documents in US units: the page then shows the project in them too.
      await page.select('#basis-units', 'US');
      await page.waitForFunction(() => document.getElementById('head-unit').value === 'ft' &&
        document.getElementById('flow-unit').value === 'USgpm');
      const file = path.join(folder, 'Refinery set.kvp');
      const stored = JSON.parse(readFileSync(file, 'utf8'));
      const item = stored.ProjectItems[0];
      assert.equal(item.Arrangement.Running, '2');
      assert.equal(item.Arrangement.Standby, '1');
      assert.deepEqual(item.DutyPoints.map((d) => [d.Name, d.Flow, d.Head]), [['Normal', '180', '52'], ['Minimum', '120', '55']]);
      assert.equal(stored.Basis.Units, 'US');
      // The set as `project item add` stores it from the same options.
      const made = path.join(folder, 'cli.kvp');
      execFileSync(korvane, ['project', 'new', made]);
      execFileSync(korvane, ['--catalogue', catalogue, 'project', 'item', 'add', made, '--flow', '200', '--head', '50',
        '--running', '2', '--standby', '1', '--point', 'Normal:180:52', '--point', 'Minimum:120:55', '--pump', pump]);
      assert.deepEqual(item, JSON.parse(readFileSync(made, 'utf8')).ProjectItems[0]);
      const offer = await fetch(await page.$eval('#offer-pdf', (a) => a.href));
      assert.equal(offer.headers.get('content-type'), 'application/pdf');
      const written = path.join(folder, 'set-offer.pdf');
      execFileSync(korvane, ['--catalogue', catalogue, 'datasheet', file, '-o', written], { encoding: 'utf8' });
      assert.ok(undated(await offer.arrayBuffer()) === undated(readFileSync(written)), 'the offers differ');
      await page.screenshot({ path: path.join(outDir, 'project-set.png'), fullPage: true });
      assert.deepEqual(await accessibility(page), []);
      await page.setViewport({ width: 420, height: 800 });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 1, `the project page is ${overflow} px wider than the window`);
      await page.screenshot({ path: path.join(outDir, 'project-set-narrow.png'), fullPage: true });
    });
  } catch {
    failed = true;
  } finally {
    await chrome.close();
    projects.child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
}
console.log(checks.join('\n'));
console.log(`screenshots in ${outDir}`);
process.exit(failed ? 1 : 0);
