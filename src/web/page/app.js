// The selection page: a duty-point form, the ranked list and the chosen pump, all kept in the address so a
// selection can be bookmarked and shared. Every number comes from the server's JSON API; the page converts
// only for display, with the unit factors the server states.

const $ = (id) => document.getElementById(id);

// Query parameters the page keeps in its address, in the order they are written.
const DUTY_FIELDS = ['flow', 'head', 'npsha', 'viscosity', 'density', 'types', 'speeds', 'limit'];
// The engineering choices beyond the duty point: the set, the system, the drive, the ranking and the energy.
const SET_FIELDS = ['parallel', 'series', 'static-head', 'min-speed', 'max-speed'];
const RANK_FIELDS = ['npsh-ratio', 'near', 'hours', 'profile', 'tariff', 'years', 'discount'];
// Choices from a list, with the value the page leaves out of its address.
const CHOICES = { area: 'Safe Area', rank: 'value', impeller: 'largest' };
// Fields that name a set, a system or a drive: the selection then runs the pumps on the system.
const ARRANGED = ['parallel', 'series', 'static-head', 'min-speed', 'max-speed'];
// The energy belongs to the ranking at catalogue speeds; with a system it is the chosen pump's comparison.
const ENERGY_FIELDS = ['hours', 'profile', 'tariff', 'years', 'discount'];
// The list asks for the best this many unless the form says otherwise ("all" for every candidate): a
// large catalogue finds thousands for one duty point.
const DEFAULT_LIMIT = 50;
const UNIT_FIELDS = ['flow-unit', 'head-unit', 'npsha-unit', 'viscosity-unit', 'density-unit'];

const state = {
  units: null,      // {quantity: {default, units: [{name, scale, offset}]}}
  results: null,    // the last select document
  sort: { key: 'rank', dir: 1 },
  pump: null,       // the chosen pump's name
  limit: null,      // how many candidates the last selection asked for, null for all
  compare: [],      // the names ticked for the comparison, in the order ticked
  project: null,    // the open project's document, null for none
};

// ---- labels ------------------------------------------------------------------------------------------

// A field's words and unit kind from the server's one table (the command line's text names them alike).
function labelOf(field) {
  const entry = state.units && state.units.fields && state.units.fields[field];
  const label = entry ? entry.label : field;
  return label.charAt(0).toUpperCase() + label.slice(1);
}

function unitKindOf(field) {
  const entry = state.units && state.units.fields && state.units.fields[field];
  return entry ? entry.unit : '';
}

// A value of `field` with its unit: powers, flows and heads in the page's one unit for each.
function withUnit(field, value) {
  if (value === null || value === undefined) return '–';
  if (Array.isArray(value)) return value.length ? value.join(', ') : 'none';
  if (typeof value !== 'number') return String(value);
  const kind = unitKindOf(field);
  if (kind === 'power') return power(value);
  if (kind === 'flow') return `${show(fromWorking('flow', $('flow-unit').value, value))} ${$('flow-unit').value}`;
  if (kind === 'head') return `${show(fromWorking('head', $('head-unit').value, value))} ${$('head-unit').value}`;
  return kind ? `${show(value)} ${kind}` : show(value);
}

// ---- units -------------------------------------------------------------------------------------------

function unitOf(quantity, name) {
  const q = state.units && state.units.quantities[quantity];
  return q ? q.units.find((u) => u.name === name) : undefined;
}

// A working-unit value shown in `name` (value = working * scale + offset).
function fromWorking(quantity, name, value) {
  const u = unitOf(quantity, name);
  return u ? value * u.scale + u.offset : value;
}

function toWorking(quantity, name, value) {
  const u = unitOf(quantity, name);
  return u ? (value - u.offset) / u.scale : value;
}

// A number as a person reads it: up to `digits` significant digits, no trailing zeros.
function show(value, digits = 4) {
  if (value === null || value === undefined || !Number.isFinite(value)) return '–';
  const text = Number(value.toPrecision(digits));
  return String(text);
}

// Powers are shown to as many digits wherever they appear.
const POWER_DIGITS = 4;

function fillUnitSelects() {
  for (const select of document.querySelectorAll('select[data-quantity]')) {
    const q = state.units.quantities[select.dataset.quantity];
    select.replaceChildren(...q.units.map((u) => new Option(u.name, u.name)));
    select.value = q.default;
    select.dataset.previous = select.value;
  }
  const types = state.units.types;
  $('coverage-type').replaceChildren(...types.map((t) => new Option(t, t)));
}

// ---- address -----------------------------------------------------------------------------------------

// Sets a list's value from the address; a value it does not offer is an error of that field, and the
// list keeps its default rather than going blank.
function chooseFrom(select, value, problems, name) {
  if ([...select.options].some((o) => o.value === value)) {
    select.value = value;
    return true;
  }
  const offered = [...select.options].map((o) => o.value).join(', ');
  problems.push({ parameter: name, message: `${name}: '${value}' is not one of ${offered}` });
  return false;
}

// The page's fields from its address; returns the parameters and what in them could not be used.
function readAddress() {
  const p = new URLSearchParams(location.search);
  const problems = [];
  for (const f of [...DUTY_FIELDS, ...SET_FIELDS, ...RANK_FIELDS]) $(f).value = p.has(f) ? p.get(f) : '';
  for (const f of UNIT_FIELDS) {
    const select = $(f);
    const value = p.has(f) ? p.get(f) : state.units.quantities[select.dataset.quantity].default;
    if (chooseFrom(select, value, problems, f)) select.dataset.previous = select.value;
  }
  for (const [f, fallback] of Object.entries(CHOICES)) {
    $(f).value = fallback;
    if (p.has(f)) chooseFrom($(f), p.get(f), problems, f);
  }
  $('variable-speed').checked = p.has('variable-speed') && p.get('variable-speed') !== '0';
  if (p.has('type')) chooseFrom($('coverage-type'), p.get('type'), problems, 'type');
  if (p.has('coverage-speeds')) $('coverage-speeds').value = p.get('coverage-speeds');
  state.pump = p.get('pump');
  state.compare = p.has('compare') ? p.get('compare').split(',').filter((n) => n) : [];
  return { params: p, problems };
}

// Keeps the page's state in its address: a new selection, a chosen pump or a comparison is a step of
// its own in the history (Back returns to it), a change of unit or sorting only rewrites the step.
function writeAddress(step = false) {
  const p = new URLSearchParams();
  for (const f of [...DUTY_FIELDS, ...SET_FIELDS, ...RANK_FIELDS]) if ($(f).value.trim() !== '') p.set(f, $(f).value.trim());
  for (const f of UNIT_FIELDS) {
    const select = $(f);
    if (select.value !== state.units.quantities[select.dataset.quantity].default) p.set(f, select.value);
  }
  if ($('variable-speed').checked) p.set('variable-speed', '1');
  for (const [f, fallback] of Object.entries(CHOICES)) if ($(f).value !== fallback) p.set(f, $(f).value);
  if (state.pump) p.set('pump', state.pump);
  if (state.compare.length) p.set('compare', state.compare.join(','));
  if (state.project) p.set('project', state.project.name);
  if (!$('view-coverage').hidden) {
    p.set('tab', 'coverage');
    p.set('type', $('coverage-type').value);
    p.set('coverage-speeds', $('coverage-speeds').value.trim());
  }
  const query = p.toString();
  const target = query ? `?${query}` : location.pathname;
  if (step && target !== location.search) history.pushState(null, '', target);
  else history.replaceState(null, '', target);
}

// The duty parameters of an API request, as the form holds them.
function dutyQuery() {
  const p = new URLSearchParams();
  for (const f of DUTY_FIELDS) if ($(f).value.trim() !== '') p.set(f, $(f).value.trim());
  for (const f of UNIT_FIELDS) if ($(f).value) p.set(f, $(f).value);
  const limit = $('limit').value.trim();
  if (limit === '') p.set('limit', String(DEFAULT_LIMIT));
  else if (limit.toLowerCase() === 'all') p.delete('limit');
  return p;
}

function value(id) {
  return $(id).value.trim();
}

// Whether the form names a set, a system or a drive.
function arranged() {
  // The impeller belongs to the drive: without variable speed it asks nothing of the selection.
  return $('variable-speed').checked || ARRANGED.some((f) => value(f) !== '');
}

// The selection's request: the duty point with every choice of the form.
function selectQuery() {
  const p = dutyQuery();
  const system = arranged();
  for (const f of SET_FIELDS) if (value(f) !== '') p.set(f, value(f));
  if (value('static-head') !== '') p.set('static-head-unit', $('head-unit').value);
  if ($('variable-speed').checked) {
    p.set('variable-speed', '1');
    p.set('impeller', $('impeller').value);
  }
  for (const f of RANK_FIELDS) {
    // With a system the energy is the chosen pump's comparison, not the ranking's.
    if (system && ENERGY_FIELDS.includes(f)) continue;
    if (value(f) !== '') p.set(f, value(f));
  }
  if ($('rank').value !== 'value') p.set('rank', $('rank').value);
  return p;
}

// The system and set of the chosen pump's rating and sheet.
function systemParams(p) {
  for (const f of ['parallel', 'series']) if (value(f) !== '') p.set(f, value(f));
  if (value('static-head') !== '') {
    p.set('static-head', value('static-head'));
    p.set('static-head-unit', $('head-unit').value);
  }
  return p;
}

// Each pump of a set runs at its share of the duty (and is driven by its own motor, sized for it).
function atShare(p) {
  const share = state.results && state.results.share;
  if (share && (Number(value('parallel') || '1') > 1 || Number(value('series') || '1') > 1)) {
    p.set('flow', String(share.Q));
    p.set('flow-unit', 'm3/h');
    p.set('head', String(share.H));
    p.set('head-unit', 'm');
  }
  return p;
}

// Asks for more of the ranking than the list shows: `count` more, or every candidate.
function showMore(count) {
  $('limit').value = count === null ? 'all' : String((state.limit || DEFAULT_LIMIT) + count);
  runSelection();
}

// ---- requests ----------------------------------------------------------------------------------------

class ApiError extends Error {
  constructor(body, status) {
    super(body && body.error ? body.error.message : `the server answered ${status}`);
    this.body = body;
    this.status = status;
  }
}

async function api(path, params) {
  const response = await fetch(params ? `${path}?${params}` : path, { headers: { Accept: 'application/json' } });
  let body = null;
  try {
    body = await response.json();
  } catch {
    body = null;
  }
  if (!response.ok) throw new ApiError(body, response.status);
  return body;
}

// The field a refused parameter names: the unit's list for a unit, the number's field otherwise.
function fieldOf(parameter) {
  if (parameter === 'static-head-unit') return $('head-unit');
  if (parameter === 'type') return $('coverage-type');
  // The item's own fields beside "Add to the project".
  if (parameter === 'standby') return $('item-standby');
  if (parameter === 'liquid-temperature' || parameter === 'water') return $('item-water');
  return $(parameter) || $(parameter.replace(/-unit$/, ''));
}

// Says what was refused under the form and marks each field it names. `errors` is one error, a list of
// {parameter, message}, or nothing to clear.
function showMessage(element, errors) {
  for (const input of document.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
  const list = !errors ? [] : Array.isArray(errors) ? errors
    : [{ parameter: errors.body && errors.body.error && errors.body.error.parameter, message: errors.message }];
  if (list.length === 0) {
    element.hidden = true;
    element.textContent = '';
    return;
  }
  element.textContent = list.map((e) => e.message).join(' · ');
  element.hidden = false;
  for (const e of list) {
    const input = e.parameter && fieldOf(e.parameter);
    if (input) {
      input.setAttribute('aria-invalid', 'true');
      input.setAttribute('aria-describedby', element.id);
    }
  }
}

// ---- the ranked list ---------------------------------------------------------------------------------

function rowsOf(doc) {
  return doc.candidates.map((c) => ({
    rank: c.rank,
    name: c.name,
    value: c.value ?? c.spec.value,
    speed: c.speed,
    impeller: c.spec.ImpSize,
    efficiency: c.spec.Efficiency,
    // A set on its system states the shaft power of each pump at the duty point.
    power: c.PowerRated ?? c.ShaftPower,
    energy: c.energy ?? null,
    // null where the pump has no NPSH requirement, as the command line's table shows '-'
    npshr: c.NPSHRequired,
    npshTest: c.margins ? c.margins.NPSH : 'not tested',
    npshMargin: c.margins ? c.margins.NPSHMargin : null,
    reserve: c.margins ? c.margins.HeadReserve : null,
    flags: c.flags || [],
    red: c.bRed,
  }));
}

function renderResults() {
  const doc = state.results;
  const table = $('results');
  const tbody = table.tBodies[0];
  if (!doc) return;
  const rows = rowsOf(doc);
  const { key, dir } = state.sort;
  rows.sort((a, b) => {
    const x = a[key];
    const y = b[key];
    if (typeof x === 'string' || typeof y === 'string') return dir * String(x).localeCompare(String(y));
    return dir * ((x ?? -Infinity) - (y ?? -Infinity)) || a.rank - b.rank;
  });
  for (const th of table.tHead.rows[0].cells) {
    if (!th.querySelector('button')) continue;
    th.setAttribute('aria-sort', th.dataset.key === key ? (dir > 0 ? 'ascending' : 'descending') : 'none');
  }
  const powerUnit = state.units.powerUnit;
  const headUnit = $('head-unit').value;
  for (const span of table.querySelectorAll('[data-unit="power"]')) span.textContent = powerUnit.label;
  for (const span of table.querySelectorAll('[data-unit="head"]')) span.textContent = headUnit;
  tbody.replaceChildren(
    ...rows.map((r) => {
      const tr = document.createElement('tr');
      tr.dataset.pump = r.name;
      tr.dataset.rank = r.rank;
      tr.dataset.red = r.red;
      tr.tabIndex = 0;
      if (r.red) tr.classList.add('red');
      tr.setAttribute('aria-selected', r.name === state.pump ? 'true' : 'false');
      const pick = document.createElement('td');
      pick.className = 'pick';
      pick.dataset.label = 'Compare';
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.className = 'compare-pick';
      box.checked = state.compare.includes(r.name);
      box.setAttribute('aria-label', `Compare ${r.name}`);
      pick.append(box);
      tr.append(pick);
      const cells = [
        [String(r.rank), 'rank'],
        [r.name, 'name'],
        [show(r.value), 'value num'],
        [String(r.speed ?? '–'), 'speed num'],
        [show(r.impeller), 'impeller num'],
        [show(r.efficiency, 3), 'efficiency num'],
        [show(r.power * powerUnit.scale, POWER_DIGITS), 'power num'],
        [r.energy === null ? '–' : show(r.energy, 5), 'energy num'],
        [r.npshr === null || r.npshr === undefined ? '–' : show(fromWorking('head', headUnit, r.npshr), 3), 'npshr num'],
        // A submersible pump carries no NPSH requirement: say so rather than pass it silently.
        [r.npshTest === 'not checked' ? 'not checked'
          : r.npshMargin === null || r.npshMargin === undefined ? '–'
            : show(fromWorking('head', headUnit, r.npshMargin), 3), 'npsh-margin num'],
        [r.reserve === null || r.reserve === undefined ? '–' : show(fromWorking('head', headUnit, r.reserve), 3),
          'reserve num'],
        [r.flags.join(', '), 'flags'],
      ];
      const headings = [...table.tHead.rows[0].cells].slice(1).map((th) => th.textContent.trim());
      cells.forEach(([text, cls], i) => {
        const td = document.createElement('td');
        td.textContent = text;
        td.className = cls;
        // The card a narrow window shows names each figure as the table's heading does.
        td.dataset.label = headings[i];
        tr.append(td);
      });
      return tr;
    }),
  );
  // A column no pump has a figure for (the energy without hours, the NPSH of a set) is left out.
  const empty = (key) => rows.every((r) => r[key] === null || r[key] === undefined);
  const hideColumns = { energy: empty('energy'), npshr: empty('npshr'), npshMargin: empty('npshMargin') &&
    rows.every((r) => r.npshTest !== 'not checked'), reserve: empty('reserve') };
  [...table.tHead.rows[0].cells].forEach((th, i) => {
    const hide = hideColumns[th.dataset.key] === true;
    th.hidden = hide;
    for (const tr of tbody.rows) tr.cells[i].hidden = hide;
  });
  table.hidden = rows.length === 0;
  $('compare-bar').hidden = rows.length < 2;
  updateCompareBar();
  renderNearMisses(doc);
  const wrap = table.parentElement;
  $('scroll-cue').hidden = table.hidden || wrap.scrollWidth <= wrap.clientWidth + 1;
  const summary = $('results-summary');
  // A list as long as the limit may have been cut short.
  const cut = state.limit !== null && rows.length >= state.limit;
  $('results-more').hidden = !cut;
  if (rows.length === 0) {
    summary.textContent = doc.message || 'No pump of the catalogue reaches this duty point.';
  } else {
    const red = rows.filter((r) => r.red).length;
    summary.textContent = (cut ? `The best ${rows.length}` : `${rows.length}`) +
      ` pump${rows.length === 1 ? '' : 's'}, best first` +
      (red ? `; ${red} marked ! have a defect` : '') + '. Choose a row for its curve sheet.';
  }
}

// Near misses with the reasons each misses the duty point, amounts in the page's units.
function renderNearMisses(doc) {
  const misses = doc.nearMisses || [];
  $('near-misses').hidden = misses.length === 0;
  $('near-list').replaceChildren(...misses.map((m) => {
    const li = document.createElement('li');
    li.dataset.pump = m.name;
    const reasons = m.fails.map((f) => {
      if (f.amount === null || f.amount === undefined) return f.text;
      const kind = f.unit === 'm3/h' ? 'flow' : f.unit === 'm' ? 'head' : null;
      const unit = kind ? $(`${kind}-unit`).value : f.unit;
      const amount = kind ? fromWorking(kind, unit, f.amount) : f.amount;
      return `${f.text} by ${show(amount, 3)} ${unit}`;
    });
    li.textContent = `${m.name}: ${reasons.join('; ')}`;
    return li;
  }));
}

function updateCompareBar() {
  const n = state.compare.length;
  $('compare-button').disabled = n < 2 || n > 4;
  $('compare-count').textContent = n === 0 ? 'Tick two to four rows to compare them.'
    : n > 4 ? `${n} ticked: compare at most four.` : `${n} ticked.`;
}

async function runSelection(step = false) {
  showMessage($('message'), null);
  $('select-button').disabled = true;
  try {
    const query = selectQuery();
    state.limit = query.has('limit') ? Number(query.get('limit')) : null;
    state.results = await api('/api/select', query);
    renderResults();
    const chosen = state.pump && state.results.candidates.some((c) => c.name === state.pump) ? state.pump : null;
    if (chosen) await choosePump(chosen, false);
    else hidePump();
    if (state.compare.length >= 2) await runCompare();
    else $('compare').hidden = true;
  } catch (error) {
    state.results = null;
    $('results').hidden = true;
    $('results-more').hidden = true;
    $('compare-bar').hidden = true;
    $('near-misses').hidden = true;
    $('compare').hidden = true;
    $('results-summary').textContent = '';
    hidePump();
    showMessage($('message'), error);
  } finally {
    $('select-button').disabled = false;
    writeAddress(step);
  }
}

// ---- compare -----------------------------------------------------------------------------------------

// The rows of the comparison: each a field of the pumps' documents, named and shown with its unit.
const COMPARE_ROWS = [
  ['type', (p) => p.type], ['speed', (p) => p.speed], ['ImpSize', (p) => p.spec.ImpSize],
  ['Efficiency', (p) => p.spec.Efficiency], ['PowerRated', (p) => p.PowerRated],
  ['NPSHRequired', (p) => (p.spec.NPSH > 0 ? p.spec.NPSH : null)],
  ['NPSHMargin', (p) => p.margins.NPSHMargin], ['HeadReserve', (p) => p.margins.HeadReserve],
  ['QBEP', (p) => p.spec.QBEP], ['BEP', (p) => p.spec.BEP], ['motor', (p) => p.motor],
  ['energy', (p) => p.energy], ['energyCost', (p) => p.energyCost], ['price', (p) => p.price],
  ['flags', (p) => p.flags],
];

async function runCompare() {
  const names = state.compare.slice(0, 4);
  const p = dutyQuery();
  for (const f of ['types', 'speeds', 'limit']) p.delete(f);
  p.set('names', names.join(','));
  for (const f of ['npsh-ratio', 'hours', 'profile', 'tariff']) if (value(f) !== '') p.set(f, value(f));
  const doc = await api('/api/compare', p);
  const table = $('compare-table');
  const head = document.createElement('tr');
  const corner = document.createElement('th');
  corner.scope = 'col';
  corner.textContent = 'Field';
  head.append(corner, ...doc.pumps.map((pump) => {
    const th = document.createElement('th');
    th.scope = 'col';
    th.className = 'num';
    th.textContent = pump.name;
    return th;
  }));
  table.tHead.replaceChildren(head);
  table.tBodies[0].replaceChildren(...COMPARE_ROWS.map(([field, get]) => {
    const tr = document.createElement('tr');
    tr.dataset.field = field;
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = labelOf(field);
    tr.append(th, ...doc.pumps.map((pump) => {
      const td = document.createElement('td');
      td.className = 'num';
      const v = get(pump);
      td.textContent = field === 'price' && v !== null && doc.currency ? `${show(v, 8)} ${doc.currency}` : withUnit(field, v);
      return td;
    }));
    return tr;
  }));
  const chart = dutyQuery();
  for (const f of ['types', 'speeds', 'limit', 'npsha', 'npsha-unit']) chart.delete(f);
  chart.set('names', names.join(','));
  if (value('static-head') !== '') {
    chart.set('static-head', value('static-head'));
    chart.set('static-head-unit', $('head-unit').value);
  }
  $('compare-chart').src = `/api/compare.svg?${chart}`;
  $('compare').hidden = false;
  $('compare').dataset.pumps = doc.pumps.map((pump) => pump.name).join(',');
}

// ---- the chosen pump ---------------------------------------------------------------------------------

function hidePump() {
  $('pump').hidden = true;
}

function factsList(element, entries) {
  element.replaceChildren(
    ...entries.flatMap(([label, text]) => {
      const dt = document.createElement('dt');
      dt.textContent = label;
      const dd = document.createElement('dd');
      dd.textContent = text;
      return [dt, dd];
    }),
  );
}

// A power in W in the page's one power unit.
function power(watts) {
  const unit = state.units.powerUnit;
  return `${show(watts * unit.scale, POWER_DIGITS)} ${unit.label}`;
}

function renderRating(doc) {
  const s = doc.spec;
  const flowUnit = $('flow-unit').value;
  const headUnit = $('head-unit').value;
  const q = (v) => `${show(fromWorking('flow', flowUnit, v))} ${flowUnit}`;
  const h = (v) => `${show(fromWorking('head', headUnit, v))} ${headUnit}`;
  const npshr = doc.NPSHRequired ?? (doc.spec.NPSH > 0 ? doc.spec.NPSH : null);
  factsList($('rating'), [
    [labelOf('ImpSize'), withUnit('ImpSize', s.ImpSize)],
    [labelOf('Efficiency'), `${show(s.Efficiency, 3)} %`],
    [labelOf('Power'), power(s.Power)],
    // '–' where the pump has no NPSH requirement, as in the list and the command line's tables.
    [labelOf('NPSHRequired'), npshr === null ? '–' : h(npshr)],
    [labelOf('BEP'), `${show(s.BEP, 3)} % at ${q(s.QBEP)}, ${h(s.HBEP)}`],
    // The rated curve's ends and the allowable region are different flows.
    ['Allowable flow', `${q(s.QAllowableMin)} to ${q(s.QAllowableMax)}`],
    ['Rated curve', `${q(s.Qmin)} to ${q(s.Qmax)}`],
    [labelOf('ShutOffHead'), h(s.ShutOffHead)],
    [labelOf('flags'), doc.flags.length ? doc.flags.join(', ') : 'none'],
  ]);
  $('rating').dataset.efficiency = s.Efficiency;
  const note = $('pump-note');
  note.hidden = doc.bInside !== false;
  note.textContent = doc.bInside === false ? 'The duty point lies outside this pump’s curves: the figures are extrapolated.' : '';
}

// A JSON object as facts, each named and with its unit by the one table of fields.
function renderObject(element, object) {
  const entries = [];
  for (const [key, value] of Object.entries(object)) {
    if (['version', 'name', 'fits', 'type', 'model'].includes(key) || value === null || typeof value === 'object') continue;
    // A motor rating in kW is a power like any other: shown in the page's one power unit.
    const shown = unitKindOf(key) === 'kW' && typeof value === 'number' ? power(value * 1000) : withUnit(key, value);
    entries.push([labelOf(key), shown]);
  }
  factsList(element, entries);
}

function renderMotor(doc) {
  const element = $('motor');
  const box = document.createElement('dl');
  box.className = 'facts';
  box.id = 'motor-facts';
  const motor = doc.motor || doc;
  renderObject(box, motor);
  element.replaceChildren(box);
  element.dataset.kw = motor.KW ?? '';
}

function renderEquipment(doc) {
  const element = $('equipment');
  const parts = [];
  for (const [key, value] of Object.entries(doc)) {
    if (key === 'version' || key === 'units' || value === null || typeof value !== 'object' || Array.isArray(value)) continue;
    const h = document.createElement('h4');
    h.textContent = key.charAt(0).toUpperCase() + key.slice(1);
    const dl = document.createElement('dl');
    dl.className = 'facts';
    renderObject(dl, value);
    parts.push(h, dl);
  }
  if (parts.length === 0) {
    const p = document.createElement('p');
    p.textContent = 'No equipment data for this pump.';
    parts.push(p);
  }
  element.replaceChildren(...parts);
}

function failInto(element, error) {
  const p = document.createElement(element.tagName === 'DL' ? 'dd' : 'p');
  p.className = 'note';
  p.textContent = error.message;
  if (element.tagName !== 'DL') {
    element.replaceChildren(p);
    return;
  }
  // A list of facts holds only terms and their values: the reason is the value of a term of its own.
  const term = document.createElement('dt');
  term.textContent = 'Not shown';
  element.replaceChildren(term, p);
}

async function choosePump(name, focus = true) {
  state.pump = name;
  for (const tr of $('results').tBodies[0].rows) tr.setAttribute('aria-selected', tr.dataset.pump === name ? 'true' : 'false');
  const panel = $('pump');
  panel.hidden = false;
  panel.dataset.pump = name;
  panel.dataset.ready = 'false';  // until this pump's panels are filled
  $('pump-name').textContent = name;
  const duty = dutyQuery();
  duty.delete('types');
  duty.delete('speeds');
  duty.delete('limit');
  duty.set('name', name);
  // The NPSH test belongs to the rating; the sheet and the motor do not take it.
  const withoutNpsh = new URLSearchParams(duty);
  withoutNpsh.delete('npsha');
  withoutNpsh.delete('npsha-unit');
  // The sheet and the rating show the set on its system where the form names one.
  const sheetQuery = systemParams(new URLSearchParams(withoutNpsh));
  $('sheet').src = `/api/sheet.svg?${sheetQuery}`;
  $('sheet-pdf').href = `/api/sheet.pdf?${sheetQuery}`;
  $('sheet-pdf').setAttribute('download', `${name}.pdf`);
  const offer = new URLSearchParams(duty);
  offer.set('area', $('area').value);
  $('datasheet-pdf').href = `/api/datasheet.pdf?${offer}`;
  $('datasheet-pdf').setAttribute('download', `${name}-data-sheet.pdf`);
  writeAddress(focus);
  $('add-item-bar').hidden = !state.project;
  const motorQuery = atShare(new URLSearchParams(withoutNpsh));
  motorQuery.set('area', $('area').value);
  // A set is rated on its system; without one, each pump is rated at its share of the duty.
  const rateQuery = value('static-head') !== '' ? systemParams(new URLSearchParams(duty))
    : atShare(new URLSearchParams(duty));
  const equipmentQuery = new URLSearchParams({ name });
  const [rate, motor, equipment] = await Promise.allSettled([
    api('/api/rate', rateQuery),
    api('/api/motor', motorQuery),
    api('/api/equipment', equipmentQuery),
    renderEnergy(name, withoutNpsh),
  ]);
  renderSet(state.results && state.results.candidates.find((c) => c.name === name));
  if ($('pump').dataset.pump !== name) return;  // another pump was chosen meanwhile
  if (rate.status === 'fulfilled') renderRating(rate.value);
  else failInto($('rating'), rate.reason);
  if (motor.status === 'fulfilled') renderMotor(motor.value);
  else failInto($('motor'), motor.reason);
  if (equipment.status === 'fulfilled') renderEquipment(equipment.value);
  else failInto($('equipment'), equipment.reason);
  panel.dataset.ready = 'true';
  if (focus) $('pump-name').scrollIntoView({ block: 'nearest' });
}

// A small table of rows of cells, the first row its headings.
function fillTable(table, headings, rows) {
  const head = document.createElement('thead');
  const tr = document.createElement('tr');
  tr.append(...headings.map((text) => {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    return th;
  }));
  head.append(tr);
  const body = document.createElement('tbody');
  body.append(...rows.map((cells) => {
    const row = document.createElement('tr');
    row.append(...cells.map((text) => {
      const td = document.createElement('td');
      td.textContent = text;
      return td;
    }));
    return row;
  }));
  table.replaceChildren(head, body);
}

// The set running on its system: one, two, ... of its pumps, as the command line's table shows it.
function renderSet(candidate) {
  const running = candidate && candidate.running;
  $('set-panel').hidden = !running;
  if (!running) return;
  const flowUnit = $('flow-unit').value;
  const headUnit = $('head-unit').value;
  fillTable($('set-table'), ['Running', `Flow, ${flowUnit}`, `Head, ${headUnit}`, `Each, ${flowUnit}`,
    `Efficiency, %`, `Power each, ${state.units.powerUnit.label}`, 'Defects'],
  running.map((r) => [String(r.running),
    r.found ? show(fromWorking('flow', flowUnit, r.Q)) : '–', r.found ? show(fromWorking('head', headUnit, r.H)) : '–',
    r.found ? show(fromWorking('flow', flowUnit, r.eachQ)) : '–', r.found ? show(r.Efficiency, 3) : '–',
    r.found ? show(r.ShaftPower * state.units.powerUnit.scale, POWER_DIGITS) : '–',
    r.found ? (r.flags.length ? r.flags.join(', ') : 'none') : 'does not meet the system']));
}

// Throttling, trimming and variable speed compared over the year, where the form gives a tariff and the
// hours or a load profile.
async function renderEnergy(name, duty) {
  const panel = $('energy-panel');
  if (value('tariff') === '' || (value('hours') === '' && value('profile') === '')) {
    panel.hidden = true;
    return;
  }
  const p = new URLSearchParams(duty);
  // Pumps side by side run in step on the system: each at its share of the flow, on the same system
  // curve, so each one's year is the energy command's at the share the selection states.
  const share = state.results && state.results.share;
  const parallel = Number(value('parallel') || '1');
  const heading = $('energy-panel').querySelector('h3');
  heading.textContent = parallel > 1 ? `Energy a year, each of the ${parallel} pumps` : 'Energy a year';
  if (Number(value('series') || '1') > 1) {
    panel.hidden = false;
    failInto($('energy-table'), new Error('The energy of pumps in series is compared pump by pump with korvane energy.'));
    return;
  }
  if (share && parallel > 1) {
    p.set('flow', String(share.Q));
    p.set('flow-unit', 'm3/h');
    p.set('head', String(share.H));
    p.set('head-unit', 'm');
  }
  for (const f of ['hours', 'profile', 'tariff']) if (value(f) !== '') p.set(f, value(f));
  if (value('hours') !== '' && value('profile') !== '') p.delete('hours');
  if (value('static-head') !== '') {
    p.set('static-head', value('static-head'));
    p.set('static-head-unit', $('head-unit').value);
  }
  p.set('variable-speed', '1');
  if (value('min-speed') !== '') p.set('min-speed', value('min-speed'));
  p.set('impeller', $('impeller').value);
  panel.hidden = false;
  try {
    const doc = await api('/api/energy', p);
    panel.dataset.flow = p.get('flow');
    panel.dataset.head = p.get('head');
    const best = Math.min(...doc.methods.filter((m) => m.bReached).map((m) => m.Cost));
    fillTable($('energy-table'), ['Method', 'kWh a year', 'Cost a year', 'Saving'],
      doc.methods.map((m) => [m.method, m.bReached ? show(m.Energy, 6) : 'not reached',
        m.bReached ? show(m.Cost, 6) : '–',
        m.bReached ? show(doc.methods[0].Cost - m.Cost, 5) + (m.Cost === best ? ' (least)' : '') : '–']));
    panel.dataset.ready = 'true';
  } catch (error) {
    failInto($('energy-table'), error);
  }
}

// ---- zoom --------------------------------------------------------------------------------------------

const zoom = { level: 1, width: 0 };

function setZoom(level) {
  zoom.level = Math.min(4, Math.max(0.5, level));
  const img = $('zoom-sheet');
  img.style.width = `${Math.round(zoom.width * zoom.level)}px`;
  $('zoom-level').textContent = `${Math.round(zoom.level * 100)} %`;
}

// The curve sheet at its own size, larger or smaller by steps: it is SVG, so its type stays sharp.
function openZoom() {
  const img = $('zoom-sheet');
  img.src = $('sheet').src;
  zoom.width = $('sheet').naturalWidth || 900;
  setZoom(1);
  $('zoom-title').textContent = `Curve sheet of ${state.pump}`;
  $('zoom').showModal();
}

// ---- projects ----------------------------------------------------------------------------------------

async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(body),
  });
  const doc = await response.json().catch(() => null);
  if (!response.ok) throw new ApiError(doc, response.status);
  return doc;
}

// The project's own texts in the order a quotation reads them.
const PROJECT_FIELDS = [
  'CustomerInformation.Name', 'CustomerInformation.ContactPerson', 'CustomerInformation.Address',
  'CustomerInformation.Tel', 'CustomerInformation.Fax', 'ProjectInformation.ProjectName',
  'ProjectInformation.ProjectNo', 'ProjectInformation.Client', 'ProjectInformation.OrderNo',
  'ProjectInformation.RevNo', 'Offer.Delivery', 'Offer.Terms', 'Offer.TestStandard', 'Offer.PreparedBy',
];

async function listProjects(selected) {
  const doc = await api('/api/projects');
  const select = $('project-name');
  select.replaceChildren(new Option('none', ''), ...doc.projects.map((n) => new Option(n, n)));
  select.value = doc.projects.includes(selected) ? selected : '';
}

function projectError(error) {
  const message = $('project-message');
  showMessage(message, error);
  if (error && error.body && error.body.error && error.body.error.parameter === 'project')
    $('new-project').setAttribute('aria-invalid', 'true');
}

async function openProject(name, step = true) {
  projectError(null);
  if (!name) {
    state.project = null;
    renderProject();
    writeAddress(step);
    return;
  }
  try {
    state.project = await api('/api/project', new URLSearchParams({ project: name }));
  } catch (error) {
    state.project = null;
    projectError(error);
  }
  renderProject();
  applyProjectUnits();
  writeAddress(step);
}

// A project is shown in its own units, one for each quantity: those of its documents (US: USgpm and ft),
// and within them those its first item was typed in.
function applyProjectUnits() {
  if (!state.project) return;
  const us = state.project.fields['Basis.Units'] === 'US';
  const first = (state.project.items[0] && state.project.items[0].typed) || {};
  const wanted = {
    'flow-unit': us ? 'USgpm' : (first['flow-unit'] && first['flow-unit'] !== 'USgpm' ? first['flow-unit'] : 'm3/h'),
    'head-unit': us ? 'ft' : 'm',
  };
  if (!us && !first['flow-unit'] && !first['head-unit']) return;  // an empty SI project leaves the form's units
  let changed = false;
  for (const [f, quantity] of [['flow-unit', 'flow'], ['head-unit', 'head']]) {
    if (unitOf(quantity, wanted[f]) && $(f).value !== wanted[f]) {
      $(f).value = wanted[f];
      convertInput($(f));
      changed = true;
    }
  }
  if (!changed) return;
  for (const span of document.querySelectorAll('form [data-unit="head"]')) span.textContent = $('head-unit').value;
  if (state.results) renderResults();
}

// A labelled control of the project panel that reports each change.
function projectControl(tag, id, label, onChange, setUp) {
  const div = document.createElement('div');
  div.className = 'field';
  const l = document.createElement('label');
  l.htmlFor = id;
  l.textContent = label;
  const control = document.createElement(tag);
  control.id = id;
  setUp(control);
  control.addEventListener('change', () => onChange(control));
  div.append(l, control);
  return div;
}

function projectInput(id, label, text, onChange) {
  return projectControl('input', id, label, onChange, (input) => {
    input.value = text;
    input.autocomplete = 'off';
  });
}

function projectSelect(id, label, current, choices, onChange) {
  return projectControl('select', id, label, onChange, (select) => {
    select.replaceChildren(...choices.map(([v, text]) => new Option(text, v)));
    select.value = current;
  });
}

function projectCheck(id, label, on, onChange) {
  const div = document.createElement('div');
  div.className = 'field check';
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.id = id;
  input.checked = on;
  const l = document.createElement('label');
  l.htmlFor = id;
  l.textContent = label;
  input.addEventListener('change', () => onChange(input));
  div.append(input, l);
  return div;
}

// The set, the drive, the system, the load, the liquid and the suction side of an item, in the units the
// item keeps, by the paths that set them.
function itemFields(item) {
  const t = item.typed;
  const r = item.record;
  const head = t['head-unit'] || 'm';
  const pressure = (unit) => unit || 'bara';
  return [
    ['ProcessData.RatedFlow', `Rated flow, ${t['flow-unit'] || 'm3/h'}`],
    ['ProcessData.DiffHead', `Rated head, ${head}`],
    ['ProcessData.NPSHa', `NPSH available, ${t['npsha-unit'] || head}`],
    ['Arrangement.Running', 'Pumps at work'],
    ['Arrangement.Standby', 'Standby pumps'],
    ['Arrangement.Connection', 'Connection', [['parallel', 'in parallel'], ['series', 'in series']]],
    ['Arrangement.bVariableSpeed', 'Variable speed', 'check'],
    ['Arrangement.MinSpeed', 'Lowest speed, rpm'],
    ['Arrangement.MaxSpeed', 'Highest speed, rpm'],
    ['Arrangement.Impeller', 'Impeller the drive turns', [['largest', 'largest'], ['trimmed', 'trimmed']]],
    ['Arrangement.StaticHead', `Static head, ${head}`],
    ['Arrangement.Profile', 'Load profile, fraction:hours'],
    ['Arrangement.Tariff', 'Price of a kWh'],
    ['Liquid.bWater', 'Water (by its temperature)', 'check'],
    ['ProcessData.FluidTemp', `Liquid temperature, °${r['ProcessData.UnitFluidTemp'] || 'C'}`],
    ['ProcessData.Viscosity', 'Viscosity, cSt'],
    ['ProcessData.Density', `Density, ${t['density-unit'] || 'kg/m3'}`],
    ['Liquid.VapourPressure', `Vapour pressure, ${pressure(r['Liquid.UnitVapourPressure'])}`],
    ['Suction.Pressure', `Suction vessel pressure, ${pressure(r['Suction.UnitPressure'])}`],
    ['Suction.Level', `Suction level, ${r['Suction.UnitLevel'] || 'm'}`],
    ['Suction.Losses', `Suction losses, ${r['Suction.UnitLosses'] || 'm'}`],
    ['Frequency', 'Frequency, Hz', [['', "the project's"], ['50', '50'], ['60', '60']]],
    ['NPSHRatio', 'Least NPSHa / NPSHr'],
  ];
}

function arrangementText(record) {
  const words = [];
  const running = Number(record['Arrangement.Running'] || '1');
  const standby = Number(record['Arrangement.Standby'] || '0');
  if (running > 1 || standby > 0)
    words.push(`${running} in ${record['Arrangement.Connection']}${standby > 0 ? ` + ${standby} standby` : ''}`);
  else words.push('one pump');
  if (record['Arrangement.bVariableSpeed'] === 'true') words.push('variable speed');
  if (record.DutyPoints.length > 0)
    words.push(`${record.DutyPoints.length} further duty point${record.DutyPoints.length > 1 ? 's' : ''}`);
  return words.join(', ');
}

function renderItemDetails(item) {
  const n = String(item.item);
  const set = (field) => (control) =>
    setProjectField({ item: n, field, value: control.type === 'checkbox' ? String(control.checked) : control.value }, control);
  const box = document.createElement('fieldset');
  box.className = 'item-details';
  box.dataset.item = n;
  const legend = document.createElement('legend');
  legend.textContent = `Item ${n}, ${item.pump || 'no pump'}: ${arrangementText(item.record)}`;
  box.append(legend);
  for (const [field, label, kind] of itemFields(item)) {
    const id = `item-${n}-${field.replace(/\./g, '-')}`;
    const current = item.record[field];
    if (kind === 'check') box.append(projectCheck(id, label, current === 'true', set(field)));
    else if (Array.isArray(kind)) box.append(projectSelect(id, label, current, kind, set(field)));
    else box.append(projectInput(id, label, current, set(field)));
  }
  // The further duty points, each removed whole, and one more added by name, flow and head.
  const t = item.typed;
  const table = document.createElement('table');
  table.className = 'duty-points';
  table.dataset.item = n;
  const caption = document.createElement('caption');
  caption.textContent = `Further duty points of item ${n}`;
  const headRow = document.createElement('tr');
  for (const text of ['Point', `Flow, ${t['flow-unit'] || 'm3/h'}`, `Head, ${t['head-unit'] || 'm'}`, '']) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = text;
    if (text === '') th.append(Object.assign(document.createElement('span'), { className: 'visually-hidden', textContent: 'Remove' }));
    headRow.append(th);
  }
  const thead = document.createElement('thead');
  thead.append(headRow);
  const tbody = document.createElement('tbody');
  item.record.DutyPoints.forEach((point, k) => {
    const tr = document.createElement('tr');
    tr.dataset.point = point.Name;
    for (const text of [point.Name, point.Flow, point.Head]) tr.append(Object.assign(document.createElement('td'), { textContent: text }));
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Remove';
    remove.setAttribute('aria-label', `Remove the point ${point.Name} of item ${n}`);
    remove.addEventListener('click', () => setProjectField({ item: n, field: `DutyPoints[${k}]`, value: '' }, null));
    const td = document.createElement('td');
    td.append(remove);
    tr.append(td);
    tbody.append(tr);
  });
  table.append(caption, thead, tbody);
  const add = document.createElement('div');
  add.className = 'inline wrap add-point';
  const inputs = ['Name', 'Flow', 'Head'].map((what) => {
    const input = document.createElement('input');
    input.id = `item-${n}-point-${what.toLowerCase()}`;
    input.autocomplete = 'off';
    input.size = 8;
    if (what !== 'Name') input.inputMode = 'decimal';
    const l = document.createElement('label');
    l.htmlFor = input.id;
    l.textContent = `New point's ${what.toLowerCase()}`;
    add.append(l, input);
    return input;
  });
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = 'Add the point';
  button.id = `item-${n}-add-point`;
  button.addEventListener('click', () => setProjectField({
    item: n, field: `DutyPoints[${item.record.DutyPoints.length}]`, value: inputs.map((i) => i.value.trim()).join(':'),
  }, inputs[0]));
  add.append(button);
  box.append(table, add);
  return box;
}

// The project's basis: frequency, the documents' units, SI beside, the NPSH rule.
function renderBasis(doc) {
  const set = (field) => (control) =>
    setProjectField({ field, value: control.type === 'checkbox' ? String(control.checked) : control.value }, control);
  const f = doc.fields;
  const legend = $('project-basis').querySelector('legend');
  $('project-basis').replaceChildren(legend,
    projectSelect('basis-frequency', 'Mains frequency, Hz', f['Basis.Frequency'], [['50', '50'], ['60', '60']], set('Basis.Frequency')),
    projectSelect('basis-units', 'Units of the documents', f['Basis.Units'], [['SI', 'SI'], ['US', 'US']], set('Basis.Units')),
    projectCheck('basis-both', 'SI beside the US figures', f['Basis.bBothUnits'] === 'true', set('Basis.bBothUnits')),
    projectInput('basis-npsh-ratio', 'Least NPSHa / NPSHr', f['Basis.NPSHRatio'], set('Basis.NPSHRatio')));
}

async function setProjectField(body, input) {
  try {
    state.project = await post('/api/project/set', { project: state.project.name, ...body });
    projectError(null);
    renderProject();
    if (body.field === 'Basis.Units') {
      applyProjectUnits();
      if (state.pump && !$('pump').hidden) choosePump(state.pump, false);
    }
  } catch (error) {
    projectError(error);
    if (input) input.setAttribute('aria-invalid', 'true');
  }
}

function renderProject() {
  const doc = state.project;
  $('project-body').hidden = !doc;
  $('add-item-bar').hidden = !doc || $('pump').hidden;
  if (!doc) return;
  $('project-name').value = doc.name;
  $('project').dataset.project = doc.name;
  $('project-fields').replaceChildren(...PROJECT_FIELDS.filter((f) => f in doc.fields).map((field) => [field, doc.fields[field]]).map(([field, text]) =>
    projectInput(`pf-${field.replace(/\./g, '-')}`, labelOf(field), text,
      (input) => setProjectField({ field, value: input.value }, input))));
  const lines = new Map(doc.quotation.lines.map((l) => [l.item, l]));
  $('project-items').tBodies[0].replaceChildren(...doc.items.map((item) => {
    const tr = document.createElement('tr');
    tr.dataset.item = item.item;
    const line = lines.get(item.item);
    const t = item.typed;
    const cell = (content) => {
      const td = document.createElement('td');
      if (typeof content === 'string') td.textContent = content;
      else td.append(content);
      return td;
    };
    const edit = (field, label) => {
      const input = document.createElement('input');
      input.value = line ? line.fields[field] : '';
      input.setAttribute('aria-label', `${label} of item ${item.item}`);
      input.dataset.field = field;
      input.addEventListener('change', () => setProjectField({ item: String(item.item), field, value: input.value }, input));
      return input;
    };
    tr.append(cell(String(item.item)), cell(item.pump || '–'),
      cell(`${t.flow} ${t['flow-unit']} at ${t.head} ${t['head-unit']}`),
      cell(item.motor ? `${power(item.motor.KW * 1000)} ${item.motor.Frame}` : (item.note || '–')),
      cell(edit('PumpType.PumpSubject', 'Service')), cell(edit('Price.Tag', 'Tag')), cell(edit('PumpType.QTY', 'Quantity')),
      cell(edit('Price.UnitPrice', 'Unit price')), cell(edit('Price.Discount', 'Discount')),
      cell(line && line.totalText !== null ? line.totalText : 'on request'));
    tr.lastChild.className = 'num';
    return tr;
  }));
  renderBasis(doc);
  $('project-details').replaceChildren(...doc.items.map(renderItemDetails));
  const q = doc.quotation;
  $('quotation-total').textContent = doc.items.length === 0 ? 'No items yet: choose a pump and add it.'
    : `${q.bComplete ? 'Total' : 'Total of the priced items'}: ${q.totalText}`;
  $('quotation-total').dataset.total = q.total;
  const offer = $('offer-pdf');
  offer.hidden = doc.items.length === 0;
  offer.href = `/api/project/offer.pdf?${new URLSearchParams({ project: doc.name })}`;
  offer.setAttribute('download', `${doc.name}-offer.pdf`);
}

async function addItem() {
  const p = dutyQuery();
  const body = { project: state.project.name, name: state.pump, area: $('area').value };
  for (const f of ['flow', 'head', 'npsha', 'viscosity', 'density', ...UNIT_FIELDS]) if (p.get(f)) body[f] = p.get(f);
  // The set, the drive, the system and the year's load the page chose go with the item.
  for (const f of ['parallel', 'series', 'min-speed', 'max-speed', 'npsh-ratio', 'hours', 'profile', 'tariff'])
    if (value(f) !== '') body[f] = value(f);
  if (value('hours') !== '' && value('profile') !== '') delete body.hours;
  if ($('variable-speed').checked) {
    body['variable-speed'] = 'true';
    body.impeller = $('impeller').value;
  } else {
    delete body['min-speed'];
    delete body['max-speed'];
  }
  if (value('static-head') !== '') {
    body['static-head'] = value('static-head');
    body['static-head-unit'] = $('head-unit').value;
  }
  if (value('item-standby') !== '') body.standby = value('item-standby');
  if (value('item-water') !== '') {
    body['liquid-temperature'] = value('item-water');
    body.water = 'true';
  }
  try {
    state.project = await post('/api/project/item', body);
    projectError(null);
    renderProject();
  } catch (error) {
    projectError(error);
  }
}

async function createProject() {
  const name = value('new-project');
  const body = { project: name };
  if (value('new-customer') !== '') body['CustomerInformation.Name'] = value('new-customer');
  try {
    state.project = await post('/api/project/new', body);
    projectError(null);
    await listProjects(name);
    $('new-project').value = '';
    $('new-customer').value = '';
    renderProject();
    writeAddress(true);
  } catch (error) {
    projectError(error);
  }
}

// ---- coverage ----------------------------------------------------------------------------------------

async function drawCoverage() {
  const params = new URLSearchParams({ type: $('coverage-type').value, speeds: $('coverage-speeds').value.trim() });
  showMessage($('coverage-message'), null);
  const img = $('coverage');
  try {
    // Ask for the JSON error first so a bad speed list reads as a message, not as a broken picture.
    const response = await fetch(`/api/coverage.svg?${params}`);
    if (!response.ok) throw new ApiError(await response.json().catch(() => null), response.status);
    const blob = await response.blob();
    if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    img.src = URL.createObjectURL(blob);
    img.hidden = false;
  } catch (error) {
    img.hidden = true;
    showMessage($('coverage-message'), error);
  }
  writeAddress();
}

// ---- tabs --------------------------------------------------------------------------------------------

function showTab(name, write = true) {
  for (const [tab, view] of [['tab-selection', 'view-selection'], ['tab-coverage', 'view-coverage']]) {
    const on = tab === `tab-${name}`;
    $(tab).setAttribute('aria-selected', on ? 'true' : 'false');
    $(tab).tabIndex = on ? 0 : -1;
    $(view).hidden = !on;
  }
  if (write) writeAddress();
}

// ---- wiring ------------------------------------------------------------------------------------------

function convertInput(select) {
  const input = $(select.id.replace(/-unit$/, ''));
  const from = select.dataset.previous;
  const to = select.value;
  select.dataset.previous = to;
  const text = input.value.trim();
  const value = Number(text);
  if (text === '' || !Number.isFinite(value)) return;
  const quantity = select.dataset.quantity;
  const converted = fromWorking(quantity, to, toWorking(quantity, from, value));
  input.value = String(Number(converted.toPrecision(6)));
}

async function start() {
  try {
    state.units = await api('/api/units');
  } catch (error) {
    showMessage($('message'), error);
    return;
  }
  fillUnitSelects();
  api('/api/pumps').then((doc) => {
    const n = doc.pumps ? doc.pumps.length : 0;
    $('catalogue').textContent = `${state.units.catalogue} · ${n} pump${n === 1 ? '' : 's'}`;
  }, () => {});

  const { params, problems } = readAddress();

  $('duty-form').addEventListener('submit', (event) => {
    event.preventDefault();
    state.pump = null;
    runSelection(true);
  });
  // Back and Forward step through the selections: each step's address is read into the page again.
  window.addEventListener('popstate', async () => {
    const step = readAddress();
    showTab(step.params.get('tab') === 'coverage' ? 'coverage' : 'selection', false);
    if (step.problems.length) {
      showMessage($('message'), step.problems);
      return;
    }
    if (state.units.projects && (step.params.get('project') || '') !== (state.project ? state.project.name : ''))
      await openProject(step.params.get('project') || '', false);
    if ($('flow').value && $('head').value) await runSelection(false);
  });
  $('results').tBodies[0].addEventListener('change', (event) => {
    const box = event.target.closest('input.compare-pick');
    if (!box) return;
    const name = box.closest('tr').dataset.pump;
    state.compare = state.compare.filter((n) => n !== name);
    if (box.checked) state.compare.push(name);
    updateCompareBar();
    writeAddress();
  });
  $('compare-button').addEventListener('click', async () => {
    try {
      await runCompare();
      writeAddress(true);
      $('compare').scrollIntoView({ block: 'nearest' });
    } catch (error) {
      showMessage($('message'), error);
    }
  });
  $('sheet-open').addEventListener('click', openZoom);
  $('zoom-in').addEventListener('click', () => setZoom(zoom.level * 1.25));
  $('zoom-out').addEventListener('click', () => setZoom(zoom.level / 1.25));
  $('zoom-close').addEventListener('click', () => $('zoom').close());
  $('zoom').addEventListener('keydown', (event) => {
    if (event.key === '+' || event.key === '=') setZoom(zoom.level * 1.25);
    if (event.key === '-') setZoom(zoom.level / 1.25);
  });
  $('add-item').addEventListener('click', addItem);
  $('project-open').addEventListener('submit', (event) => {
    event.preventDefault();
    createProject();
  });
  $('project-name').addEventListener('change', () => openProject($('project-name').value));
  for (const select of document.querySelectorAll('select[data-quantity]')) {
    select.addEventListener('change', () => {
      convertInput(select);
      for (const span of document.querySelectorAll('form [data-unit="head"]')) span.textContent = $('head-unit').value;
      renderResults();
      if (state.pump && !$('pump').hidden) choosePump(state.pump, false);
      else writeAddress();
    });
  }
  $('more-button').addEventListener('click', () => showMore(DEFAULT_LIMIT));
  $('all-button').addEventListener('click', () => showMore(null));
  $('area').addEventListener('change', () => state.pump && choosePump(state.pump, false));
  for (const th of $('results').tHead.rows[0].cells) {
    if (!th.querySelector('button')) continue;
    th.querySelector('button').addEventListener('click', () => {
      const key = th.dataset.key;
      state.sort = { key, dir: state.sort.key === key ? -state.sort.dir : 1 };
      renderResults();
    });
  }
  const tbody = $('results').tBodies[0];
  tbody.addEventListener('click', (event) => {
    if (event.target.closest('input.compare-pick')) return;
    const tr = event.target.closest('tr');
    if (tr) choosePump(tr.dataset.pump);
  });
  tbody.addEventListener('keydown', (event) => {
    const tr = event.target.closest('tr');
    if (!tr || event.target.closest('input.compare-pick')) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      choosePump(tr.dataset.pump);
    } else if (event.key === 'ArrowDown' && tr.nextElementSibling) {
      event.preventDefault();
      tr.nextElementSibling.focus();
    } else if (event.key === 'ArrowUp' && tr.previousElementSibling) {
      event.preventDefault();
      tr.previousElementSibling.focus();
    }
  });
  $('tab-selection').addEventListener('click', () => showTab('selection'));
  $('tab-coverage').addEventListener('click', () => showTab('coverage'));
  for (const tab of [$('tab-selection'), $('tab-coverage')]) {
    tab.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
      const other = tab.id === 'tab-selection' ? 'coverage' : 'selection';
      showTab(other);
      $(`tab-${other}`).focus();
    });
  }
  $('coverage-form').addEventListener('submit', (event) => {
    event.preventDefault();
    drawCoverage();
  });

  if (state.units.projects) {
    $('project').hidden = false;
    try {
      await listProjects(params.get('project'));
      if (params.get('project')) await openProject(params.get('project'), false);
    } catch (error) {
      projectError(error);
    }
  }
  if (params.get('tab') === 'coverage') {
    showTab('coverage');
    drawCoverage();
  }
  // What in the address cannot be used is said at its field, and nothing is asked of the server with it.
  if (problems.length) showMessage($('message'), problems);
  else if ($('flow').value && $('head').value) await runSelection();
  document.body.dataset.ready = 'true';
}

start();
